/*
 * Turns a box's edge lengths and a scale into a Bullet box shape together with its volume, which
 * BodyShape uses to share out mass.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderShape.h"

namespace brim {

Collider::ShapeKey BoxCollider::shapeKey() const { return {1, size.x, size.y, size.z, 0, 0, 0, 0}; }

std::unique_ptr<detail::ColliderShape> BoxCollider::BuildShape(const Vector3& scale) const {
    return BuildBox(size, scale);
}

std::unique_ptr<detail::ColliderShape> BoxCollider::BuildBox(const Vector3& size, const Vector3& scale) {
    // Bullet takes half extents, and a mirrored scale must not make them negative: size 2 at scale
    // -3 gives 3.
    Vector3 half{std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
                 std::fabs(size.z * scale.z) * 0.5f};
    auto out = std::make_unique<detail::ColliderShape>();
    out->shape = std::make_unique<btBoxShape>(bt::ToBt(half));
    out->volume = 8.0f * half.x * half.y * half.z;
    return out;
}

}  // namespace brim
