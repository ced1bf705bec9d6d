#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "game/audio/AudioManager.h"
#include "tests/audio/AudioTestKit.h"

namespace brim {
namespace {

using audiotest::AudioScene;
using audiotest::Tone;
namespace fs = std::filesystem;

fs::path CapturePath(const std::string& name) {
    return fs::temp_directory_path() / ("brimhaul-capture-" + std::to_string(::getpid()) + "-" + name + ".wav");
}

// Sample range of [from, to) seconds, both channels.
double Rms(const WavFile::Pcm& pcm, double from, double to) {
    const auto a = static_cast<std::size_t>(from * pcm.sampleRate) * pcm.channels;
    const auto b = std::min(static_cast<std::size_t>(to * pcm.sampleRate) * pcm.channels, pcm.samples.size());
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) sum += double(pcm.samples[i]) * pcm.samples[i];
    return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
}

// Upward zero crossings of the left channel per second in [from, to).
double Frequency(const WavFile::Pcm& pcm, double from, double to) {
    int crossings = 0;
    const auto a = static_cast<std::size_t>(from * pcm.sampleRate);
    const auto b = static_cast<std::size_t>(to * pcm.sampleRate);
    for (std::size_t i = a + 1; i < b; ++i)
        crossings += pcm.samples[(i - 1) * pcm.channels] < 0 && pcm.samples[i * pcm.channels] >= 0;
    return crossings / (to - from);
}

// Plays a 0.25 s, 440 Hz beep from `at` seconds at `distance` metres (minimum distance 5)
// and captures 1.25 s of the mix.
WavFile::Pcm CaptureBeep(const std::string& name, float distance) {
    const auto path = CapturePath(name);
    {
        AudioScene a(AudioDevice::Output::Capture, path.string());
        EXPECT_EQ(a.device.output(), AudioDevice::Output::Capture);
        a.scene.CreateObject("camera").AddComponent<AudioListener>();
        a.Frames(7);  // 0.5 s of silence including the kit's first frame
        AudioManager::PlayAudioClip_OneShot(a.scene, Tone("beep", 0.25, 440.0, 22050), {distance, 0, 0}, 5.0f, 1.0f);
        a.Frames(12);
    }
    auto pcm = WavFile::Read(path.string());
    fs::remove(path);
    EXPECT_TRUE(pcm);
    return pcm ? *pcm : WavFile::Pcm{};
}

TEST(CaptureTest, APlayedSoundIsInTheWrittenMixWhenAndOnlyWhenItPlays) {
    const WavFile::Pcm pcm = CaptureBeep("near", 0.0f);
    ASSERT_EQ(pcm.channels, 2);
    ASSERT_EQ(pcm.sampleRate, AudioDevice::kCaptureRate);
    // The mix follows the scene's frames exactly: 20 frames of 1/16 s.
    EXPECT_EQ(pcm.samples.size(), std::size_t(20 * AudioDevice::kCaptureRate / 16 * 2));

    EXPECT_LT(Rms(pcm, 0.0, 0.49), 1.0);
    const double loud = Rms(pcm, 0.52, 0.73);
    EXPECT_GT(loud, 3000.0);
    EXPECT_NEAR(Frequency(pcm, 0.52, 0.73), 440.0, 15.0);
    EXPECT_LT(Rms(pcm, 0.78, 1.25), 1.0);
}

TEST(CaptureTest, AFarSoundIsQuieterByTheRolloff) {
    const double near = Rms(CaptureBeep("at5", 5.0f), 0.52, 0.73);
    const double far = Rms(CaptureBeep("at20", 20.0f), 0.52, 0.73);
    ASSERT_GT(near, 1000.0);
    EXPECT_NEAR(far / near, 0.25, 0.03);
}

}  // namespace
}  // namespace brim
