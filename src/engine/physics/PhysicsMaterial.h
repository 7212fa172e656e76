#pragma once
// The surface of a physics body: how heavy it is for its area, how it bounces and how it grips.

namespace eng {

struct PhysicsMaterial {
    /// Mass per square design unit (a 100 x 100 box of density 0.1 weighs 1000 mass units).
    float density = 0.1f;
    /// 0 keeps none of the impact speed, 1 bounces back at full speed.
    float restitution = 0.5f;
    /// Coulomb friction coefficient, usually 0 to 1.
    float friction = 0.5f;

    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float density_, float restitution_, float friction_)
        : density(density_), restitution(restitution_), friction(friction_) {}
};

}  // namespace eng
