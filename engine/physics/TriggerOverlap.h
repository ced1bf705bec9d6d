#pragma once
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>

class btCollisionDispatcher;

namespace brim {

// A trigger against a triangle mesh only needs to know whether the two touch. Bullet's own
// algorithm builds full contacts with every triangle under the trigger (a penetration depth
// per triangle, each step); this one stops at the first triangle that touches and leaves one
// contact at distance 0, or none. "Touch" is Bullet's: the shapes' margins included.
class TriggerOverlap final : public btActivatingCollisionAlgorithm {
public:
    // A convex trigger and a concave shape, or a concave trigger and a convex shape.
    static bool Handles(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b);
    static btCollisionAlgorithm* Create(btCollisionDispatcher& dispatcher, const btCollisionObjectWrapper* a,
                                        const btCollisionObjectWrapper* b);

    TriggerOverlap(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                   const btCollisionObjectWrapper* b);
    ~TriggerOverlap() override;
    TriggerOverlap(const TriggerOverlap&) = delete;
    TriggerOverlap& operator=(const TriggerOverlap&) = delete;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

private:
    btPersistentManifold* manifold_ = nullptr;
};

}  // namespace brim
