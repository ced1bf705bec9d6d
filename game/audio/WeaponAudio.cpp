/*
 * Turns a reload into a series of delayed sounds: a Play...Reload method hands Schedule its steps
 * and times, and each step is queued under the name NameOf gives it. The matching Stop...Reload
 * method cancels by those same names. The clips sound at `volume`, which is read when a step
 * plays, not when it is queued.
 */
#include "game/audio/WeaponAudio.h"

#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"

namespace brim {

// The table is indexed by the value of Step, so its order must follow the enum's.
const char* WeaponAudio::NameOf(Step step) {
    static const char* const names[] = {"PlayDryFire",   "PlayClipOut",      "PlayClipIn",
                                        "PlaySlidePull", "PlaySlideRelease", "PlayChain"};
    return names[static_cast<int>(step)];
}

void WeaponAudio::Schedule(float _volume, std::initializer_list<std::pair<Step, double>> steps) {
    volume = _volume;
    // A volume of exactly zero queues nothing, rather than creating silent sound objects.
    if (volume == 0.0f) return;
    for (const auto& entry : steps) {
        const Step step = entry.first;
        // The step is captured by value, because the list it came from is gone by the time the
        // call runs.
        Invoke(NameOf(step), entry.second, [this, step] {
            switch (step) {
                case Step::DryFire: PlayDryFire(); break;
                case Step::ClipOut: PlayClipOut(); break;
                case Step::ClipIn: PlayClipIn(); break;
                case Step::SlidePull: PlaySlidePull(); break;
                case Step::SlideRelease: PlaySlideRelease(); break;
                case Step::Chain: PlayChain(); break;
            }
        });
    }
}

void WeaponAudio::Cancel(std::initializer_list<Step> steps) {
    for (Step step : steps) CancelInvoke(NameOf(step));
}

void WeaponAudio::PlayPistolReload(float v) {
    // Times count from this call, not from the step before: the clip goes in at 2.5 s, one second
    // after it came out at 1.5 s.
    Schedule(v, {{Step::DryFire, 0.5},
                 {Step::ClipOut, 1.5},
                 {Step::ClipIn, 2.5},
                 {Step::SlidePull, 3.5},
                 {Step::SlideRelease, 4.5}});
}

void WeaponAudio::PlayMachineGunReload(float v) {
    Schedule(v, {{Step::DryFire, 0.5},
                 {Step::ClipOut, 1.5},
                 {Step::ClipIn, 3.5},
                 {Step::Chain, 5.5},
                 {Step::SlidePull, 7.5},
                 {Step::SlideRelease, 9.5}});
}

void WeaponAudio::PlayShotgunReload(float v) {
    Schedule(v, {{Step::DryFire, 0.5}, {Step::ClipOut, 1.0}, {Step::ClipIn, 2.0}, {Step::SlideRelease, 3.0}});
}

void WeaponAudio::PlayRPGReload(float v) { Schedule(v, {{Step::SlideRelease, 0.5}}); }

void WeaponAudio::StopPistolReload() {
    // Has to name every step the pistol reload queues; one left out would still sound after the
    // reload was broken off.
    Cancel({Step::DryFire, Step::ClipOut, Step::ClipIn, Step::SlidePull, Step::SlideRelease});
}

void WeaponAudio::StopMachineGunReload() {
    Cancel({Step::DryFire, Step::ClipOut, Step::ClipIn, Step::Chain, Step::SlidePull, Step::SlideRelease});
}

void WeaponAudio::StopShotgunReload() { Cancel({Step::DryFire, Step::ClipOut, Step::ClipIn, Step::SlideRelease}); }

void WeaponAudio::StopRPGReload() { Cancel({Step::SlideRelease}); }

void WeaponAudio::Play(const AudioClip& clip) {
    AudioManager::PlayAudioClip_OneShotAsChild(clip, transform(), 1.0f, volume);
}

void WeaponAudio::PlayDryFire() { Play(dryFire); }
void WeaponAudio::PlayClipOut() { Play(clipOut); }
void WeaponAudio::PlayClipIn() { Play(clipIn); }
void WeaponAudio::PlaySlidePull() { Play(slidePull); }
void WeaponAudio::PlaySlideRelease() { Play(slideRelease); }
void WeaponAudio::PlayChain() { Play(chain); }

// Uses a fixed volume of 0.8 instead of the reload's, so a reload scheduled at zero does not mute
// the shot.
void WeaponAudio::PlayFire() { AudioManager::PlayAudioClip_OneShotAsChild(fire, transform(), 30.0f, 0.8f); }

}  // namespace brim
