#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"

class btRigidBody;

namespace brim {

class PhysicsWorld;

namespace detail {
struct BodyRec;
}

// A moving body. Its shape is made of the solid colliders on its object and on children that
// have no Rigidbody of their own. The GameObject's Transform follows the body after every
// step, and moving the Transform from game code teleports the body.
class Rigidbody : public Behaviour<Rigidbody> {
public:
    float mass = 1.0f;
    // Fraction of velocity lost per second: v *= 1 - drag * dt each step.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved only by MovePosition/MoveRotation or the Transform; pushes others, never pushed.
    bool isKinematic = false;
    // Radians per second; spin above this is clipped every step.
    float maxAngularVelocity = 7.0f;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second about world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    // In the object's local frame. Until set, the volume-weighted centre of the colliders.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    Vector3 position() const;
    Quaternion rotation() const;
    // Kinematic bodies get there during the next step with the matching velocity; dynamic
    // bodies are placed there at the start of the next step.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    // A push away from `position`, falling off linearly to nothing at `radius` (radius 0: no
    // fall-off), measured to the nearest point of the body's bounds. The direction runs from
    // the explosion, lowered by `upwardsModifier`, to the centre of mass.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;

    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);

private:
    friend class PhysicsWorld;
    friend class WheelSolver;

    struct Link {
        PhysicsWorld* world = nullptr;
        detail::BodyRec* rec = nullptr;
    };
    // The Bullet body, built on demand; null outside a world.
    btRigidBody* Body() const;

    Link link_;
    Vector3 localCenterOfMass_;
    bool centerOfMassSet_ = false;
    // Held while the body is not in a world yet.
    Vector3 velocity_, angularVelocity_;
    // Continuous force and torque for the coming step.
    Vector3 force_, torque_;
};

}  // namespace brim
