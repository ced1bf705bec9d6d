#include "engine/physics/WheelSolver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CastCallbacks.h"
#include "engine/physics/CastFilter.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace brim {

namespace {
// Share of a wheel's sliding velocity its grip may take away in one step. A full share per
// wheel overshoots once four wheels pull on the same yaw.
constexpr float kGripRelax = 0.5f;
// Below this forward speed slip is measured against it, so a car at rest has no huge slip.
constexpr float kSlipSpeedFloor = 1.0f;
// Stiffness of the bump stop, as a multiple of the spring.
constexpr float kBumpStop = 10.0f;
// Rolling resistance as a share of the load, so a coasting car comes to rest.
constexpr float kRollingResistance = 0.01f;

struct Contact {
    WheelCollider* wheel;
    Vector3 up;
    float load;
};
}  // namespace

void WheelSolver::Step(PhysicsWorld& world, detail::BodyRec& rec, float dt) {
    Rigidbody& rb = *rec.rb;
    btRigidBody& body = *rec.body;
    std::vector<Contact> contacts;
    float totalLoad = 0.0f;

    // Suspension: a ray from the top of the travel down past the bottom of the tyre.
    for (WheelCollider* w : rec.wheels) {
        Transform& t = w->transform();
        const Vector3 origin = t.TransformPoint(w->center);
        const Vector3 up = t.up();
        const float travel = std::max(w->suspensionDistance, 0.0f);
        const float radius = std::max(w->radius, 0.01f);
        const float reach = travel + radius;
        CastFilter filter(world, world.LayerCollisionMask(w->gameObject().layer), false, &body);
        detail::RayCallback cb(filter);
        world.bulletWorld().rayTest(bt::ToBt(origin), bt::ToBt(origin - up * reach), cb);
        w->grounded_ = cb.collider != nullptr;
        if (!w->grounded_) {
            w->extension_ = travel;
            w->hit_ = WheelHit{};
            continue;
        }
        const float d = cb.m_closestHitFraction * reach;
        w->extension_ = std::clamp(d - radius, 0.0f, travel);
        const float compression = travel - w->extension_;
        // The damper reads the body's speed along the suspension rather than the change in ray
        // length: Bullet's box ray hits wander by a millimetre, which a damper would amplify.
        Vector3 closing = rb.GetPointVelocity(origin);
        if (Rigidbody* ground = cb.collider->attachedRigidbody(); ground && ground != &rb)
            closing -= ground->GetPointVelocity(origin - up * d);
        const float compressionSpeed = -Vector3::Dot(closing, up);
        const JointSpring& s = w->suspensionSpring;
        float load = s.spring * (compression - std::clamp(s.targetPosition, 0.0f, 1.0f) * travel) +
                     s.damper * compressionSpeed;
        if (d < radius) load += s.spring * kBumpStop * (radius - d);
        load = std::max(load, 0.0f);
        w->hit_ = WheelHit{};
        w->hit_.collider = cb.collider;
        w->hit_.point = origin - up * d;
        w->hit_.normal = bt::FromBt(cb.normal).normalized();
        w->hit_.force = load;
        contacts.push_back({w, up, load});
        totalLoad += load;
    }

    const float mass = std::max(rb.mass, 1e-4f);
    const btVector3 com = body.getWorldTransform().getOrigin();
    for (const Contact& c : contacts) {
        WheelCollider& w = *c.wheel;
        WheelHit& hit = w.hit_;
        const float radius = std::max(w.radius, 0.01f);
        const Quaternion steer = w.transform().rotation() * Quaternion::Euler(0.0f, w.steerAngle, 0.0f);
        Vector3 fwd = Vector3::ProjectOnPlane(steer * Vector3::forward(), hit.normal).normalized();
        if (fwd == Vector3::zero()) fwd = steer * Vector3::forward();
        const Vector3 side = Vector3::Cross(hit.normal, fwd).normalized();
        hit.forwardDir = fwd;
        hit.sidewaysDir = side;

        Vector3 v = bt::FromBt(body.getVelocityInLocalPoint(bt::ToBt(hit.point) - com));
        Rigidbody* ground = hit.collider->attachedRigidbody();
        if (ground && ground != &rb) v -= ground->GetPointVelocity(hit.point);
        const float vLong = Vector3::Dot(v, fwd);
        const float vLat = Vector3::Dot(v, side);
        const float share = totalLoad > 0.0f ? c.load / totalLoad : 0.0f;
        const float grip = mass * share * kGripRelax / dt;  // force that stops a unit of slide in a step

        // Sideways: cancel the slide, but never beyond what the curve allows at this slip.
        hit.sidewaysSlip = vLat / std::max(std::fabs(vLong), kSlipSpeedFloor);
        const float sideCap = w.sidewaysFriction.Evaluate(hit.sidewaysSlip) * c.load;
        const float fSide = std::clamp(-vLat * grip, -sideCap, sideCap);

        // Forward: motor, then the brake holding against the rolling and the motor.
        const float drive = w.motorTorque / radius;
        const float brakeMax = std::fabs(w.brakeTorque) / radius;
        const float holdMax = brakeMax + kRollingResistance * c.load;
        const float brake = std::clamp(-(vLong * grip + drive), -holdMax, holdMax);
        const float wanted = drive + brake;
        const float sidePeak = w.sidewaysFriction.extremumValue * w.sidewaysFriction.stiffness * c.load;
        const float used = sidePeak > 0.0f ? std::min(std::fabs(fSide) / sidePeak, 1.0f) : 1.0f;
        // Cornering hard leaves less grip for driving and braking.
        const float forwardPeak = w.forwardFriction.extremumValue * w.forwardFriction.stiffness * c.load *
                                  std::sqrt(std::max(0.1f, 1.0f - used * used));
        float fForward = wanted;
        float slip = 0.0f;
        if (forwardPeak > 0.0f) {
            slip = w.forwardFriction.extremumSlip * std::fabs(wanted) / forwardPeak;
            if (slip > w.forwardFriction.extremumSlip) {
                const float atPeak = w.forwardFriction.Evaluate(w.forwardFriction.extremumSlip);
                const float ratio = atPeak > 0.0f ? w.forwardFriction.Evaluate(slip) / atPeak : 0.0f;
                fForward = std::copysign(forwardPeak * ratio, wanted);
            }
        } else {
            fForward = 0.0f;
        }
        hit.forwardSlip = std::copysign(slip, wanted);

        const Vector3 force = c.up * c.load + fwd * fForward + side * fSide;
        const Vector3 at = hit.point + c.up * w.forceAppPointDistance;
        rb.AddForceAtPosition(force, at);
        if (ground && ground != &rb && !ground->isKinematic) ground->AddForceAtPosition(-force, hit.point);

        // The tyre rolls with the ground, faster while spinning, slower while locking.
        w.angularVelocity_ = vLong / radius * std::max(0.0f, 1.0f + hit.forwardSlip);
    }

    for (WheelCollider* w : rec.wheels) {
        const float radius = std::max(w->radius, 0.01f);
        if (!w->grounded_) {
            // In the air only the wheel's own inertia takes the torques.
            const float inertia = 0.5f * std::max(w->mass, 0.1f) * radius * radius;
            float omega = w->angularVelocity_ + w->motorTorque / inertia * dt;
            const float stop = std::fabs(w->brakeTorque) / inertia * dt;
            omega = std::fabs(omega) <= stop ? 0.0f : omega - std::copysign(stop, omega);
            w->angularVelocity_ = omega * std::max(0.0f, 1.0f - w->wheelDampingRate * dt);
        }
        w->spinAngle_ = std::fmod(w->spinAngle_ + w->angularVelocity_ * dt * Mathf::Rad2Deg, 360.0f);
    }
}

}  // namespace brim
