#pragma once
// Something a scene owns that the director steps once a frame, after the per-frame updates: a physics world,
// which the physics module (above this one) defines.
namespace eng {

class SceneWorld {
public:
    SceneWorld() = default;
    virtual ~SceneWorld() = default;
    SceneWorld(const SceneWorld&) = delete;
    SceneWorld& operator=(const SceneWorld&) = delete;

    /// Advances the world by dt seconds.
    virtual void step(float dt) = 0;
};

}  // namespace eng
