/*
 * Counts the water volumes the car is inside and runs one spray and one looping sound while that
 * count is above zero. Play and Stop both act only at a count of zero, so the callers' order of
 * counting and calling matters.
 */
#include "game/world/CarSprayOfWaterTrigger.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/audio/AudioController.h"
#include "game/audio/AudioManager.h"
#include "game/world/SprayOfWater.h"
#include "game/world/Water.h"

namespace brim {

// Only trigger colliders count, so solid parts of a water object are ignored.
bool CarSprayOfWaterTrigger::IsWater(const Collider& other) {
    const GameObject& obj = other.gameObject();
    return other.isTrigger && (obj.GetComponent<Water>() || obj.CompareTag("River"));
}

void CarSprayOfWaterTrigger::Awake() { myTransform = &transform(); }

void CarSprayOfWaterTrigger::OnTriggerEnter(Collider& other) {
    if (!IsWater(other)) return;
    // Play must come before the increment, and Stop after the decrement. Entering A and then B
    // starts the effects once and counts to 2; leaving A gives 1 and Stop returns; leaving B gives
    // 0 and Stop ends them.
    Play();
    ++enterCount;
}

void CarSprayOfWaterTrigger::OnTriggerExit(Collider& other) {
    // The zero test keeps an exit that arrives after OnDisable's reset from driving the count
    // negative.
    if (!IsWater(other) || enterCount == 0) return;
    --enterCount;
    Stop();
}

void CarSprayOfWaterTrigger::Play() {
    if (enterCount != 0) return;
    if (const GameObject* tmpl = sprayOfWater_Template.get()) {
        GameObject& spray = scene().Instantiate(*tmpl, transform().position(), transform().rotation(), &gameObject());
        spray.SetActive(true);
        sprayOfWater = spray.GetComponent<SprayOfWater>();
    }
    if (audioClip2) {
        AudioSource& loop = AudioManager::PlayAudioClip_LoopAsChild(audioClip2, transform(), SoundMinDistance, 1.0f, 1.0f);
        // The added component is the handle through which Stop and OnDisable find the sound's
        // object again.
        audioController = &loop.gameObject().AddComponent<AudioController>();
    }
}

void CarSprayOfWaterTrigger::Stop() {
    if (enterCount != 0) return;
    if (SprayOfWater* spray = sprayOfWater.get()) spray->DestroySprayOfWater();
    sprayOfWater = nullptr;
    if (AudioController* sound = audioController.get()) scene().Destroy(sound->gameObject());
    audioController = nullptr;
}

void CarSprayOfWaterTrigger::OnDisable() {
    // A car recycled or destroyed in the water takes its spray and hiss along: nothing is
    // moved out of a subtree that may be on its way out of the scene.
    enterCount = 0;
    if (SprayOfWater* spray = sprayOfWater.get()) scene().Destroy(spray->gameObject());
    if (AudioController* sound = audioController.get()) scene().Destroy(sound->gameObject());
    sprayOfWater = nullptr;
    audioController = nullptr;
}

}  // namespace brim
