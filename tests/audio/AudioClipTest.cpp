/*
 * Checks how sound files become 16-bit clips, and how unusable ones become an empty clip plus one
 * warning. Most inputs are WAVE bytes built in memory: the format test hands them straight to the
 * parser, while the bad-file test writes them to disk first so that the whole load path runs,
 * warning included. The round trip goes the other way, from samples to a file and back. One test
 * reads real music from the source tree. Temporary files are deleted right after loading, before
 * the clip is checked, so a failed check on it leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "tests/audio/AudioTestKit.h"
#include "tests/core/CoreTestKit.h"

namespace brim {
namespace {

namespace fs = std::filesystem;

// The process id keeps test processes that run at the same time from overwriting each other's
// files.
fs::path TempPath(const std::string& name) {
    return fs::temp_directory_path() / ("brimhaul-audio-" + std::to_string(::getpid()) + "-" + name);
}

void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Appends the low `n` bytes of `v`, lowest first, as WAVE headers store numbers: 8000 (0x1F40) in
// 4 bytes becomes 40 1F 00 00. `n` may be at most 4, since shifting a 32-bit value by 32 or more
// is undefined.
void Put(std::vector<std::uint8_t>& b, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A WAVE file by hand: `body` holds the data bytes as stored.
std::vector<std::uint8_t> Wave(int format, int channels, int rate, int bits, const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> b{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data chunk's header make 36, plus the body.
    Put(b, static_cast<std::uint32_t>(36 + body.size()), 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(b, 16, 4);
    Put(b, format, 2);
    Put(b, channels, 2);
    Put(b, rate, 4);
    // Bytes per second, then bytes per frame: 16-bit stereo at 22050 gives 88200 and 4.
    Put(b, rate * channels * bits / 8, 4);
    Put(b, channels * bits / 8, 2);
    Put(b, bits, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put(b, static_cast<std::uint32_t>(body.size()), 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Built from the path the compiler saw, so the source tree must still be there when the test runs.
fs::path SoundsDir() { return fs::path(__FILE__).parent_path() / "../../assets/sounds"; }

struct FormatCase {
    const char* name;
    int format, channels, rate, bits;
    std::vector<std::uint8_t> body;
    std::vector<std::int16_t> expected;
};

TEST(AudioClipTest, DecodesEachWaveSampleFormatTo16Bits) {
    // Float samples scale by 32767 and round: 0.5 gives 16383.5 and so 16384, while -1.0 gives
    // -32767, not -32768.
    float half = 0.5f, minusOne = -1.0f;
    std::vector<std::uint8_t> floats(8);
    std::memcpy(floats.data(), &half, 4);
    std::memcpy(floats.data() + 4, &minusOne, 4);
    // 8-bit samples are unsigned around 0x80, so 0xFF becomes 127 << 8 and 0x00 becomes -128 << 8
    // = -32768. Wider integers drop their low bytes, which come first in the body.
    const std::vector<FormatCase> cases = {
        {"8-bit unsigned", 1, 1, 8000, 8, {0x80, 0xFF, 0x00}, {0, 127 << 8, -32768}},
        {"16-bit", 1, 1, 8000, 16, {0x34, 0x12, 0x00, 0x80}, {0x1234, -32768}},
        {"16-bit stereo", 1, 2, 22050, 16, {1, 0, 2, 0, 3, 0, 4, 0}, {1, 2, 3, 4}},
        {"24-bit keeps the top 16", 1, 1, 8000, 24, {0xAA, 0x34, 0x12}, {0x1234}},
        {"32-bit keeps the top 16", 1, 1, 8000, 32, {0xAA, 0xBB, 0x34, 0x12}, {0x1234}},
        {"32-bit float", 3, 1, 8000, 32, floats, {16384, -32767}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pcm = WavFile::Parse(Wave(c.format, c.channels, c.rate, c.bits, c.body));
        ASSERT_TRUE(pcm);
        EXPECT_EQ(pcm->channels, c.channels);
        EXPECT_EQ(pcm->sampleRate, c.rate);
        EXPECT_EQ(pcm->samples, c.expected);
    }
}

TEST(AudioClipTest, WrittenWaveLoadsBackWithItsLength) {
    const auto path = TempPath("tone.wav");
    const AudioClip tone = audiotest::Tone("tone", 0.75, 440.0, 8000);
    ASSERT_TRUE(WavFile::Write(path.string(), tone.samples(), 1, 8000));
    const AudioClip clip = AudioClip::Load(path.string());
    fs::remove(path);
    ASSERT_FALSE(clip.empty());
    EXPECT_EQ(clip.name(), "brimhaul-audio-" + std::to_string(::getpid()) + "-tone");
    EXPECT_FLOAT_EQ(clip.length(), 0.75f);
    EXPECT_EQ(clip.frames(), 6000u);
    // With both end iterators given, a difference in length fails too, not just a differing
    // sample.
    EXPECT_TRUE(std::equal(clip.samples().begin(), clip.samples().end(), tone.samples().begin(), tone.samples().end()));
}

TEST(AudioClipTest, OggVorbisMusicDecodes) {
    const AudioClip clip = AudioClip::Load((SoundsDir() / "MenuBGM.ogg").string());
    ASSERT_FALSE(clip.empty());
    EXPECT_GE(clip.channels(), 1);
    EXPECT_GT(clip.sampleRate(), 0);
    EXPECT_GT(clip.length(), 1.0f);
    // Decoded audio, not silence.
    int loud = 0;
    // Each comparison adds 0 or 1, so this counts the samples beyond about 3 % of full scale.
    for (std::int16_t s : clip.samples()) loud += std::abs(s) > 1000;
    EXPECT_GT(loud, 1000);
}

struct BadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;  // empty with `missing` set: no file at all
    bool missing = false;
    // A part of the expected warning, not its whole text.
    const char* reason;
};

TEST(AudioClipTest, BadFilesGiveAWarningAndASilentClip) {
    auto header = Wave(1, 1, 8000, 16, {1, 0, 2, 0});
    // 30 bytes end inside the format chunk: 12 of RIFF header, 8 of chunk header and 10 of the
    // chunk's 16 bytes.
    auto truncated = std::vector<std::uint8_t>(header.begin(), header.begin() + 30);
    // Only the four-byte Ogg signature is right. The file is saved with a .wav ending, so a
    // warning about Ogg Vorbis shows that the content decides the decoder.
    std::vector<std::uint8_t> badOgg{'O', 'g', 'g', 'S'};
    badOgg.resize(200, 0x5A);
    const std::vector<BadCase> cases = {
        {"missing", {}, true, "no such file"},
        {"empty", {}, false, "not a RIFF/WAVE file"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, false, "not a RIFF/WAVE file"},
        {"truncated header", truncated, false, "format chunk"},
        {"compressed wave", Wave(2, 1, 8000, 4, {1, 2, 3, 4}), false, "unsupported sample format"},
        {"six channels", Wave(1, 6, 8000, 16, std::vector<std::uint8_t>(24)), false, "channel count"},
        {"no samples", Wave(1, 1, 8000, 16, {}), false, "no samples"},
        {"broken ogg", badOgg, false, "Ogg Vorbis"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's index makes the name unique. `c` has to stay a reference into `cases` for
        // this subtraction to work.
        const auto path = TempPath(std::string("bad-") + std::to_string(&c - cases.data()) + ".wav");
        if (!c.missing) WriteBytes(path, c.bytes);
        testkit::WarningCatcher warnings;
        const AudioClip clip = AudioClip::Load(path.string());
        // For the missing case there is nothing to delete; remove then returns false and does not
        // throw.
        fs::remove(path);
        EXPECT_TRUE(clip.empty());
        EXPECT_EQ(clip.length(), 0.0f);
        EXPECT_EQ(clip.id(), 0u);
        ASSERT_EQ(warnings.lines.size(), 1u);
        EXPECT_NE(warnings.lines[0].find(path.string()), std::string::npos) << warnings.lines[0];
        EXPECT_NE(warnings.lines[0].find(c.reason), std::string::npos) << warnings.lines[0];
    }
}

TEST(AudioClipTest, ASilentClipPlaysNothingAndIsNotPlaying) {
    testkit::WarningCatcher warnings;
    audiotest::AudioScene a;
    auto& source = a.scene.CreateObject("speaker").AddComponent<AudioSource>();
    source.clip = AudioClip::Load("/nonexistent/engine_start.wav");
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    a.Frames(3);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace brim
