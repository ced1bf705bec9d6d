/*
 * Casts rays and spheres through a Bullet world and returns the nearest hit that the CastFilter
 * accepts. Bullet first asks needsCollision about each candidate object, then passes exact hits to
 * addSingleResult, which narrows m_closestHitFraction as nearer ones are accepted. CastRay and
 * CastSphere turn that fraction of the path back into a distance and fill in the RaycastHit.
 */
#pragma once
// Internal: Bullet result callbacks that keep the nearest hit the CastFilter accepts.
#include <optional>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/CastFilter.h"
#include "engine/physics/ConvexSweep.h"
#include "engine/physics/RaycastHit.h"

namespace brim::detail {

// For a compound shape Bullet puts the child's index in the triangle slot, which matches the
// childIndex that BodyShape stores; a hit without shape info gives -1.
inline int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

class RayCallback final : public btCollisionWorld::RayResultCallback {
public:
    explicit RayCallback(const CastFilter& filter) : filter_(filter) {}
    // Overriding this replaces Bullet's own group and mask test, so the filter alone decides here.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Hits do not arrive in order of distance, so each is compared with the best so far. A
        // rejected one returns the old fraction unchanged, which lets Bullet go on to find what
        // lies behind it.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        Collider* c = filter_.Accept(r.m_collisionObject, ChildIndexOf(r.m_localShapeInfo));
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        // Bullet may give the normal in the hit object's frame; its basis turns it into world
        // space.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        collider = c;
        return m_closestHitFraction;
    }

    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};

private:
    // Held by reference, so the filter must outlive the callback.
    const CastFilter& filter_;
};

class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    explicit SweepCallback(const CastFilter& filter) : filter_(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // A shape the sphere starts inside is no hit.
        if (r.m_hitFraction <= 1e-6f || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        Collider* c = filter_.Accept(r.m_hitCollisionObject, ChildIndexOf(r.m_localShapeInfo));
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        collider = c;
        return m_closestHitFraction;
    }

    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};

private:
    const CastFilter& filter_;
};

// Nearest accepted hit along a ray of `distance` from `origin`.
inline std::optional<RaycastHit> CastRay(btCollisionWorld& world, const CastFilter& filter, const Vector3& origin,
                                         const Vector3& direction, float distance) {
    const float len = direction.magnitude();
    // Written as a negation so that a NaN distance is turned away as well.
    if (len < 1e-6f || !(distance > 0.0f)) return std::nullopt;
    const Vector3 dir = direction / len;
    RayCallback cb(filter);
    world.rayTest(bt::ToBt(origin), bt::ToBt(origin + dir * distance), cb);
    // With no hit the fraction is still 1, which would read as a hit at full range, so the
    // collider is what tells the two apart.
    if (!cb.collider) return std::nullopt;
    RaycastHit hit;
    // The direction has unit length, so a fraction of 0.25 over a distance of 10 means 2.5 units.
    hit.distance = cb.m_closestHitFraction * distance;
    hit.point = origin + dir * hit.distance;
    hit.normal = bt::FromBt(cb.normal).normalized();
    hit.collider = cb.collider;
    return hit;
}

// Nearest accepted hit of a sphere swept `distance` from `origin`.
inline std::optional<RaycastHit> CastSphere(btCollisionWorld& world, const CastFilter& filter, const Vector3& origin,
                                            float radius, const Vector3& direction, float distance) {
    const float len = direction.magnitude();
    if (len < 1e-6f || !(distance > 0.0f) || !(radius > 0.0f)) return std::nullopt;
    const Vector3 dir = direction / len;
    btSphereShape sphere(radius);
    SweepCallback cb(filter);
    ConvexSweep(world, sphere, bt::Pose(origin, Quaternion::identity()),
                bt::Pose(origin + dir * distance, Quaternion::identity()), cb);
    if (!cb.collider) return std::nullopt;
    RaycastHit hit;
    hit.distance = cb.m_closestHitFraction * distance;
    // The point is where the surfaces touch, while the distance is how far the centre travelled: a
    // sphere of radius 1 dropped from height 5 onto flat ground at 0 has distance 4 and its point
    // at height 0.
    hit.point = bt::FromBt(cb.point);
    hit.normal = bt::FromBt(cb.normal).normalized();
    hit.collider = cb.collider;
    return hit;
}

}  // namespace brim::detail
