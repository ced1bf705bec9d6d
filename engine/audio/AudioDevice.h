#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace brim {

class OpenAlOutput;

// The scene's sound service. Sources play through voices here; the device turns distance
// into gain, keeps every voice's playback clock and, with OpenAL Soft, mixes for real.
// Without a sound card (or in headless runs) it is a null output: nothing is heard, but
// playing, stopping and clip lengths behave exactly as they would on a phone.
// Let it outlive the scenes it is attached to: components release voices as they go.
class AudioDevice final : public SceneSystem {
public:
    enum class Output {
        Speakers,  // the default OpenAL device; the null output when none opens
        Null,      // no OpenAL at all
        // OpenAL's mixer rendered through its loopback device in step with the scene's
        // frames, kept and written as a WAV. Headless frames outrun real time, so the
        // wave-writer driver (which mixes on its own real-time clock) would not line up;
        // for paced runs it still records Speakers: ALSOFT_CONF with drivers=wave.
        Capture,
    };
    static constexpr int kCaptureRate = 44100;
    static constexpr int kCaptureChannels = 2;
    // Beyond this distance from the listener nothing is heard.
    static constexpr float kHearingRange = 500.0f;

    explicit AudioDevice(Output requested = Output::Speakers, std::string capturePath = {});
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Offers the device to the scene's components and follows its frames.
    void Attach(Scene& scene);
    void Detach();
    // What is really in use (Speakers falls back to Null).
    Output output() const { return output_; }

    struct VoiceSettings {
        bool loop = false;
        float volume = 1.0f;
        float pitch = 1.0f;
        float minDistance = 1.0f;
        bool spatial = true;
        Vector3 position;
    };
    using VoiceId = std::uint32_t;
    VoiceId CreateVoice();
    void DestroyVoice(VoiceId voice);
    // From the clip's beginning.
    void Play(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings);
    void Configure(VoiceId voice, const VoiceSettings& settings);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;
    // The gain the voice was last mixed with: volume times distance attenuation.
    float MixedGain(VoiceId voice) const;
    std::size_t voiceCount() const { return voiceCount_; }

    // One listener at a time; another one is refused until the first lets go.
    bool ClaimListener(const void* owner);
    void ReleaseListener(const void* owner);
    void MoveListener(const void* owner, const Vector3& position, const Vector3& forward, const Vector3& up);
    const Vector3& listenerPosition() const { return listenerPosition_; }

    // Full volume up to `minDistance`, then falling as minDistance/distance (what the ear
    // expects of a point source), faded out over the last fifth of the hearing range.
    static float Attenuation(float minDistance, float distance);

    // Runs `seconds` of real time: voice clocks, gains and, when capturing, the mix.
    void Advance(double seconds);
    void EndOfFrame() override;

    // The captured mix so far (interleaved stereo at kCaptureRate); empty unless capturing.
    std::span<const std::int16_t> captured() const { return captured_; }
    // Writes the mix so far to the capture path; the destructor does it too.
    bool WriteCapture() const;

private:
    struct Voice {
        bool used = false;
        AudioClip clip;
        VoiceSettings settings;
        bool playing = false;  // by our clock
        double position = 0.0;
        unsigned source = 0;  // OpenAL source, 0 without one
        float gain = 0.0f;
    };
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    void Push(Voice& v);

    Output output_ = Output::Null;
    std::unique_ptr<OpenAlOutput> al_;
    Scene* scene_ = nullptr;
    std::vector<Voice> voices_;
    std::vector<VoiceId> free_;
    std::size_t voiceCount_ = 0;
    const void* listener_ = nullptr;
    Vector3 listenerPosition_;
    std::string capturePath_;
    std::vector<std::int16_t> captured_;
    double captureCarry_ = 0.0;
};

}  // namespace brim
