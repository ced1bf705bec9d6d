/*
 * Ties a wheel to its physics world and answers questions about its last step. Enabling registers
 * the wheel and disabling unregisters it through `link_`; the contact, wheel speed and spin angle
 * read here are written by WheelSolver::Step.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace brim {

// Copies the settings but not the link or the last step's state, so a copy starts unregistered,
// off the ground and fully extended.
WheelCollider::WheelCollider(const WheelCollider& other)
    : Behaviour<WheelCollider>(other), center(other.center), radius(other.radius), mass(other.mass),
      suspensionDistance(other.suspensionDistance), forceAppPointDistance(other.forceAppPointDistance),
      wheelDampingRate(other.wheelDampingRate), suspensionSpring(other.suspensionSpring),
      forwardFriction(other.forwardFriction), sidewaysFriction(other.sidewaysFriction), steerAngle(other.steerAngle),
      motorTorque(other.motorTorque), brakeTorque(other.brakeTorque), extension_(other.suspensionDistance) {}

void WheelCollider::OnEnable() {
    extension_ = suspensionDistance;
    if (PhysicsWorld* w = scene().Get<PhysicsWorld>()) w->Register(*this);
}

void WheelCollider::OnDisable() {
    if (link_.world) link_.world->Unregister(*this);
}

// 10 radians per second give about 95.5 rpm.
float WheelCollider::rpm() const { return angularVelocity_ * 60.0f / (2.0f * Mathf::PI); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    position = t.TransformPoint(center) - t.up() * extension_;
    // Read right to left: spin about the wheel's own axle, then steering, then the object's
    // rotation. Swapping the last two would tilt the steering axis as the wheel rolls.
    rotation = t.rotation() * Quaternion::Euler(0.0f, steerAngle, 0.0f) * Quaternion::Euler(spinAngle_, 0.0f, 0.0f);
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    if (!link_.world) return nullptr;
    link_.world->Flush();
    return link_.owner ? link_.owner->rb : nullptr;
}

}  // namespace brim
