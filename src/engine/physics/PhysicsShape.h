#pragma once
// The one shape of a physics body: a box or a circle, in design units, as it was built (before the node's
// later scaling), placed at the centre of the node's picture plus its offset.
#include <cstdint>

#include "engine/base/Types.h"

namespace eng {

class PhysicsBody;

class PhysicsShape {
public:
    enum class Type { Box, Circle };

    /// The body that owns this shape; it lives exactly as long as the body.
    [[nodiscard]] PhysicsBody* getBody() const { return body_; }
    [[nodiscard]] Type getType() const { return type_; }
    /// Box size in design units (a circle reports its bounding square).
    [[nodiscard]] Size getSize() const { return size_; }
    /// Circle radius in design units (0 for a box).
    [[nodiscard]] float getRadius() const { return radius_; }
    /// Shift of the shape's centre from the centre of the node's picture, in design units.
    [[nodiscard]] Vec2 getOffset() const { return offset_; }
    /// The owning body's masks (a body has one shape, so they are the same thing).
    [[nodiscard]] uint32_t getCategoryBitmask() const;
    [[nodiscard]] uint32_t getContactTestBitmask() const;
    [[nodiscard]] uint32_t getCollisionBitmask() const;

private:
    friend class PhysicsBody;
    PhysicsShape(PhysicsBody* body, Type type, Size size, float radius, Vec2 offset)
        : body_(body), type_(type), size_(size), radius_(radius), offset_(offset) {}

    PhysicsBody* body_;
    Type type_;
    Size size_;
    float radius_;
    Vec2 offset_;
};

}  // namespace eng
