#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace brim {

class AudioController;
class ParticleSystem;

// The exhaust flame and turbo sounds of a car while its turbo runs.
class TurboEffect : public Behaviour<TurboEffect> {
public:
    static constexpr float LoopVolume = 0.5f;

    Ref<ParticleSystem> mainTurboParticle;
    std::vector<Ref<ParticleSystem>> turboParticles;  // the first fires once at ignition
    AudioClip turboStartSound;
    AudioClip turboSound;
    bool isPlaying = false;
    Ref<AudioController> turboAudioController;

    void Play();
    void StopMainTurboParticle();
    void StopTurboSound();
};

}  // namespace brim
