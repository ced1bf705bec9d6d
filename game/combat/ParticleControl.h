#pragma once
#include "engine/core/Component.h"
#include "game/combat/ParticleType.h"
#include "game/vehicles/CarServices.h"

namespace brim {

class Transform;

// On every pooled particle effect: hands the effect back to the pool of its kind.
class ParticleControl : public Behaviour<ParticleControl>, public ParticleControlApi {
public:
    ParticleType particleType = ParticleType::Spark;
    int duration = 2;  // seconds before the effect goes back
    // Goes back by itself `duration` after each spawn: for takers that never call Active
    // (tree debris).
    bool recycleWhenSpawned = false;

    // A one-off effect: back to its pool after `duration`.
    void Active() override;
    // A trail: rides on `parent` at its local origin until DelayRecycle.
    void Active(Transform& parent);
    // The trail's carrier ended: leave it where it is, stop emitting, go back after `duration`.
    void DelayRecycle();
    void Recycle();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace brim
