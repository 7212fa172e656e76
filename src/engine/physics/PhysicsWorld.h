#pragma once
// The rigid-body world of a physics scene. Each frame the director calls step(dt) after the per-frame
// updates. The frame's time is split into substeps; around each substep:
//   1. bodies whose node moved (by code, an action, a moving parent or a scale change) are put where their
//      node now is (non-dynamic bodies always follow their node; a dynamic one is teleported, keeping its
//      velocity),
//   2. the simulation advances,
//   3. every body the simulation moved writes its place (and rotation, unless locked) back to its node,
//   4. contact events collected during the substep are delivered to the listeners, outside the simulation,
//      so a callback may create bodies, remove nodes and change velocities.
// A contact needs at least one dynamic body: two bodies that are not dynamic never touch.
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Types.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneWorld.h"

class b2World;

namespace eng {

class Node;
class PhysicsBody;
class Scene;

/// Design units per simulation metre. The simulation is tuned for bodies of 0.1 to 10 m and moves a body at
/// most 2 m per internal step; at 100 units per metre a 1536 x 2048 screen is 15 x 20 m, a 100-unit sprite
/// is 1 m, a 4-unit strip is 4 cm (thicker than the simulation's 1 cm contact skin), and with internal steps
/// of at most 1/30 s (see kMaxStepSeconds) a body may move up to 6,000 units/s, above the fastest speeds the
/// games use (4,000 units/s launches; about 4,500 units/s after a full-screen fall under 5,000 units/s²).
inline constexpr float kUnitsPerMetre = 100.0f;
/// Longest internal step: a frame longer than substeps x this is split into more, equal steps.
inline constexpr float kMaxStepSeconds = 1.0f / 30.0f;

class PhysicsWorld final : public SceneWorld {
public:
    /// A world for `scene`, which owns it; the world lives as long as the scene.
    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Design units per second squared; default (0, -98).
    void setGravity(Vec2 unitsPerSecondSquared);
    [[nodiscard]] Vec2 getGravity() const { return gravity_; }
    /// Equal steps each frame's time is split into; default 1, at least 1.
    void setSubsteps(int substeps);
    [[nodiscard]] int getSubsteps() const { return substeps_; }

    /// Attaches contact callbacks to `owner`; they are called while the owner is in the running scene and
    /// dropped once it is gone. Returns the listener, owned by the world.
    PhysicsContactListener* addContactListener(Node* owner, std::unique_ptr<PhysicsContactListener> listener);

    /// Advances the world by dt seconds (the director calls it once per frame, after the updates).
    void step(float dt) override;

    /// Bodies currently simulated (bodies of nodes in the running scene).
    [[nodiscard]] size_t getBodyCount() const { return bodies_.size(); }
    /// The scene that owns this world.
    [[nodiscard]] Scene* getScene() const { return scene_; }

private:
    friend class PhysicsBody;
    class Callbacks;

    struct Event {
        bool begin;
        uint64_t a, b;  ///< Body serials: a body removed by an earlier callback no longer resolves.
    };
    struct Listener {
        Ref<Node> owner;
        std::unique_ptr<PhysicsContactListener> callbacks;
    };

    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    [[nodiscard]] PhysicsBody* findBody(uint64_t serial) const;
    void deliverEvents();
    static std::pair<uint64_t, uint64_t> pairKey(uint64_t a, uint64_t b) {
        return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    }

    Scene* scene_;
    Vec2 gravity_{0, -98};
    int substeps_ = 1;
    std::unique_ptr<Callbacks> callbacks_;  // declared before world_: the world goes first
    std::unique_ptr<b2World> world_;
    std::vector<PhysicsBody*> bodies_;
    std::unordered_map<uint64_t, PhysicsBody*> bySerial_;
    std::vector<Event> events_;
    std::vector<Listener> listeners_;
    /// Pairs whose begin callback returned false: they pass through each other until they separate.
    std::set<std::pair<uint64_t, uint64_t>> rejected_;
    bool stepping_ = false;
};

}  // namespace eng
