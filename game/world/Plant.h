#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace brim {

// A tree, cactus or stone that a car knocks down by driving into its trigger volume; it
// stands up again 30 s later, in the same place.
class Plant : public Behaviour<Plant> {
public:
    static constexpr double kReviveDelay = 30.0;
    static constexpr double kParticleLife = 2.0;

    bool isPlant = true;  // true: the pooled tree burst; false: our own particle template
    Ref<GameObject> model;
    Ref<Collider> boxCollider;
    Ref<Collider> boxCollider2;  // optional
    bool beDestroy = false;
    AudioClip crashSound;
    Ref<GameObject> particle;

    void OnTriggerEnter(Collider& other) override;
    void DestroyTree();
    void ReviveTree();
};

}  // namespace brim
