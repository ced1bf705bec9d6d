/*
 * A ball collider whose built radius is multiplied by the largest absolute axis of the given
 * scale.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace brim {

class SphereCollider : public Behaviour<SphereCollider, Collider> {
public:
    float radius = 0.5f;

    ShapeKey shapeKey() const override;
    std::unique_ptr<detail::ColliderShape> BuildShape(const Vector3& scale) const override;
};

}  // namespace brim
