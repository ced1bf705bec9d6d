#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/ColliderShape.h"

namespace brim {

Collider::ShapeKey SphereCollider::shapeKey() const { return {2, radius, 0, 0, 0, 0, 0, 0}; }

std::unique_ptr<detail::ColliderShape> SphereCollider::BuildShape(const Vector3& scale) const {
    // A sphere stays a sphere: the largest axis of the scale wins.
    float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    float r = std::max(radius * s, 1e-4f);
    auto out = std::make_unique<detail::ColliderShape>();
    out->shape = std::make_unique<btSphereShape>(r);
    out->volume = 4.18879f * r * r * r;
    return out;
}

}  // namespace brim
