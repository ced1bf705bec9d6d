#pragma once
#include "engine/core/Math.h"

namespace brim {

class Collider;
class Rigidbody;
class Transform;

// First hit of a ray or sphere cast. `collider` is valid until the next change to the world.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform& transform() const;
};

}  // namespace brim
