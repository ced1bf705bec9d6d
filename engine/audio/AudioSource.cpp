/*
 * Keeps at most one device voice per source and drives it from the component's public fields. Play
 * creates the voice on first use, LateUpdate sends the current settings to it, Stop and OnDisable
 * leave it in place for the next Play, and OnDestroy gives it back. Without an AudioDevice in the
 * scene these calls do nothing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace brim {

// voice_ is left out of the list, so the copy starts at 0 and does not share the original's voice.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour<AudioSource>(other),
      clip(other.clip),
      loop(other.loop),
      volume(other.volume),
      pitch(other.pitch),
      minDistance(other.minDistance),
      spatial(other.spatial),
      playOnAwake(other.playOnAwake) {}

AudioDevice* AudioSource::Device() const { return scene().Get<AudioDevice>(); }

AudioDevice::VoiceSettings AudioSource::Settings() const {
    AudioDevice::VoiceSettings s;
    s.loop = loop;
    s.volume = volume;
    s.pitch = pitch;
    s.minDistance = minDistance;
    s.spatial = spatial;
    s.position = transform().position();
    return s;
}

void AudioSource::Play() {
    if (!enabled() || !gameObject().activeInHierarchy()) return;
    AudioDevice* device = Device();
    if (!device) return;
    // 0 means no voice yet.
    if (voice_ == 0) voice_ = device->CreateVoice();
    device->Play(voice_, clip, Settings());
}

void AudioSource::Stop() {
    if (AudioDevice* device = Device(); device && voice_) device->Stop(voice_);
}

bool AudioSource::isPlaying() const {
    AudioDevice* device = Device();
    return device && voice_ && device->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
    if (AudioDevice* device = Device(); device && voice_) device->Configure(voice_, Settings());
}

void AudioSource::OnDestroy() {
    if (AudioDevice* device = Device(); device && voice_) device->DestroyVoice(voice_);
    voice_ = 0;
}

}  // namespace brim
