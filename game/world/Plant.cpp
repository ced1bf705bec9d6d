/*
 * Knocks a plant down by hiding its model and disabling its colliders. The object itself stays
 * alive, so the delayed call can bring the same plant back. beDestroy is set from the knock until
 * the revival and keeps further car contacts from starting a second cycle.
 */
#include "game/world/Plant.h"

#include "engine/core/Scene.h"
#include "game/audio/AudioManager.h"
#include "game/match/GamePool.h"

namespace brim {

void Plant::OnTriggerEnter(Collider& other) {
    if (!beDestroy && other.CompareTag("CarBody")) DestroyTree();
}

void Plant::DestroyTree() {
    beDestroy = true;
    if (model) model->SetActive(false);
    if (boxCollider) boxCollider->SetEnabled(false);
    if (boxCollider2) boxCollider2->SetEnabled(false);
    const Vector3 at = transform().position();
    if (isPlant) {
        // The burst hands itself back to its pool when it has played.
        if (GamePool::treeParticlePool) GamePool::treeParticlePool->Spawn(at, Vector3{-90.0f, 0.0f, 0.0f});
    } else if (particle) {
        // The template's own rotation is kept, and this copy belongs to no pool, so it is
        // destroyed after kParticleLife.
        GameObject& burst = scene().Instantiate(*particle, at, particle->transform().rotation());
        scene().Destroy(burst, kParticleLife);
    }
    AudioManager::PlayAudioClip_OneShotAsChild(crashSound, transform(), 20.0f, 0.75f, 1.0f);
    Invoke("ReviveTree", kReviveDelay, [this] { ReviveTree(); });
}

void Plant::ReviveTree() {
    beDestroy = false;
    if (model) model->SetActive(true);
    if (boxCollider) boxCollider->SetEnabled(true);
    if (boxCollider2) boxCollider2->SetEnabled(true);
}

}  // namespace brim
