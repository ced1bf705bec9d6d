/*
 * Converts between WAVE bytes and interleaved 16-bit samples. Parse walks the chunks, remembers
 * the format chunk and returns as soon as it has converted the first data chunk, so anything after
 * that is ignored. Read loads the whole file into memory and hands it to Parse. Write builds the
 * complete file in memory, with a fixed 44-byte header, before saving it. Failures in reading give
 * an empty result and, if the caller passed a string, a reason.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace brim {

namespace {

// WAVE numbers are little-endian, so they are put together byte by byte whatever the host's order.
// The top byte is widened to unsigned first, because shifting it as an int could reach the sign
// bit.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

std::int16_t Sample(const std::uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        if (!std::isfinite(f)) f = 0.0f;
        return static_cast<std::int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    }
    switch (bits) {
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        case 8: return static_cast<std::int16_t>((int(p[0]) - 128) << 8);
        case 16: return static_cast<std::int16_t>(U16(p));
        // Wider integers keep their top 16 bits: a 24-bit sample drops its lowest byte, a 32-bit
        // one its lowest two.
        case 24: return static_cast<std::int16_t>(U16(p + 1));
        default: return static_cast<std::int16_t>(U16(p + 2));
    }
}

}  // namespace

std::optional<WavFile::Pcm> WavFile::Parse(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        Fail(error, "not a RIFF/WAVE file");
        return std::nullopt;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    std::size_t pos = 12;
    // Each chunk is a 4-byte tag, a 4-byte size and a body. Fewer than 8 bytes left cannot hold
    // another header, which ends the walk.
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        const std::size_t size = U32(chunk + 4);
        const std::size_t body = pos + 8;
        // A truncated last chunk still gives what it holds.
        const std::size_t avail = std::min(size, bytes.size() - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (avail < 16) break;
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = static_cast<int>(U32(chunk + 12));
            bits = U16(chunk + 22);
            // The extensible form keeps the real format code at the start of its sub-format field,
            // 24 bytes into the body, hence the need for 26 bytes.
            if (format == 0xFFFE && avail >= 26) format = U16(chunk + 8 + 24);  // extensible: sub-format
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                Fail(error, "data before the format chunk");
                return std::nullopt;
            }
            const bool isFloat = format == 3;
            if (!((format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) || (isFloat && bits == 32))) {
                Fail(error, "unsupported sample format");
                return std::nullopt;
            }
            if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000) {
                Fail(error, "unsupported channel count or sample rate");
                return std::nullopt;
            }
            // The checks above guarantee that neither the step nor the channel count is zero in
            // these divisions.
            const std::size_t step = static_cast<std::size_t>(bits / 8);
            // Rounds down to whole frames. With 10 bytes of 16-bit stereo, 10 / 2 gives 5 samples,
            // and 5 / 2 * 2 keeps 4.
            const std::size_t count = avail / step / channels * channels;
            Pcm pcm;
            pcm.channels = channels;
            pcm.sampleRate = rate;
            pcm.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) pcm.samples[i] = Sample(bytes.data() + body + i * step, bits, isFloat);
            return pcm;
        }
        // Bodies of odd length are followed by a padding byte: a size of 5 moves on by 6.
        pos = body + size + (size & 1);
    }
    Fail(error, haveFormat ? "no data chunk" : "no format chunk");
    return std::nullopt;
}

std::optional<WavFile::Pcm> WavFile::Read(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot open the file");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(bytes, error);
}

bool WavFile::Write(const std::string& path, std::span<const std::int16_t> samples, int channels, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own tag and size field, so it is 44 - 8 = 36 plus the data: 4
    // samples take 8 bytes and give 44.
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
    Put32(out, static_cast<std::uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A file that could not be opened also gives false here, as writing to a failed stream does
    // nothing.
    return static_cast<bool>(f);
}

}  // namespace brim
