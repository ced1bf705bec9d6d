/*
 * Builds a Bullet capsule along one of three axes from the collider's radius, total height and
 * direction, scaled by the object.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/physics/ColliderShape.h"

namespace brim {

Collider::ShapeKey CapsuleCollider::shapeKey() const {
    return {3, radius, height, static_cast<float>(direction), 0, 0, 0, 0};
}

std::unique_ptr<detail::ColliderShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    const float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    const int axis = std::clamp(direction, 0, 2);
    float across = 0.0f;
    // The radius follows the larger of the two scales across the axis, since a capsule's
    // cross-section must stay round.
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, s[i]);
    // Bullet wants the length between the cap centres, not the total: radius 0.5 and height 2 at
    // scale 1 leave 2 - 1 = 1.
    float r = std::max(radius * across, 1e-4f);
    // The caps always fit: a capsule shorter than its diameter is a sphere.
    float straight = std::max(height * s[axis] - 2.0f * r, 0.0f);
    auto out = std::make_unique<detail::ColliderShape>();
    if (axis == 0) out->shape = std::make_unique<btCapsuleShapeX>(r, straight);
    else if (axis == 2) out->shape = std::make_unique<btCapsuleShapeZ>(r, straight);
    else out->shape = std::make_unique<btCapsuleShape>(r, straight);
    out->volume = 3.14159265f * r * r * (straight + 4.0f / 3.0f * r);
    return out;
}

}  // namespace brim
