/*
 * Gives game code one interface to a Bullet body that may or may not exist yet. Enabling the
 * component registers it with the scene's physics world, and most accessors then go through
 * Body(), which flushes pending world changes before handing out the Bullet object. Without a
 * body, velocities live in local fields and poses come from the Transform. Continuous forces and
 * torques add up in fields, while impulses and velocity changes act on the velocity at once.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"

namespace brim {

// Copies settings only: the world link, velocities and gathered forces are left out, so a copy has
// to register for itself.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour<Rigidbody>(other), mass(other.mass), drag(other.drag), angularDrag(other.angularDrag),
      useGravity(other.useGravity), isKinematic(other.isKinematic), maxAngularVelocity(other.maxAngularVelocity),
      localCenterOfMass_(other.localCenterOfMass_), centerOfMassSet_(other.centerOfMassSet_) {}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = scene().Get<PhysicsWorld>()) w->Register(*this);
}

void Rigidbody::OnDisable() {
    if (link_.world) link_.world->Unregister(*this);
}

// May be null even when linked, so callers test the result. The flush comes first because it can
// create or rebuild the body; a pointer fetched earlier could be stale.
btRigidBody* Rigidbody::Body() const {
    if (!link_.world) return nullptr;
    link_.world->Flush();
    return link_.rec ? link_.rec->body.get() : nullptr;
}

Vector3 Rigidbody::velocity() const {
    btRigidBody* b = Body();
    return b ? bt::FromBt(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (btRigidBody* b = Body(); b && !link_.rec->kinematic) b->setLinearVelocity(bt::ToBt(v));
    else velocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* b = Body();
    return b ? bt::FromBt(b->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    // A negative limit counts as zero, which stops the spin instead of passing a negative length
    // to the clamp.
    Vector3 clipped = Vector3::ClampMagnitude(w, std::max(maxAngularVelocity, 0.0f));
    if (btRigidBody* b = Body(); b && !link_.rec->kinematic) b->setAngularVelocity(bt::ToBt(clipped));
    else angularVelocity_ = clipped;
}

Vector3 Rigidbody::centerOfMass() const {
    if (centerOfMassSet_) return localCenterOfMass_;
    // Body() is called for its flush as well as its result: the record's centre is read only after
    // pending shape changes are applied.
    return Body() ? link_.rec->com : Vector3::zero();
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    localCenterOfMass_ = local;
    centerOfMassSet_ = true;
    if (link_.world) link_.world->MarkDirty(*link_.rec);
}

void Rigidbody::ResetCenterOfMass() {
    centerOfMassSet_ = false;
    if (link_.world) link_.world->MarkDirty(*link_.rec);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = Body()) return bt::FromBt(b->getWorldTransform().getOrigin());
    return transform().TransformPoint(centerOfMass());
}

Vector3 Rigidbody::position() const {
    if (btRigidBody* b = Body()) {
        const btTransform& xf = b->getWorldTransform();
        // Bullet's origin is the centre of mass, so the rotated local offset is taken off to get
        // the object's position. Unrotated, with com (0, 1, 0) and origin (0, 5, 0), the result is
        // (0, 4, 0).
        return bt::FromBt(xf.getOrigin()) - bt::FromBt(xf.getRotation()) * link_.rec->com;
    }
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (btRigidBody* b = Body()) return bt::FromBt(b->getWorldTransform().getRotation()).normalized();
    return transform().rotation();
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!link_.world) {
        transform().SetPosition(p);
        return;
    }
    // Inside a world only the target is recorded; position() does not change through this call.
    link_.rec->moveToPosition = true;
    link_.rec->targetPosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!link_.world) {
        transform().SetRotation(q);
        return;
    }
    link_.rec->moveToRotation = true;
    link_.rec->targetRotation = q.normalized();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) return;
    // The floor keeps the impulse division finite when mass is zero or negative.
    const float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        // Stored as a force, so mass is multiplied in: 3 on a mass of 2 adds 6.
        case ForceMode::Acceleration: force_ += force * m; break;
        case ForceMode::Impulse: SetVelocity(velocity() + force / m); break;
        case ForceMode::VelocityChange: SetVelocity(velocity() + force); break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    AddForce(transform().TransformDirection(localForce), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    AddForce(force, mode);
    AddTorque(Vector3::Cross(worldPoint - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic) return;
    btRigidBody* b = Body();
    if (!b) {
        // Outside a world there is no inertia yet; only a continuous torque can wait.
        if (mode == ForceMode::Force) torque_ += torque;
        return;
    }
    switch (mode) {
        case ForceMode::Force: torque_ += torque; break;
        case ForceMode::Acceleration: {
            // Scale by the inertia so every body turns the same.
            btVector3 local = b->getWorldTransform().getBasis().transpose() * bt::ToBt(torque);
            btVector3 inv = b->getInvInertiaDiagLocal();
            // The inertia is diagonal only in body axes, hence the turn into them and back. An
            // inverse of 0.5 turns 3 into 6; a zero inverse marks an axis that cannot turn and
            // gets no torque.
            for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0.0f;
            torque_ += bt::FromBt(b->getWorldTransform().getBasis() * local);
            break;
        }
        case ForceMode::Impulse: b->applyTorqueImpulse(bt::ToBt(torque)); break;
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + bt::ToBt(torque)); break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    AddTorque(transform().TransformDirection(localTorque), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (isKinematic) return;
    Vector3 nearest = worldCenterOfMass();
    if (btRigidBody* b = Body(); b && link_.rec->hasSolids) {
        btVector3 lo, hi;
        b->getAabb(lo, hi);
        // Distance is measured to the bounding box, so a blast inside it has distance zero and
        // full strength.
        nearest = {std::clamp(position.x, lo.x(), hi.x()), std::clamp(position.y, lo.y(), hi.y()),
                   std::clamp(position.z, lo.z(), hi.z())};
    }
    const float distance = Vector3::Distance(nearest, position);
    if (radius > 0.0f && distance > radius) return;
    // Linear falloff: radius 10 at distance 4 leaves 0.6 of the force. A radius of zero or less
    // means no limit and no falloff.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    Vector3 from = position;
    // Lowering the source tilts the push upwards without altering the falloff already worked out.
    from.y -= upwardsModifier;
    Vector3 dir = (worldCenterOfMass() - from).normalized();
    if (dir == Vector3::zero()) dir = Vector3::up();
    AddForce(dir * (force * falloff), mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Bullet expects the point relative to the centre of mass, in world axes.
    if (btRigidBody* b = Body())
        return bt::FromBt(b->getVelocityInLocalPoint(bt::ToBt(worldPoint) - b->getWorldTransform().getOrigin()));
    return velocity_;
}

}  // namespace brim
