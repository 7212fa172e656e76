#pragma once
// Everything a body is built with, so a game makes a box or a circle in one call:
//     PhysicsBody::createBox(size, {.category = 1, .contactTest = 60, .collision = 0, .gravity = false})
// Every field not named keeps the engine's default.
#include <cstdint>

#include "engine/base/Types.h"
#include "engine/physics/PhysicsMaterial.h"

namespace eng {

struct PhysicsBodyDef {
    /// Density 0.1, restitution 0.5, friction 0.5.
    PhysicsMaterial material{};
    /// Centre of the shape from the centre of the node's picture, design units.
    Vec2 offset{};
    /// Filtering (see PhysicsBody): category and collision all bits, contact test none.
    uint32_t category = 0xFFFFFFFFu;
    uint32_t contactTest = 0;
    uint32_t collision = 0xFFFFFFFFu;
    bool dynamic = true;
    bool gravity = true;
    bool rotation = true;
    /// Mass units; 0 keeps density x area.
    float mass = 0;
};

}  // namespace eng
