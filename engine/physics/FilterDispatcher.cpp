/*
 * Steers Bullet's dispatcher: pairs are allowed by the world's ShouldPair, and contact queries are
 * offered to two special algorithms before Bullet's own choice.
 */
#include "engine/physics/FilterDispatcher.h"

#include "engine/physics/FacedTriangleContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerOverlap.h"

namespace brim {

bool FilterDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    return world_.ShouldPair(a, b);
}

btCollisionAlgorithm* FilterDispatcher::findAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                                      btPersistentManifold* shared, ebtDispatcherQueryType type) {
    // A compound's children share its manifold, which this test would clear.
    if (type == BT_CONTACT_POINT_ALGORITHMS && !shared && TriggerOverlap::Handles(a, b))
        return TriggerOverlap::Create(*this, a, b);
    // Needs a shared manifold where the test above needs none, so the two never compete for a
    // pair.
    if (type == BT_CONTACT_POINT_ALGORITHMS && FacedTriangleContact::Handles(a, b, shared))
        return FacedTriangleContact::Create(*this, shared, a, b);
    // Closest-point queries also land here, since both special cases are for contact points alone.
    return btCollisionDispatcher::findAlgorithm(a, b, shared, type);
}

}  // namespace brim
