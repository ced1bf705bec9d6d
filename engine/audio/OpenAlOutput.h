#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace brim {

// The OpenAL Soft side of the audio device: a device and context (a sound card, or a
// loopback device we render ourselves), clip buffers and one OpenAL source per voice.
// Gains arrive already attenuated; OpenAL only pans.
class OpenAlOutput {
public:
    // Null when no output device opens (no sound card).
    static std::unique_ptr<OpenAlOutput> OpenSpeakers();
    // Renders only when asked, in 16-bit stereo at `sampleRate`; null when unsupported.
    static std::unique_ptr<OpenAlOutput> OpenLoopback(int sampleRate);
    ~OpenAlOutput();
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    // 0 when the device has no source left.
    unsigned CreateSource();
    void DeleteSource(unsigned source);
    void Start(unsigned source, const AudioClip& clip);
    void Stop(unsigned source);
    bool IsPlaying(unsigned source);
    // `spatial` sources sit at `position`; others play beside the listener.
    void Set(unsigned source, bool loop, float gain, float pitch, bool spatial, const Vector3& position);
    void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up);
    // Loopback only: mixes `frames` stereo frames into `out`.
    void Render(std::int16_t* out, int frames);

private:
    OpenAlOutput() = default;
    bool MakeCurrent();
    // Clip buffers are shared by the sources that play them and freed with the last one.
    // Makes an output of an opened device: a context on it (closing the device when that fails).
    static std::unique_ptr<OpenAlOutput> Adopt(void* device, const int* attributes);
    void Attach(unsigned source, const AudioClip& clip);
    void Detach(unsigned source);

    struct Buffer {
        unsigned id = 0;
        int users = 0;
    };
    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    void* render_ = nullptr;   // alcRenderSamplesSOFT, loopback only
    std::unordered_map<std::uint64_t, Buffer> buffers_;
    std::unordered_map<unsigned, std::uint64_t> attached_;  // source -> clip id
};

}  // namespace brim
