#pragma once
#include <initializer_list>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace brim {

// A weapon's clips: the shot, and the reload as a timed sequence of mechanical sounds that
// runs on its own clock, whatever the weapon's own reloading time.
class WeaponAudio : public Behaviour<WeaponAudio> {
public:
    AudioClip fire, dryFire, clipOut, clipIn, slidePull, slideRelease, chain;
    float volume = 1.0f;  // of the reload sequence that runs

    void PlayPistolReload(float volume);
    void PlayMachineGunReload(float volume);
    void PlayShotgunReload(float volume);
    void PlayRPGReload(float volume);
    void StopPistolReload();
    void StopMachineGunReload();
    void StopShotgunReload();
    void StopRPGReload();

    void PlayDryFire();
    void PlayClipOut();
    void PlayClipIn();
    void PlaySlidePull();
    void PlaySlideRelease();
    void PlayChain();

    // Every shot and grenade throw.
    void PlayFire();

private:
    enum class Step { DryFire, ClipOut, ClipIn, SlidePull, SlideRelease, Chain };
    static const char* NameOf(Step step);
    void Schedule(float volume, std::initializer_list<std::pair<Step, double>> steps);
    void Cancel(std::initializer_list<Step> steps);
    void Play(const AudioClip& clip);
};

}  // namespace brim
