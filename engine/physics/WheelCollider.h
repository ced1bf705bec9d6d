#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/WheelHit.h"

namespace brim {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct BodyRec;
}

// Suspension spring and damper. `targetPosition` is the rest point along the travel:
// 0 fully extended, 1 fully compressed.
struct JointSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

// A wheel on the nearest Rigidbody above it: a ray-cast suspension along the object's down
// axis from `center`, and a tyre that grips by the friction curves.
class WheelCollider : public Behaviour<WheelCollider> {
public:
    Vector3 center;
    float radius = 0.5f;
    float mass = 20.0f;
    float suspensionDistance = 0.3f;
    // Height above the contact, along the suspension, where tyre forces act on the body;
    // higher means less body roll.
    float forceAppPointDistance = 0.0f;
    float wheelDampingRate = 0.25f;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction = WheelFrictionCurve::Forward();
    WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::Sideways();
    float steerAngle = 0.0f;   // degrees about the object's up axis, positive to the right
    float motorTorque = 0.0f;  // newton-metres, negative drives backwards
    float brakeTorque = 0.0f;  // newton-metres, always slows the wheel

    bool isGrounded() const { return grounded_; }
    // Revolutions per minute, positive rolling forward.
    float rpm() const;
    bool GetGroundHit(WheelHit& hit) const;
    // Centre and orientation of the visible wheel, steering and spin included.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    WheelCollider() = default;
    WheelCollider(const WheelCollider& other);

private:
    friend class PhysicsWorld;
    friend class WheelSolver;

    struct Link {
        PhysicsWorld* world = nullptr;
        detail::BodyRec* owner = nullptr;
        bool dirty = true;
    };
    Link link_;
    // State of the last step.
    bool grounded_ = false;
    WheelHit hit_;
    float extension_ = 0.0f;    // how far the wheel hangs below `center`
    float angularVelocity_ = 0.0f;  // radians per second
    float spinAngle_ = 0.0f;        // degrees
};

}  // namespace brim
