#pragma once
// Non-owning handle to a node. Parents own their children; game code keeps Ref<T> and asks it for the
// node each time. A Ref resolves to nullptr once its node has been destroyed, so it can never dangle.
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace eng {

/// Token a node shares with its handles; it dies with the node.
using LifeToken = std::shared_ptr<const bool>;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Takes a handle of a live node (or of nothing when p is null). Explicit, so a raw pointer never turns
    /// into a handle unnoticed.
    explicit Ref(T* p) : ptr_(p), life_(p ? std::weak_ptr<const bool>(p->lifeToken()) : std::weak_ptr<const bool>()) {}
    template <class U>
    Ref(const Ref<U>& o)
        : ptr_(o.get()),
          life_(o.get() ? std::weak_ptr<const bool>(o.get()->lifeToken()) : std::weak_ptr<const bool>()) {}

    /// The node, or nullptr when it is gone.
    [[nodiscard]] T* get() const { return life_.expired() ? nullptr : ptr_; }
    /// The node, which must be alive: test builds stop at once on a dead or empty handle instead of
    /// reaching through a null pointer later.
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* checked() const {
        T* p = get();
#ifdef OCTOTAP_DEBUG_CHECKS
        if (p == nullptr) {
            std::fputs("octotap: a Ref to a destroyed (or no) node was dereferenced\n", stderr);
            std::abort();
        }
#endif
        return p;
    }

    T* ptr_ = nullptr;
    std::weak_ptr<const bool> life_;
};

}  // namespace eng
