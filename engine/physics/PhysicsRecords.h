#pragma once
// Internal: what the world keeps for each collider, body and wheel.
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"

namespace brim {
class Rigidbody;
class WheelCollider;
}

namespace brim::detail {

struct BodyRec;

// The user index of every Bullet object says which record its user pointer is.
enum ProxyKind : int { kColliderProxy = 1, kBodyProxy = 2 };

struct ColliderRec {
    Collider* collider = nullptr;
    std::uint32_t id = 0;
    BodyRec* owner = nullptr;           // the body it moves with
    GameObject* parent = nullptr;       // parent when last resolved, to notice re-parenting
    std::unique_ptr<ColliderShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object: static solids and all triggers
    Collider::ShapeKey key{};
    Vector3 center;
    Vector3 scale = Vector3::one();
    int layer = 0;
    bool trigger = false;
    bool dirty = true;
    int childIndex = -1;                // in the owner's compound
    Vector3 posePosition;               // pose last given to `object`
    Quaternion poseRotation;
    // The Transform's change stamp when its pose was last given, and when it was last checked
    // for changes of scale or parent: a collider that stood still costs no world pose.
    std::uint64_t poseStamp = 0, checkStamp = 0;
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    std::uint32_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> bodyShape;   // the compound, or a stand-in without solids
    std::vector<ColliderRec*> solids;              // compound child order
    std::vector<ColliderRec*> triggers;
    std::vector<WheelCollider*> wheels;
    Vector3 com;                                   // local centre of mass in use
    float mass = 0.0f;
    bool kinematic = false;
    bool gravity = true;
    bool hasSolids = false;
    bool inWorld = false;                          // held by Bullet; bodies of triggers only are not
    bool dirty = true;
    bool homed = false;                            // colliders below have been offered to it
    std::uint32_t layerBits = 0, meetBits = 0;
    // The pose last written to (or read from) the Transform, to notice game code moving it.
    Vector3 lastPosition;
    Quaternion lastRotation;
    bool moveToPosition = false, moveToRotation = false;
    Vector3 targetPosition;
    Vector3 stepStart;                             // centre of mass before the step
    Quaternion targetRotation;
};

}  // namespace brim::detail
