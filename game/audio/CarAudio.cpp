/*
 * Starts the engine loop as a child of the car and plays event sounds through Attached, which lets
 * them travel with it. The explosion alone is placed in the world, so it outlives the car's
 * movement and removal.
 */
#include "game/audio/CarAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"

namespace brim {

void CarAudio::Start() {
    engine_AudioSource = &AudioManager::PlayAudioClip_LoopAsChild(carEngine, transform(), 1.0f, 1.0f, 1.0f);
}

void CarAudio::Attached(const AudioClip& clip, float volume) {
    AudioManager::PlayAudioClip_OneShotAsChild(clip, transform(), 1.0f, volume, 1.0f);
}

void CarAudio::PlayerEngineStart() { Attached(carEngineStart, 1.0f); }

// Stays where the car blew up while the wreck is thrown away.
void CarAudio::PlayExplosion() {
    // The minimum distance is 150 here, against 1 for the attached sounds.
    AudioManager::PlayAudioClip_OneShot(scene(), carExplosion, transform().position(), 150.0f, 1.0f, 1.0f);
}

void CarAudio::PlayGetItem() { Attached(getItem, 0.5f); }
void CarAudio::PlayGetWeapon() { Attached(getWeapon, 0.5f); }
void CarAudio::PlayBeenPoison() { Attached(beenPoison, 0.5f); }
void CarAudio::PlayFellIntoWater() { Attached(fellIntoWater, 1.0f); }
void CarAudio::PlayBubbling() { Attached(bubbling, 1.0f); }

}  // namespace brim
