/*
 * Filters cast hits in two stages: MayHit judges a whole Bullet object by the record behind its
 * user pointer, then Accept resolves the child that was hit and tests that collider's own layer.
 */
#include "engine/physics/CastFilter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"

namespace brim {

bool CastFilter::MayHit(const btCollisionObject* obj) const {
    if (obj == ignore_ || !obj->getUserPointer()) return false;
    if (obj->getUserIndex() == detail::kBodyProxy) {
        if (stillOnly_) return false;
        const auto* body = static_cast<const detail::BodyRec*>(obj->getUserPointer());
        return body->hasSolids && (body->layerBits & mask_) != 0;
    }
    const auto* rec = static_cast<const detail::ColliderRec*>(obj->getUserPointer());
    if ((rec->trigger && !triggers_) || (stillOnly_ && rec->owner)) return false;
    // A collider with its own Bullet object can still have an owner, so ignoring that body must
    // skip it too.
    if (ignore_ && rec->owner && rec->owner->body.get() == ignore_) return false;
    return (mask_ >> (rec->collider->gameObject().layer & 31)) & 1u;
}

Collider* CastFilter::Accept(const btCollisionObject* obj, int childIndex) const {
    if (!MayHit(obj)) return nullptr;
    Collider* c = world_.ResolveCollider(obj, childIndex);
    if (!c) return nullptr;
    // A body passes MayHit on any matching layer bit, so the resolved child is tested again.
    // Layers wrap at 32: layer 33 reads mask bit 1.
    return ((mask_ >> (c->gameObject().layer & 31)) & 1u) ? c : nullptr;
}

}  // namespace brim
