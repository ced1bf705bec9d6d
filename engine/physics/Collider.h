#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace brim {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderRec;
struct ColliderShape;
}  // namespace detail

// A collision volume on a GameObject. Solid colliders under a Rigidbody form that body's
// compound shape; the others are static. Triggers never push anything; they report
// OnTriggerEnter/OnTriggerExit to the components of both objects involved.
class Collider : public Keyed<Collider> {
public:
    // Compared every step, so size changes made at run time take effect.
    using ShapeKey = std::array<float, 8>;

    bool isTrigger = false;
    // Offset of the shape in the object's local frame.
    Vector3 center;

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;
    int layer() const;

    void OnEnable() override;
    void OnDisable() override;

    virtual ShapeKey shapeKey() const = 0;
    // The Bullet shape for the object's world scale.
    virtual std::unique_ptr<detail::ColliderShape> BuildShape(const Vector3& scale) const = 0;
    // Concave shapes never ride on a body; they follow their Transform like static ones.
    virtual bool concave() const { return false; }

protected:
    Collider() = default;
    Collider(const Collider& other) : Keyed(other), isTrigger(other.isTrigger), center(other.center) {}

private:
    friend class PhysicsWorld;
    // Runtime link to the world; a copy starts unlinked.
    struct Link {
        PhysicsWorld* world = nullptr;
        detail::ColliderRec* rec = nullptr;
    };
    Link link_;
};

}  // namespace brim
