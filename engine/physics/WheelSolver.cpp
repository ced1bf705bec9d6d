#include "engine/physics/WheelSolver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <LinearMath/btAabbUtil2.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CastCallbacks.h"
#include "engine/physics/CastFilter.h"
#include "engine/physics/MeshRayIndex.h"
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

// What the broadphase holds inside a box, in its own order.
class Gather final : public btBroadphaseAabbCallback {
public:
    explicit Gather(std::vector<btCollisionObject*>& out) : out_(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out_.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    std::vector<btCollisionObject*>& out_;
};

// The nearest hit along a suspension ray among the gathered objects, as the world's ray test
// would find it.
void CastAmong(const std::vector<btCollisionObject*>& objects, const btVector3& from, const btVector3& to,
               detail::RayCallback& cb) {
    const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
    for (btCollisionObject* obj : objects) {
        if (cb.m_closestHitFraction == 0.0f) return;
        const btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
        btScalar fraction = cb.m_closestHitFraction;
        btVector3 normal;
        if (!btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, fraction, normal)) continue;
        if (!cb.needsCollision(obj->getBroadphaseHandle())) continue;
        // Ground meshes answer from their cells what Bullet's walk down their tree would.
        if (obj->getUserIndex() == detail::kColliderProxy) {
            const auto* rec = static_cast<const detail::ColliderRec*>(obj->getUserPointer());
            if (rec->shape && rec->shape->rays && rec->shape->rays->RayTest(fromPose, toPose, *obj, cb)) continue;
        }
        btCollisionWorld::rayTestSingle(fromPose, toPose, obj, obj->getCollisionShape(), obj->getWorldTransform(), cb);
    }
}
}  // namespace

void WheelSolver::Step(PhysicsWorld& world, detail::BodyRec& rec, float dt) {
    Rigidbody& rb = *rec.rb;
    btRigidBody& body = *rec.body;
    std::vector<Contact> contacts;
    contacts.reserve(rec.wheels.size());
    float totalLoad = 0.0f;

    // Suspension: a ray from the top of the travel down past the bottom of the tyre. One
    // broadphase query gathers what all the body's rays may meet.
    struct Ray {
        Vector3 origin, up;
        float travel, radius, reach;
    };
    std::vector<Ray> rays;
    rays.reserve(rec.wheels.size());
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (WheelCollider* w : rec.wheels) {
        const Transform& t = w->transform();
        Ray r{t.TransformPoint(w->center), t.up(), std::max(w->suspensionDistance, 0.0f), std::max(w->radius, 0.01f), 0};
        r.reach = r.travel + r.radius;
        for (const Vector3& p : {r.origin, r.origin - r.up * r.reach}) {
            lo.setMin(bt::ToBt(p));
            hi.setMax(bt::ToBt(p));
        }
        rays.push_back(r);
    }
    // The world's list, so that no step grows a new one object by object.
    std::vector<btCollisionObject*>& nearby = world.nearbyScratch_;
    nearby.clear();
    if (!rays.empty()) {
        Gather gather(nearby);
        world.bulletWorld().getBroadphase()->aabbTest(lo, hi, gather);
    }

    for (std::size_t i = 0; i < rec.wheels.size(); ++i) {
        WheelCollider* w = rec.wheels[i];
        const Vector3 origin = rays[i].origin, up = rays[i].up;
        const float travel = rays[i].travel, radius = rays[i].radius, reach = rays[i].reach;
        CastFilter filter(world, world.LayerCollisionMask(w->gameObject().layer), false, &body);
        detail::RayCallback cb(filter);
        CastAmong(nearby, bt::ToBt(origin), bt::ToBt(origin - up * reach), cb);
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
