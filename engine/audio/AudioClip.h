#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace brim {

// Decoded sound: 16-bit interleaved PCM, mono or stereo. A cheap shared handle, so
// components and templates copy it freely. An empty clip plays nothing and lasts 0 s.
class AudioClip {
public:
    AudioClip() = default;

    // WAV or Ogg Vorbis, told apart by their contents. A missing or unreadable file logs a
    // warning and gives an empty clip that still carries the file's name.
    static AudioClip Load(const std::string& path);
    static AudioClip FromSamples(std::string name, std::vector<std::int16_t> interleaved, int channels,
                                 int sampleRate);

    bool empty() const { return !data_ || data_->samples.empty(); }
    explicit operator bool() const { return !empty(); }
    const std::string& name() const;
    // Seconds at pitch 1.
    float length() const;
    int channels() const { return data_ ? data_->channels : 0; }
    int sampleRate() const { return data_ ? data_->sampleRate : 0; }
    std::size_t frames() const;
    std::span<const std::int16_t> samples() const;
    // Identifies the decoded data (shared by copies); 0 for an empty clip.
    std::uint64_t id() const { return empty() ? 0 : data_->id; }
    bool operator==(const AudioClip& o) const { return data_ == o.data_; }

private:
    struct Data {
        std::string name;
        std::vector<std::int16_t> samples;
        int channels = 0;
        int sampleRate = 0;
        std::uint64_t id = 0;
    };
    static AudioClip Make(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate);

    std::shared_ptr<const Data> data_;
};

}  // namespace brim
