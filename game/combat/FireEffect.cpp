#include "game/combat/FireEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace brim {

void FireEffect::Awake() {
    particleSystems.clear();
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        particleSystems.emplace_back(ps);
}

void FireEffect::Play() {
    for (const auto& ps : particleSystems)
        if (ps) ps->Play();
}

}  // namespace brim
