#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace brim {

class ParticleSystem;

// A weapon's muzzle flash: every particle system under it plays at each shot.
class FireEffect : public Behaviour<FireEffect> {
public:
    std::vector<Ref<ParticleSystem>> particleSystems;

    void Awake() override;
    void Play();
};

}  // namespace brim
