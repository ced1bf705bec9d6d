#include "engine/physics/FilterDispatcher.h"

#include "engine/physics/PhysicsWorld.h"

namespace brim {

bool FilterDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    return world_.ShouldPair(a, b);
}

}  // namespace brim
