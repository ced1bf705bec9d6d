#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace brim {

class PhysicsWorld;

// Re-checks the world's pairing rules every step, so a layer changed at run time takes
// effect on pairs the broadphase already holds. Sleeping is off, so activity is not checked.
// A trigger meeting a triangle mesh gets an overlap test instead of full contacts.
class FilterDispatcher final : public btCollisionDispatcher {
public:
    FilterDispatcher(btCollisionConfiguration* config, const PhysicsWorld& world)
        : btCollisionDispatcher(config), world_(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                        btPersistentManifold* shared, ebtDispatcherQueryType type) override;

private:
    const PhysicsWorld& world_;
};

}  // namespace brim
