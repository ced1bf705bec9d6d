#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace brim {

class Collider;

// A knock when something enters its trigger volume, at most one per 0.25 s: a grenade's
// bounces.
class CrashAudioTrigger : public Behaviour<CrashAudioTrigger> {
public:
    static constexpr double LockTime = 0.25;

    AudioClip crash;
    float volume = 0.5f;
    float minDistance = 25.0f;
    bool isLock = false;

    void OnTriggerEnter(Collider& other) override;
    void Unlock();
};

}  // namespace brim
