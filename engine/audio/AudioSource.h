#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace brim {

// Plays a clip at its object's world position, through the scene's AudioDevice. Settings
// are read every frame, so fades may simply write `volume`. Deactivating the object stops it.
class AudioSource : public Behaviour<AudioSource> {
public:
    AudioClip clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    // Full volume within this distance, softer beyond it.
    float minDistance = 1.0f;
    // Off for music and UI sounds: no position, no distance.
    bool spatial = true;
    // Starts by itself each time the object becomes active.
    bool playOnAwake = false;

    AudioSource() = default;
    // A copy (Instantiate) gets a voice of its own.
    AudioSource(const AudioSource& other);

    // The clip from its beginning; nothing while the object is inactive or has no clip.
    void Play();
    void Stop();
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    AudioDevice* Device() const;
    AudioDevice::VoiceSettings Settings() const;

    AudioDevice::VoiceId voice_ = 0;
};

}  // namespace brim
