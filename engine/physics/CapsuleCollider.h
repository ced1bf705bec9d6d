#pragma once
#include "engine/physics/Collider.h"

namespace brim {

class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
public:
    float radius = 0.5f;
    // Total length including both caps.
    float height = 2.0f;
    // Axis of the capsule: 0 x, 1 y, 2 z.
    int direction = 1;

    ShapeKey shapeKey() const override;
    std::unique_ptr<detail::ColliderShape> BuildShape(const Vector3& scale) const override;
};

}  // namespace brim
