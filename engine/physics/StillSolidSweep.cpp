#include "engine/physics/StillSolidSweep.h"

#include <cstdint>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ConvexSweep.h"
#include "engine/physics/PhysicsRecords.h"

namespace brim::detail {

namespace {
// How far inside its parts a compound's anti-tunnelling box stands.
constexpr float kSweepInset = 0.1f;

// Hits only solids that stand still (no bodies, no triggers) on layers the body meets.
class StillSolidSweep final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    explicit StillSolidSweep(std::uint32_t meets)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), meets_(meets) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() != kColliderProxy || !o->getUserPointer()) return false;
        const auto* rec = static_cast<const ColliderRec*>(o->getUserPointer());
        return !rec->owner && !rec->trigger && ((meets_ >> (rec->collider->gameObject().layer & 31)) & 1u);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // A solid the box starts in is the contact solver's to settle.
        if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

private:
    std::uint32_t meets_;
};
}  // namespace

void KeepOutOfStillSolids(btCollisionWorld& world, BodyRec& rec) {
    btRigidBody& body = *rec.body;
    btTransform end = body.getWorldTransform();
    const btVector3 path = end.getOrigin() - bt::ToBt(rec.stepStart);
    if (path.length2() <= body.getCcdSquareMotionThreshold()) return;
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    // A little smaller than the parts, so that what they rest on or scrape is no hit.
    btVector3 half = (hi - lo) * 0.5f - btVector3(kSweepInset, kSweepInset, kSweepInset);
    half.setMax(btVector3(0.05f, 0.05f, 0.05f));
    const btBoxShape box(half);
    const btTransform middle(btMatrix3x3::getIdentity(), (lo + hi) * 0.5f);
    btTransform from = end;
    from.setOrigin(bt::ToBt(rec.stepStart));
    StillSolidSweep cb(rec.meetBits);
    ConvexSweep(world, box, from * middle, end * middle, cb);
    if (!cb.hasHit()) return;
    const btVector3 n = cb.m_hitNormalWorld.normalized();
    const btScalar into = -path.dot(n) * (1.0f - cb.m_closestHitFraction);
    if (into <= 0) return;
    // Only the motion into the solid is undone; the car slides on along it.
    end.setOrigin(end.getOrigin() + n * into);
    body.setWorldTransform(end);
    body.setInterpolationWorldTransform(end);
    const btVector3 v = body.getLinearVelocity();
    if (v.dot(n) < 0) body.setLinearVelocity(v - n * v.dot(n));
}

}  // namespace brim::detail
