#pragma once
// Image buttons and the menu that holds them. The pressed picture shows while the finger is down inside
// the button; the handler runs when the finger lifts inside it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {

class MenuItemImage : public Node {
public:
    using Callback = std::function<void(MenuItemImage*)>;
    /// A button showing `normal`, and `pressed` while held. Its size is the normal picture's.
    static std::unique_ptr<MenuItemImage> create(const std::string& normal, const std::string& pressed,
                                                 Callback callback);
    MenuItemImage();
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool e) { enabled_ = e; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    [[nodiscard]] bool isSelected() const { return selected_; }
    /// Shows the pressed picture.
    void selected();
    void unselected();
    /// Runs the handler.
    void activate();
    [[nodiscard]] Sprite* getNormalImage() const { return normal_.get(); }
    [[nodiscard]] Sprite* getSelectedImage() const { return pressed_.get(); }

private:
    Ref<Sprite> normal_, pressed_;
    Callback callback_;
    bool enabled_ = true, selected_ = false;
};

/// A full-screen node at (0, 0) whose touch listener drives its items.
class Menu : public Node {
public:
    static std::unique_ptr<Menu> create();
    template <class... Items>
    static std::unique_ptr<Menu> create(std::unique_ptr<Items>... items) {
        auto m = create();
        (m->addChild(std::move(items)), ...);
        return m;
    }
    Menu();
    void setEnabled(bool e) { enabled_ = e; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }

private:
    MenuItemImage* itemAt(Vec2 worldPoint) const;
    Ref<MenuItemImage> selected_;
    bool enabled_ = true;
};

}  // namespace eng
