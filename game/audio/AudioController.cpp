/*
 * Fades the volume of the source beside it with two named coroutines, VolumeUp and VolumeDown.
 * Each has a flag that makes a repeated request in the same direction do nothing, while a request
 * in the opposite direction stops the running fade and continues from the source's current volume.
 */
#include "game/audio/AudioController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace brim {

void AudioController::Awake() { myAudioSource = gameObject().GetComponent<AudioSource>(); }

void AudioController::Start() {
    if (!myAudioSource) myAudioSource = gameObject().GetComponent<AudioSource>();
}

// Callers add the fader and fade at once, before its first frame: take the source then.
AudioSource* AudioController::Source() {
    if (!myAudioSource) myAudioSource = gameObject().GetComponent<AudioSource>();
    return myAudioSource.get();
}

void AudioController::VolumeUpToMax(float maxVolume) {
    if (isVolumeUping) return;
    StartCoroutine("VolumeUp", VolumeUp(maxVolume));
}

void AudioController::VolumeDownToMin(float minVolume, bool finishedToDestroy) {
    if (isVolumeDowning) return;
    StartCoroutine("VolumeDown", VolumeDown(minVolume, finishedToDestroy));
}

Routine AudioController::VolumeUp(float maxVolume) {
    if (isVolumeDowning) {
        // The stopped routine never reaches its own last lines, so its flag is cleared here. An
        // object destruction it was due to carry out is dropped as well.
        isVolumeDowning = false;
        StopCoroutine("VolumeDown");
    }
    isVolumeUping = true;
    AudioSource* source = Source();
    // Without a source the fade begins at its target, so the loop is skipped.
    float volume = source ? source->volume : maxVolume;
    while (volume < maxVolume) {
        // One unit of volume per second, clamped at the target: 0.2 to 0.5 takes about 0.3 s.
        volume = std::min(volume + time().deltaTime, maxVolume);
        if ((source = Source())) source->volume = volume;
        co_await NextFrame();
    }
    isVolumeUping = false;
}

Routine AudioController::VolumeDown(float minVolume, bool finishedToDestroy) {
    if (isVolumeUping) {
        isVolumeUping = false;
        StopCoroutine("VolumeUp");
    }
    isVolumeDowning = true;
    AudioSource* source = Source();
    float volume = source ? source->volume : minVolume;
    while (volume > minVolume) {
        volume = std::max(volume - time().deltaTime, minVolume);
        if ((source = Source())) source->volume = volume;
        co_await NextFrame();
    }
    isVolumeDowning = false;
    // Also reached when the volume was already at or below the minimum, so the object is then
    // destroyed without a fade.
    if (finishedToDestroy) scene().Destroy(gameObject());
}

}  // namespace brim
