#include "game/combat/FlyingProjectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/ParticleControl.h"
#include "game/combat/ProjectilePath.h"
#include "game/combat/ProjectileTrail.h"
#include "game/match/GameObjectPool.h"

namespace brim {

void FlyingProjectile::Launch(int _id, int _damage, const Ref<GameObjectPool>& trailPool, const char* endTimer) {
    id = _id;
    damage = _damage;
    beDestroy = false;
    particleControl = ProjectileTrail::Attach(trailPool, transform());
    if (auto* body = gameObject().GetComponent<Rigidbody>())
        body->SetVelocity(transform().forward() * static_cast<float>(moveSpeed));
    CancelInvoke(endTimer);
}

bool FlyingProjectile::BeginEnd(const char* endTimer) {
    if (beDestroy) return false;
    CancelInvoke(endTimer);
    beDestroy = true;
    return true;
}

void FlyingProjectile::FinishEnd(const Ref<GameObjectPool>& ownPool) {
    ProjectileTrail::Release(particleControl);
    if (ownPool) ownPool->Recycle(gameObject());
    else scene().Destroy(gameObject());
}

void FlyingProjectile::FixedUpdate() {
    if (beDestroy) return;
    if (auto* body = gameObject().GetComponent<Rigidbody>())
        ProjectilePath::Sweep(*this, *body, [this](Collider& other) { return Contact(other); });
}

void FlyingProjectile::OnTriggerEnter(Collider& other) {
    if (!beDestroy) Contact(other);
}

}  // namespace brim
