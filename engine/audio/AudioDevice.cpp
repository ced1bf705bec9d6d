/*
 * Keeps a table of voices and plays them through OpenAL when an output is open, or by clock alone
 * when none is. Play, Configure and Stop change a voice; Advance, run at the end of each frame of
 * the attached scene, moves the clocks and pushes gain and settings to the sources. When
 * capturing, it then renders the same stretch of time into a buffer that is written out as a WAV
 * on request or on destruction.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/OpenAlOutput.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace brim {

AudioDevice::AudioDevice(Output requested, std::string capturePath) : capturePath_(std::move(capturePath)) {
    if (requested == Output::Speakers) {
        al_ = OpenAlOutput::OpenSpeakers();
        // No sound card is normal on servers and CI: play on silently.
        output_ = al_ ? Output::Speakers : Output::Null;
    } else if (requested == Output::Capture) {
        al_ = OpenAlOutput::OpenLoopback(kCaptureRate);
        if (al_) output_ = Output::Capture;
        else Log::Warning("AudioDevice: OpenAL Soft offers no loopback device; nothing will be captured");
    }
}

AudioDevice::~AudioDevice() {
    // The output stays Null when the loopback device fails to open, so a failed capture writes no
    // file.
    if (output_ == Output::Capture && !capturePath_.empty()) WriteCapture();
    if (al_)
        for (Voice& v : voices_)
            if (v.used && v.source) al_->DeleteSource(v.source);
}

void AudioDevice::Attach(Scene& scene) {
    Detach();
    scene_ = &scene;
    scene.AddSystem(*this);
    scene.Provide<AudioDevice>(this);
}

void AudioDevice::Detach() {
    if (!scene_) return;
    scene_->RemoveSystem(*this);
    // Withdraws the service only if it is still this device, so another one provided since then
    // stays in place.
    if (scene_->Get<AudioDevice>() == this) scene_->Provide<AudioDevice>(nullptr);
    scene_ = nullptr;
}

// Ids are index + 1, leaving 0 for no voice. The pointer is good only until CreateVoice grows the
// vector.
AudioDevice::Voice* AudioDevice::Find(VoiceId voice) {
    if (voice == 0 || voice > voices_.size() || !voices_[voice - 1].used) return nullptr;
    return &voices_[voice - 1];
}

const AudioDevice::Voice* AudioDevice::Find(VoiceId voice) const {
    return const_cast<AudioDevice*>(this)->Find(voice);
}

AudioDevice::VoiceId AudioDevice::CreateVoice() {
    VoiceId id;
    if (!free_.empty()) {
        // Freed ids are reused, so an id kept after DestroyVoice may later name someone else's
        // voice.
        id = free_.back();
        free_.pop_back();
    } else {
        voices_.emplace_back();
        id = static_cast<VoiceId>(voices_.size());
    }
    Voice& v = voices_[id - 1];
    v = Voice{};
    v.used = true;
    // Out of OpenAL sources the voice still keeps time, only unheard.
    if (al_) v.source = al_->CreateSource();
    ++voiceCount_;
    return id;
}

void AudioDevice::DestroyVoice(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    if (al_ && v->source) al_->DeleteSource(v->source);
    *v = Voice{};
    free_.push_back(voice);
    --voiceCount_;
}

void AudioDevice::Play(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings) {
    Voice* v = Find(voice);
    if (!v) return;
    v->clip = clip;
    v->settings = settings;
    v->position = 0.0;
    v->playing = !clip.empty();
    // Gain, pitch and looping reach the source before it starts, so its first samples are not
    // mixed with old settings.
    Push(*v);
    if (al_ && v->source) al_->Start(v->source, clip);
}

void AudioDevice::Configure(VoiceId voice, const VoiceSettings& settings) {
    // Only stored here; the source and MixedGain see the change at the next Advance or Play.
    if (Voice* v = Find(voice)) v->settings = settings;
}

void AudioDevice::Stop(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    v->playing = false;
    if (al_ && v->source) al_->Stop(v->source);
}

bool AudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) return false;
    // With a source, OpenAL decides; the voice's own clock answers only without one.
    if (al_ && v->source) return al_->IsPlaying(v->source);
    return v->playing;
}

float AudioDevice::MixedGain(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->gain : 0.0f;
}

bool AudioDevice::ClaimListener(const void* owner) {
    if (listener_ && listener_ != owner) return false;
    listener_ = owner;
    return true;
}

void AudioDevice::ReleaseListener(const void* owner) {
    if (listener_ == owner) listener_ = nullptr;
}

void AudioDevice::MoveListener(const void* owner, const Vector3& position, const Vector3& forward, const Vector3& up) {
    if (owner != listener_) return;
    listenerPosition_ = position;
    if (al_) al_->SetListener(position, forward, up);
}

float AudioDevice::Attenuation(float minDistance, float distance) {
    const float fadeStart = kHearingRange * 0.8f;
    // Written as a negated comparison so that a NaN distance also gives silence.
    if (!(distance < kHearingRange)) return 0.0f;
    const float near = std::max(minDistance, 1e-3f);
    float g = distance <= near ? 1.0f : near / distance;
    // The fade starts at 400. With a minimum of 10 and a distance of 450, 10 / 450 is halved by
    // (500 - 450) / 100, giving about 0.011.
    if (distance > fadeStart) g *= (kHearingRange - distance) / (kHearingRange - fadeStart);
    return g;
}

void AudioDevice::Push(Voice& v) {
    const VoiceSettings& s = v.settings;
    const float volume = std::clamp(s.volume, 0.0f, 1.0f);
    v.gain = s.spatial ? volume * Attenuation(s.minDistance, Vector3::Distance(s.position, listenerPosition_)) : volume;
    if (al_ && v.source) al_->Set(v.source, s.loop, v.gain, s.pitch, s.spatial, s.position);
}

void AudioDevice::Advance(double seconds) {
    // Negative and NaN times count as zero, but gains are still refreshed below.
    if (!(seconds > 0.0)) seconds = 0.0;
    for (Voice& v : voices_) {
        if (!v.used) continue;
        if (v.playing) {
            v.position += seconds * std::max(v.settings.pitch, 0.0f);
            const double length = v.clip.length();
            // A looping 2 s clip at 2.5 s wraps to 0.5 s. A clip of zero length skips the wrap and
            // stops.
            if (v.settings.loop && length > 0.0) v.position = std::fmod(v.position, length);
            else if (v.position >= length) v.playing = false;
        }
        // Idle voices are pushed too, so their gain follows the listener. This precedes the
        // capture, which therefore mixes with the new gains.
        Push(v);
    }
    if (output_ != Output::Capture) return;
    const double exact = seconds * kCaptureRate + captureCarry_;
    const auto frames = static_cast<std::size_t>(exact);
    // Carries the fraction of a frame over, so rounding does not pile up. At 1/64 s a step is
    // 689.0625 frames: 689 are rendered, and the sixteenth step makes up the missing one with 690.
    captureCarry_ = exact - static_cast<double>(frames);
    if (frames == 0) return;
    const std::size_t at = captured_.size();
    captured_.resize(at + frames * kCaptureChannels);
    // Capture is set only when the loopback device opened, so al_ is not null here.
    al_->Render(captured_.data() + at, static_cast<int>(frames));
}

void AudioDevice::EndOfFrame() {
    // Sound runs on real time, as on a phone: pauses and slow motion do not stretch it.
    if (scene_) Advance(scene_->time().unscaledDeltaTime);
}

bool AudioDevice::WriteCapture() const {
    if (capturePath_.empty()) return false;
    if (!WavFile::Write(capturePath_, captured_, kCaptureChannels, kCaptureRate)) {
        Log::Warning("AudioDevice: cannot write the captured mix to '" + capturePath_ + "'");
        return false;
    }
    return true;
}

}  // namespace brim
