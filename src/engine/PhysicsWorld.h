#pragma once
// The rigid-body world of a physics scene. (The physics world fills this in.)
#include "Types.h"

namespace eng {

class Scene;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene* scene) : scene_(scene) {}
    virtual ~PhysicsWorld() = default;
    /// Steps the world by dt seconds (called by the director once per frame, after the updates).
    virtual void step(float dt) {}

protected:
    Scene* scene_;
};

}  // namespace eng
