#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace brim {

// A volume fader for the sound source on its own object (the turbo loop uses one).
// Fades move the volume by the frame time, one step a frame.
class AudioController : public Behaviour<AudioController> {
public:
    Ref<AudioSource> myAudioSource;
    bool isVolumeUping = false;
    bool isVolumeDowning = false;

    void Awake() override;
    void Start() override;

    void VolumeUpToMax(float maxVolume);
    void VolumeDownToMin(float minVolume, bool finishedToDestroy);

private:
    AudioSource* Source();
    Routine VolumeUp(float maxVolume);
    Routine VolumeDown(float minVolume, bool finishedToDestroy);
};

}  // namespace brim
