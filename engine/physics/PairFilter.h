#pragma once
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace brim {

class PhysicsWorld;

// Lets the broadphase keep only the pairs the world's rules allow (layers, static pairs,
// colliders of the same body).
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

private:
    const PhysicsWorld& world_;
};

}  // namespace brim
