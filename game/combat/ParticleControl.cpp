#include "game/combat/ParticleControl.h"

#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "game/match/GamePool.h"

namespace brim {

namespace {
const Ref<GameObjectPool>* PoolOf(ParticleType type) {
    switch (type) {
        case ParticleType::Tree: return &GamePool::treeParticlePool;
        case ParticleType::BulletSmoke: return &GamePool::bulletSmokePool;
        case ParticleType::Spark: return &GamePool::sparkParticlePool;
        case ParticleType::Explosion: return &GamePool::explosionPool;
        case ParticleType::RocketSmoke: return &GamePool::rocketSmokePool;
        case ParticleType::SprayOfWater: return &GamePool::sprayOfWaterPool;
        case ParticleType::ItemBeHitParticle: break;
    }
    return nullptr;
}
}  // namespace

void ParticleControl::Active() { Invoke("Recycle", duration, [this] { Recycle(); }); }

void ParticleControl::Active(Transform& parent) {
    transform().SetParent(&parent, false);
    transform().SetLocalPosition(Vector3::zero());
    transform().SetLocalRotation(Quaternion::identity());
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>()) ps->Play();
}

void ParticleControl::DelayRecycle() {
    transform().SetParent(nullptr);
    // What is already out keeps fading; a trail left at the impact point must not grow.
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>()) ps->Stop();
    Invoke("Recycle", duration, [this] { Recycle(); });
}

void ParticleControl::Recycle() {
    CancelInvoke("Recycle");
    const Ref<GameObjectPool>* pool = PoolOf(particleType);
    if (pool && *pool) {
        (*pool)->Recycle(gameObject());
    } else {
        scene().Destroy(gameObject());
    }
}

void ParticleControl::OnEnable() {
    if (recycleWhenSpawned) Invoke("Recycle", duration, [this] { Recycle(); });
}

// A stored copy must not be handed back a second time by a timer left from its last use.
void ParticleControl::OnDisable() { CancelInvoke("Recycle"); }

}  // namespace brim
