/*
 * Wraps one OpenAL device and context and plays clips through sources that callers address by
 * OpenAL's own source numbers. Both ways of opening end in Adopt, which takes over the device.
 * Start binds a clip to a source through Attach, which uploads the samples once per clip id and
 * counts the sources using them; Detach undoes this and frees the buffer with its last user.
 * OpenAL calls act on the current context, so methods that touch sources or the listener go
 * through MakeCurrent first.
 */
#include "engine/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
// The browser's OpenAL (on Web Audio) has no extensions: no loopback capture there.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define BRIM_AL_LOOPBACK 1
#endif

namespace brim {

namespace {
ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }
}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenSpeakers() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    return Adopt(device, nullptr);
}

// Owns the device from the moment of the call: a failed context closes it here, so callers must
// not close it again.
std::unique_ptr<OpenAlOutput> OpenAlOutput::Adopt(void* device, const int* attributes) {
    ALCcontext* context = alcCreateContext(Dev(device), attributes);
    if (!context) {
        alcCloseDevice(Dev(device));
        return nullptr;
    }
    std::unique_ptr<OpenAlOutput> out(new OpenAlOutput());
    out->device_ = device;
    out->context_ = context;
    out->MakeCurrent();
    // Distance is applied by the device itself; OpenAL keeps only the panning.
    alDistanceModel(AL_NONE);
    return out;
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenLoopback(int sampleRate) {
#ifndef BRIM_AL_LOOPBACK
    (void)sampleRate;
    return nullptr;
#else
    // Loopback is an optional extension, so its functions are looked up by name at run time, and a
    // missing one means no loopback output.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) return nullptr;
    ALCdevice* device = open(nullptr);
    if (!device) return nullptr;
    if (!supported(device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        alcCloseDevice(device);
        return nullptr;
    }
    // Key and value pairs, ended by 0. They must match the format just checked, since Render later
    // writes 16-bit stereo.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                            ALC_FREQUENCY, sampleRate, 0};
    std::unique_ptr<OpenAlOutput> out = Adopt(device, attrs);
    // Set only here, so Render does nothing on a speaker output.
    if (out) out->render_ = reinterpret_cast<void*>(render);
    return out;
#endif
}

OpenAlOutput::~OpenAlOutput() {
    // Order matters: OpenAL refuses to delete a buffer still bound to a source, so sources go
    // first. Likewise the context is made non-current before it is destroyed, and destroyed before
    // its device closes.
    if (MakeCurrent()) {
        for (auto& [source, clip] : attached_) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
            alDeleteSources(1, &source);
        }
        for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(context_));
    alcCloseDevice(Dev(device_));
}

bool OpenAlOutput::MakeCurrent() {
    if (alcGetCurrentContext() == Ctx(context_)) return true;
    return alcMakeContextCurrent(Ctx(context_)) == ALC_TRUE;
}

unsigned OpenAlOutput::CreateSource() {
    if (!MakeCurrent()) return 0;
    // Clears any error left by an earlier call, so the check below sees only the result of
    // alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Clip id 0 stands for a source with nothing attached.
    attached_[source] = 0;
    return source;
}

void OpenAlOutput::DeleteSource(unsigned source) {
    if (!MakeCurrent() || !attached_.count(source)) return;
    alSourceStop(source);
    Detach(source);
    attached_.erase(source);
    alDeleteSources(1, &source);
}

void OpenAlOutput::Attach(unsigned source, const AudioClip& clip) {
    // Replaying the same clip keeps its buffer, with no new upload and no change to the count.
    if (attached_[source] == clip.id()) return;
    Detach(source);
    if (clip.empty()) return;
    Buffer& b = buffers_[clip.id()];
    // A fresh map entry has id 0, which means the samples still have to be uploaded. OpenAL copies
    // them, so the clip's memory is not needed afterwards.
    if (b.id == 0) {
        alGenBuffers(1, &b.id);
        const auto samples = clip.samples();
        alBufferData(b.id, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size_bytes()), clip.sampleRate());
    }
    ++b.users;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(b.id));
    attached_[source] = clip.id();
}

void OpenAlOutput::Detach(unsigned source) {
    auto it = attached_.find(source);
    if (it == attached_.end() || it->second == 0) return;
    alSourcei(source, AL_BUFFER, 0);
    auto b = buffers_.find(it->second);
    // With two sources on one clip, the first Detach takes users from 2 to 1 and keeps the buffer;
    // the second reaches 0 and deletes it.
    if (b != buffers_.end() && --b->second.users <= 0) {
        alDeleteBuffers(1, &b->second.id);
        buffers_.erase(b);
    }
    it->second = 0;
}

void OpenAlOutput::Start(unsigned source, const AudioClip& clip) {
    if (!MakeCurrent()) return;
    // Stopping comes first because OpenAL does not allow the buffer of a playing source to be
    // changed. It also makes a replay begin at the start of the clip.
    alSourceStop(source);
    Attach(source, clip);
    if (!clip.empty()) alSourcePlay(source);
}

void OpenAlOutput::Stop(unsigned source) {
    if (MakeCurrent()) alSourceStop(source);
}

bool OpenAlOutput::IsPlaying(unsigned source) {
    if (!MakeCurrent()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlOutput::Set(unsigned source, bool loop, float gain, float pitch, bool spatial, const Vector3& position) {
    if (!MakeCurrent()) return;
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, gain);
    // OpenAL Soft accepts pitches up to 10 (and rejects 0 and below).
    alSourcef(source, AL_PITCH, pitch < 0.01f ? 0.01f : (pitch > 10.0f ? 10.0f : pitch));
    // A non-spatial source is placed relative to the listener at offset zero, so it stays centred
    // wherever the listener moves.
    alSourcei(source, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    // Our frame is left-handed, OpenAL's right-handed: mirror z once here.
    if (spatial) alSource3f(source, AL_POSITION, position.x, position.y, -position.z);
    else alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
}

void OpenAlOutput::SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) {
    if (!MakeCurrent()) return;
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    // OpenAL takes the forward vector followed by the up vector, with z mirrored as for positions:
    // facing (0, 0, 1) becomes (0, 0, -1).
    const ALfloat orientation[] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlOutput::Render(std::int16_t* out, int frames) {
    // `out` must hold two values per frame, so 480 frames write 960.
    if (!render_ || frames <= 0) return;
#ifdef BRIM_AL_LOOPBACK
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_)(Dev(device_), out, frames);
#endif
}

}  // namespace brim
