#pragma once
#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace brim {

// A bubble spot (trigger tagged "QiPaoTrigger"): bubbles rise while the player's car is in it.
class QiPao : public Behaviour<QiPao> {
public:
    static constexpr int kPlayerId = 0;

    Ref<ParticleSystem> particleSystem;
    // Solid colliders of the player's car inside; a car has several, and the bubbles stop
    // only when the last one has left.
    int playerCollidersInside = 0;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace brim
