#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "game/vehicles/CarServices.h"

namespace brim {

class AudioSource;

// A car's clips: the engine loop for its whole life, and one-shot sounds for its events.
// The loop does not follow speed or throttle.
class CarAudio : public Behaviour<CarAudio>, public CarAudioApi {
public:
    AudioClip carEngineStart, carEngine, carExplosion, getItem, getWeapon, beenPoison, fellIntoWater, bubbling;
    Ref<AudioSource> engine_AudioSource;

    void Start() override;

    void PlayerEngineStart() override;
    void PlayExplosion() override;
    void PlayGetItem() override;
    void PlayGetWeapon() override;
    void PlayBeenPoison() override;
    void PlayFellIntoWater() override;
    void PlayBubbling() override;

private:
    void Attached(const AudioClip& clip, float volume);
};

}  // namespace brim
