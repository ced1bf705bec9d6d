/*
 * Plays the particles, sounds and driver's shout of a turbo. Play starts them together, while
 * particles and sound are stopped by separate calls, since the loop fades out instead of ending at
 * once.
 */
#include "game/vehicles/TurboEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AudioController.h"
#include "game/audio/AudioManager.h"
#include "game/vehicles/CarServices.h"

namespace brim {

void TurboEffect::Play() {
    if (!turboParticles.empty() && turboParticles.front()) turboParticles.front()->Play();
    // The first particle system and the start sound replay on each call; the main one starts just
    // once until StopMainTurboParticle clears the flag.
    if (!isPlaying) {
        isPlaying = true;
        if (mainTurboParticle) mainTurboParticle->Play();
    }
    AudioManager::PlayAudioClip_OneShotAsChild(turboStartSound, transform(), 1.0f, LoopVolume, 1.0f);
    // A loop still fading out from the last turbo is kept; the new turbo then runs silent.
    if (!turboAudioController) {
        AudioSource& loop = AudioManager::PlayAudioClip_LoopAsChild(turboSound, transform(), 1.0f, LoopVolume, 1.0f);
        auto& fader = loop.gameObject().AddComponent<AudioController>();
        // The fader sits on the loop's own object and needs its source set before the fade begins.
        fader.myAudioSource = &loop;
        fader.VolumeUpToMax(LoopVolume);
        turboAudioController = &fader;
    }
    if (auto* speak = FindTaggedApi<PersonSpeakApi>(scene(), "PersonSpeak")) speak->PlayKill();
}

void TurboEffect::StopMainTurboParticle() {
    if (!isPlaying) return;
    if (mainTurboParticle) mainTurboParticle->Stop();
    isPlaying = false;
}

void TurboEffect::StopTurboSound() {
    if (turboAudioController) turboAudioController->VolumeDownToMin(0.0f, true);
}

}  // namespace brim
