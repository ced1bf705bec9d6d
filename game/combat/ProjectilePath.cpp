#include "game/combat/ProjectilePath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace brim {

namespace {
// Past a collider the path lets through, the next cast starts this far beyond the hit.
constexpr float kSkip = 0.05f;
// Own car, volumes and the like on one stretch; more is not worth casting for.
constexpr int kMaxHitsPerStep = 6;
}  // namespace

void ProjectilePath::Sweep(Component& projectile, Rigidbody& body,
                           const std::function<bool(Collider&)>& contact) {
    PhysicsWorld* physics = projectile.scene().Get<PhysicsWorld>();
    if (!physics) return;
    const Vector3 velocity = body.velocity();
    float remaining = velocity.magnitude() * projectile.time().fixedDeltaTime;
    if (remaining <= 0.0f) return;
    const Vector3 direction = velocity.normalized();
    const std::uint32_t mask = physics->LayerCollisionMask(projectile.gameObject().layer);
    Vector3 origin = projectile.transform().position();
    for (int i = 0; i < kMaxHitsPerStep && remaining > 0.0f; ++i) {
        // Triggers too: another bullet or rocket flying the other way would step over this one.
        auto hit = physics->Raycast(origin, direction, remaining, mask, true);
        if (!hit) return;
        // The spark and the blast belong where it struck, not a step short of it.
        const Vector3 before = projectile.transform().position();
        projectile.transform().SetPosition(hit->point);
        if (contact(*hit->collider)) return;
        projectile.transform().SetPosition(before);
        origin = hit->point + direction * kSkip;
        remaining -= hit->distance + kSkip;
    }
}

}  // namespace brim
