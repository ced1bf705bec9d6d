/*
 * Resolves a collider to its car by way of the attached rigid body, searching the components of
 * the body's own object.
 */
#include "game/world/WorldServices.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace brim {

WorldCarApi* WorldCarApi::Of(const Collider& collider) {
    if (collider.isTrigger) return nullptr;
    Rigidbody* body = collider.attachedRigidbody();
    if (!body) return nullptr;
    // Components that are no longer alive are passed over.
    for (const auto& c : body->gameObject().components())
        if (auto* car = dynamic_cast<WorldCarApi*>(c.get()); car && c->IsAlive()) return car;
    return nullptr;
}

}  // namespace brim
