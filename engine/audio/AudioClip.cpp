/*
 * Turns sound files or raw samples into immutable, shared PCM data. Load and FromSamples check
 * their input and then go through Make, which builds the data block and gives it an id. Failures
 * never throw by design of these paths: they log a warning and hand back a clip with no samples,
 * whose accessors report zero frames and zero length.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

// The library is built into libstb; only the declarations are wanted here.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace brim {

namespace {
// Starts at 1 because id() reports 0 for an empty clip. The atomic increment keeps ids distinct
// even when clips are made on several threads.
std::atomic<std::uint64_t> nextClipId{1};

AudioClip Warn(const std::string& path, const std::string& why, AudioClip empty) {
    Log::Warning("AudioClip: cannot load '" + path + "': " + why + "; it will be silent");
    return empty;
}
}  // namespace

// Checks nothing, so callers must pass a valid layout or no samples at all. The data becomes const
// once the handle holds it, which is why copies can share it.
AudioClip AudioClip::Make(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate) {
    auto d = std::make_shared<Data>();
    d->name = std::move(name);
    d->samples = std::move(samples);
    d->channels = channels;
    d->sampleRate = sampleRate;
    d->id = nextClipId.fetch_add(1);
    AudioClip c;
    c.data_ = std::move(d);
    return c;
}

AudioClip AudioClip::FromSamples(std::string name, std::vector<std::int16_t> interleaved, int channels,
                                 int sampleRate) {
    if (channels < 1 || channels > 2 || sampleRate <= 0) {
        Log::Warning("AudioClip: '" + name + "' needs 1 or 2 channels and a positive rate; it will be silent");
        return Make(std::move(name), {}, 0, 0);
    }
    // Drops a trailing partial frame: 7 stereo samples become 7 / 2 * 2 = 6.
    interleaved.resize(interleaved.size() / channels * channels);
    return Make(std::move(name), std::move(interleaved), channels, sampleRate);
}

AudioClip AudioClip::Load(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    // Built up front with a copy of the name, since the successful paths move the name away.
    AudioClip empty = Make(name, {}, 0, 0);
    std::ifstream in(path, std::ios::binary);
    if (!in) return Warn(path, "no such file", empty);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // Ogg data starts with these four bytes; anything else is tried as WAV, whatever the file
    // extension says.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        int channels = 0, rate = 0;
        short* out = nullptr;
        const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &out);
        if (frames <= 0 || !out) {
            std::free(out);
            return Warn(path, "not a readable Ogg Vorbis stream", empty);
        }
        // The decoder counts frames per channel, so the buffer holds frames times channels values.
        std::vector<std::int16_t> samples(out, out + static_cast<std::size_t>(frames) * channels);
        // The decoder allocates with malloc. Freeing before the channel check means the rejection
        // below leaks nothing.
        std::free(out);
        if (channels > 2) return Warn(path, "more than two channels", empty);
        return Make(std::move(name), std::move(samples), channels, rate);
    }
    std::string error;
    auto pcm = WavFile::Parse(bytes, &error);
    if (!pcm) return Warn(path, error, empty);
    if (pcm->samples.empty()) return Warn(path, "no samples", empty);
    return Make(std::move(name), std::move(pcm->samples), pcm->channels, pcm->sampleRate);
}

const std::string& AudioClip::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

// The empty check also prevents a division by zero, as silent clips are made with 0 channels.
std::size_t AudioClip::frames() const { return empty() ? 0 : data_->samples.size() / data_->channels; }

float AudioClip::length() const {
    return empty() ? 0.0f : static_cast<float>(static_cast<double>(frames()) / data_->sampleRate);
}

std::span<const std::int16_t> AudioClip::samples() const {
    return data_ ? std::span<const std::int16_t>(data_->samples) : std::span<const std::int16_t>();
}

}  // namespace brim
