#pragma once
// One contact handed to contact callbacks: the two shapes that began (or stopped) touching.
#include "engine/physics/PhysicsShape.h"

namespace eng {

class PhysicsContact {
public:
    PhysicsContact(PhysicsShape* a, PhysicsShape* b) : a_(a), b_(b) {}
    /// Valid for the duration of the callback; both bodies (and their nodes) exist when it starts.
    [[nodiscard]] PhysicsShape* getShapeA() const { return a_; }
    [[nodiscard]] PhysicsShape* getShapeB() const { return b_; }
    [[nodiscard]] PhysicsBody* getBodyA() const { return a_->getBody(); }
    [[nodiscard]] PhysicsBody* getBodyB() const { return b_->getBody(); }

private:
    PhysicsShape* a_;
    PhysicsShape* b_;
};

}  // namespace eng
