#pragma once
#include "engine/physics/Collider.h"

namespace brim {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    // Full edge lengths in the object's local frame.
    Vector3 size = Vector3::one();

    ShapeKey shapeKey() const override;
    std::unique_ptr<detail::ColliderShape> BuildShape(const Vector3& scale) const override;
};

}  // namespace brim
