#pragma once
#include "engine/physics/Collider.h"

namespace brim {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    // Full edge lengths in the object's local frame.
    Vector3 size = Vector3::one();

    ShapeKey shapeKey() const override;
    std::unique_ptr<detail::ColliderShape> BuildShape(const Vector3& scale) const override;
    // The shape of a box collider of `size` on an object of `scale`.
    static std::unique_ptr<detail::ColliderShape> BuildBox(const Vector3& size, const Vector3& scale);
};

}  // namespace brim
