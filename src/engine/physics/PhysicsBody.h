#pragma once
// A rigid body attached to a node. The node owns it; it joins its scene's physics world while the node is in
// the running scene and leaves it (its simulated body destroyed) when the node leaves. It sits at the centre
// of the node's picture plus its shape's offset and follows the node's world transform; a dynamic body that
// the world moves carries its node along. All values are in design units, seconds and degrees.
#include <cstdint>
#include <memory>

#include "engine/base/Types.h"
#include "engine/physics/PhysicsBodyDef.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/NodeBody.h"

class b2Body;

namespace eng {

class Node;
class PhysicsWorld;

class PhysicsBody final : public NodeBody {
public:
    /// A box of `size` design units centred `offset` units from the centre of the node's picture.
    static std::unique_ptr<PhysicsBody> createBox(Size size, const PhysicsMaterial& material = {}, Vec2 offset = {});
    /// A circle of `radius` design units centred `offset` units from the centre of the node's picture.
    static std::unique_ptr<PhysicsBody> createCircle(float radius, const PhysicsMaterial& material = {},
                                                     Vec2 offset = {});
    /// A box of `size` design units built as `def` says.
    static std::unique_ptr<PhysicsBody> createBox(Size size, const PhysicsBodyDef& def);
    /// A circle of `radius` design units built as `def` says.
    static std::unique_ptr<PhysicsBody> createCircle(float radius, const PhysicsBodyDef& def);
    ~PhysicsBody() override;
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // --- filtering: a contact is reported when (catA & testB) && (catB & testA); the two push each other
    // apart only when (catA & collisionB) && (catB & collisionA). ---
    /// Default all bits.
    void setCategoryBitmask(uint32_t bits);
    [[nodiscard]] uint32_t getCategoryBitmask() const { return category_; }
    /// Default 0 (reports nothing).
    void setContactTestBitmask(uint32_t bits);
    [[nodiscard]] uint32_t getContactTestBitmask() const { return contactTest_; }
    /// Default all bits.
    void setCollisionBitmask(uint32_t bits);
    [[nodiscard]] uint32_t getCollisionBitmask() const { return collision_; }

    // --- motion ---
    /// Default true. A body that is not dynamic never falls or gets pushed; it follows its node.
    void setDynamic(bool dynamic);
    [[nodiscard]] bool isDynamic() const { return dynamic_; }
    /// Default true: the world's gravity pulls a dynamic body.
    void setGravityEnable(bool enable);
    [[nodiscard]] bool isGravityEnabled() const { return gravity_; }
    /// Default true. False locks the body's rotation (the node may still be turned by code or actions).
    void setRotationEnable(bool enable);
    [[nodiscard]] bool isRotationEnabled() const { return rotation_; }
    /// Units per second, in scene space; replaces the current velocity.
    void setVelocity(Vec2 unitsPerSecond);
    [[nodiscard]] Vec2 getVelocity() const;
    /// Mass units (density x area in square design units unless set); values <= 0 are refused and logged.
    void setMass(float mass);
    [[nodiscard]] float getMass() const;
    /// Bounciness of the shape, 0 to 1.
    void setRestitution(float restitution);
    [[nodiscard]] float getRestitution() const { return material_.restitution; }
    void setFriction(float friction);
    [[nodiscard]] float getFriction() const { return material_.friction; }

    // --- identity and place ---
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int getTag() const { return tag_; }
    /// The shape; it lives as long as this body.
    [[nodiscard]] PhysicsShape* getShape() { return &shape_; }
    [[nodiscard]] const PhysicsShape* getShape() const { return &shape_; }
    /// The node that owns this body (null before it is attached).
    [[nodiscard]] Node* getNode() const { return node_; }
    /// The world the body is in, or null while its node is not in a running physics scene.
    [[nodiscard]] PhysicsWorld* getWorld() const { return world_; }
    /// The centre of the node's picture in scene space (where the simulated body is, while in a world).
    [[nodiscard]] Vec2 getPosition() const;

private:
    friend class PhysicsWorld;

    /// Where the node wants the body: scene-space centre, angle (radians, anticlockwise) and the scale of the
    /// shape relative to the size it was built with.
    struct Pose {
        Vec2 centre;
        float angle = 0;
        float kx = 1, ky = 1;
        bool operator==(const Pose&) const = default;
    };

    PhysicsBody(PhysicsShape::Type type, Size size, float radius, Vec2 offset, const PhysicsMaterial& material);
    void applyDef(const PhysicsBodyDef& def);

    // Called by the owning node.
    void attachedTo(Node* node) override;
    void nodeEntered() override;
    void nodeExited() override;

    // Called by the world around each step.
    void createIn(PhysicsWorld* world);
    void destroyInWorld();
    /// The world is going away and frees every simulated body itself.
    void forgetWorld();
    void followNode();
    void carryNode();
    [[nodiscard]] Pose poseFromNode() const;
    void buildShape(float kx, float ky, bool rebuild);
    void applyMass();
    void refilter();
    [[nodiscard]] uint64_t serial() const { return serial_; }

    PhysicsShape shape_;
    PhysicsMaterial material_;
    Node* node_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    b2Body* b2body_ = nullptr;
    uint64_t serial_;

    uint32_t category_ = 0xFFFFFFFFu, contactTest_ = 0, collision_ = 0xFFFFFFFFu;
    bool dynamic_ = true, gravity_ = true, rotation_ = true;
    float mass_ = 0;  ///< Set by setMass; 0 means density x area.
    Vec2 velocity_;   ///< Kept while the body is outside a world.
    float angularVelocity_ = 0;
    int tag_ = 0;

    float attachScaleX_ = 1, attachScaleY_ = 1;    ///< The node's own scale when the body was attached.
    Pose synced_;                                  ///< The node pose the simulated body last matched.
    float builtKx_ = 1, builtKy_ = 1;              ///< Shape scale the fixture was last built with.
    float stepX_ = 0, stepY_ = 0, stepAngle_ = 0;  ///< Simulated transform (metres) before the step.
};

}  // namespace eng
