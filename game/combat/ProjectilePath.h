#pragma once
#include <functional>

namespace brim {

class Collider;
class Component;
class Rigidbody;

// At 90 m/s and more a projectile's trigger would step over a thin wall or a car's side,
// so each physics step it casts the stretch it is about to fly and reports the colliders
// on it in order. `contact` sees each with the projectile moved to the point
// struck and returns true when the projectile ends there.
class ProjectilePath {
public:
    static void Sweep(Component& projectile, Rigidbody& body, const std::function<bool(Collider&)>& contact);
};

}  // namespace brim
