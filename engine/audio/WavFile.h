#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brim {

// RIFF/WAVE reading (8/16/24/32-bit integer and 32-bit float PCM, converted to 16 bits)
// and writing (16-bit PCM). Just enough for our clips and for checking captured mixes.
class WavFile {
public:
    struct Pcm {
        std::vector<std::int16_t> samples;  // interleaved
        int channels = 0;
        int sampleRate = 0;
    };

    // Nothing when the bytes are not a WAVE file we understand; `error` says why.
    static std::optional<Pcm> Parse(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    static std::optional<Pcm> Read(const std::string& path, std::string* error = nullptr);
    static bool Write(const std::string& path, std::span<const std::int16_t> samples, int channels, int sampleRate);
};

}  // namespace brim
