/*
 * Ties a collider to its scene's PhysicsWorld while enabled, and answers body, tag and layer
 * queries through that link or the GameObject.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"

namespace brim {

Rigidbody* Collider::attachedRigidbody() const {
    if (link_.world) {
        // Flush comes before `rec` and its owner are read, so the answer reflects what the flush
        // leaves.
        link_.world->Flush();
        return link_.rec && link_.rec->owner ? link_.rec->owner->rb : nullptr;
    }
    return nullptr;
}

const std::string& Collider::tag() const { return gameObject().tag(); }
bool Collider::CompareTag(std::string_view t) const { return gameObject().CompareTag(t); }
int Collider::layer() const { return gameObject().layer; }

void Collider::OnEnable() {
    if (PhysicsWorld* w = scene().Get<PhysicsWorld>()) w->Register(*this);
}

void Collider::OnDisable() {
    // Uses the stored link, not a scene lookup; an unlinked collider has nothing to undo.
    if (link_.world) link_.world->Unregister(*this);
}

}  // namespace brim
