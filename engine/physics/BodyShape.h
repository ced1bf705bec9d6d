#pragma once
// Internal: the Bullet shape, centre of mass and inertia of a body from its solid colliders.
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/core/Math.h"

namespace brim::detail {

struct ColliderRec;
class BoxFaces;

class BodyShape {
public:
    // `solids` become the compound's children in this order. `centerOfMass` is the body's own
    // setting, or null for the volume-weighted centre of the colliders. Boxes get their faces
    // from `faces`.
    static BodyShape Assemble(const std::vector<ColliderRec*>& solids, const Vector3& bodyPosition,
                              const Quaternion& bodyRotation, const Vector3* centerOfMass, float mass,
                              BoxFaces& faces);

    std::unique_ptr<btCollisionShape> owned;  // null when a single collider's own shape serves
    btCollisionShape* shape = nullptr;
    Vector3 centerOfMass;
    btVector3 inertia{0, 0, 0};
};

}  // namespace brim::detail
