#pragma once
#include <cstdint>

class btCollisionObject;

namespace brim {

class Collider;
class PhysicsWorld;

// Which objects and colliders a ray or sweep may report: a layer mask, triggers or not,
// optionally one body to look through (a wheel's own car), or every body and what rides on
// one (a cast that looks for scenery alone).
class CastFilter {
public:
    enum class Bodies { Count, PassThrough };

    CastFilter(const PhysicsWorld& world, std::uint32_t layerMask, bool queryTriggers,
               const btCollisionObject* ignore = nullptr, Bodies bodies = Bodies::Count)
        : world_(world), mask_(layerMask), triggers_(queryTriggers), stillOnly_(bodies == Bodies::PassThrough),
          ignore_(ignore) {}

    // Broadphase test on a whole object (a body passes if any of its colliders could).
    bool MayHit(const btCollisionObject* obj) const;
    // The collider behind a hit if it passes, else null.
    Collider* Accept(const btCollisionObject* obj, int childIndex) const;

private:
    const PhysicsWorld& world_;
    std::uint32_t mask_;
    bool triggers_;
    bool stillOnly_;
    const btCollisionObject* ignore_;
};

}  // namespace brim
