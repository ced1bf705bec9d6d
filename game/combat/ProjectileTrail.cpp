#include "game/combat/ProjectileTrail.h"

#include "engine/core/GameObject.h"
#include "game/combat/ParticleControl.h"
#include "game/match/GameObjectPool.h"

namespace brim {

ParticleControl* ProjectileTrail::Attach(const Ref<GameObjectPool>& pool, Transform& carrier) {
    if (!pool) return nullptr;
    GameObject* smoke = pool->Spawn(carrier.position(), carrier.rotation());
    if (!smoke) return nullptr;
    auto* control = smoke->GetComponent<ParticleControl>();
    if (control) control->Active(carrier);
    return control;
}

void ProjectileTrail::Release(Ref<ParticleControl>& trail) {
    if (trail) trail->DelayRecycle();
    trail = nullptr;
}

}  // namespace brim
