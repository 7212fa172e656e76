#pragma once
// Contact callbacks, attached to a node through its scene's physics world; they live and die with it.
#include <functional>
#include <memory>

#include "engine/physics/PhysicsContact.h"

namespace eng {

struct PhysicsContactListener {
    static std::unique_ptr<PhysicsContactListener> create() { return std::make_unique<PhysicsContactListener>(); }

    /// Two bodies began to touch (called after the physics step, so it may add and remove nodes and bodies).
    /// Returning false stops the pair from pushing each other until they separate.
    std::function<bool(PhysicsContact&)> onContactBegin;
    /// Two bodies that were reported touching have separated.
    std::function<void(PhysicsContact&)> onContactSeparate;
};

}  // namespace eng
