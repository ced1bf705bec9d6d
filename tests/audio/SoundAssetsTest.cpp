#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "tests/core/CoreTestKit.h"

namespace brim {
namespace {

namespace fs = std::filesystem;

const fs::path& SoundsDir() {
    static const fs::path dir = fs::path(__FILE__).parent_path() / "../../assets/sounds";
    return dir;
}

nlohmann::json Manifest() {
    std::ifstream in(SoundsDir() / "manifest.json");
    return nlohmann::json::parse(in, nullptr, false);
}

// Decoding two minutes of music is the slow part of this file: each clip once.
const AudioClip& Decoded(const std::string& file) {
    static std::map<std::string, AudioClip> clips;
    auto it = clips.find(file);
    if (it == clips.end()) it = clips.emplace(file, AudioClip::Load((SoundsDir() / file).string())).first;
    return it->second;
}

double Db(double power) { return 10.0 * std::log10(std::max(power, 1e-12)); }

// Mean square of frames [from, to), all channels, full scale 1.
double Power(const AudioClip& clip, std::size_t from, std::size_t to) {
    const auto s = clip.samples();
    const int ch = clip.channels();
    double sum = 0.0;
    for (std::size_t i = from * ch; i < to * ch; ++i) sum += (s[i] / 32768.0) * (s[i] / 32768.0);
    return to > from ? sum / static_cast<double>((to - from) * ch) : 0.0;
}

// The two measures the generators fit to: the whole clip's RMS, or its loudest window.
double Loudness(const AudioClip& clip, const std::string& measure, double windowS, double stepS) {
    const std::size_t frames = clip.frames();
    if (measure == "rms") return Db(Power(clip, 0, frames));
    const std::size_t win = std::min<std::size_t>(frames, std::lround(windowS * clip.sampleRate()));
    const std::size_t step = std::max<long>(1, std::lround(stepS * clip.sampleRate()));
    double loudest = 0.0;
    for (std::size_t at = 0; at + win <= frames; at += step) loudest = std::max(loudest, Power(clip, at, at + win));
    return Db(loudest);
}

TEST(SoundAssetsTest, EveryClipOfTheManifestLoadsWithItsLength) {
    const auto manifest = Manifest();
    ASSERT_FALSE(manifest.is_discarded());
    ASSERT_TRUE(manifest.contains("clips"));
    for (const auto& entry : manifest["clips"]) {
        const std::string file = entry.at("file");
        SCOPED_TRACE(file);
        testkit::WarningCatcher warnings;
        const AudioClip clip = AudioClip::Load((SoundsDir() / file).string());
        EXPECT_TRUE(warnings.lines.empty());
        ASSERT_FALSE(clip.empty());
        EXPECT_EQ(clip.name(), entry.at("name").get<std::string>());
        EXPECT_NEAR(clip.length(), entry.at("seconds").get<double>(), 0.01);
        const std::string kind = entry.at("kind");
        if (kind == "music") {
            EXPECT_EQ(fs::path(file).extension(), ".ogg");
            EXPECT_EQ(clip.channels(), 2);
            // A match lasts minutes: a short loop is heard dozens of times over.
            EXPECT_GE(clip.length(), 120.0f);
        } else {
            // Mono, so the mixer can place it in the world.
            EXPECT_EQ(clip.channels(), 1);
            EXPECT_LT(clip.length(), 3.0f);
        }
    }
}

// A loop's end must run into its start like any two neighbouring samples do, or every
// repeat clicks.
TEST(SoundAssetsTest, LoopsRepeatWithoutASeam) {
    const auto manifest = Manifest();
    for (const auto& entry : manifest["clips"]) {
        if (!entry.value("loop", false)) continue;
        const std::string file = entry.at("file");
        SCOPED_TRACE(file);
        const AudioClip& clip = Decoded(file);
        ASSERT_FALSE(clip.empty());
        const auto s = clip.samples();
        const int ch = clip.channels();
        for (int c = 0; c < ch; ++c) {
            int inner = 0;
            for (std::size_t i = ch + c; i < s.size(); i += ch) inner = std::max(inner, std::abs(s[i] - s[i - ch]));
            const int seam = std::abs(s[c] - s[s.size() - ch + c]);
            EXPECT_LE(seam, inner) << "channel " << c;
        }
        // Nor may the level jump there: a loop cut on an attack, or faded at its end, thumps
        // once a repeat though every sample meets its neighbour. 10 ms is shorter than a cycle
        // of the lowest bass notes, whose phase alone moves such a window by a dB or two.
        const std::size_t tenMs = clip.sampleRate() / 100;
        const double end = Db(Power(clip, clip.frames() - tenMs, clip.frames()));
        const double start = Db(Power(clip, 0, tenMs));
        EXPECT_NEAR(end, start, 3.0);
        EXPECT_GT(start, -60.0) << "a loop that starts in silence";
    }
}

TEST(SoundAssetsTest, EveryClipMeetsItsGroupsLoudnessTarget) {
    const auto manifest = Manifest();
    ASSERT_TRUE(manifest.contains("levels"));
    const auto& levels = manifest["levels"];
    const double tolerance = levels.at("tolerance_db");
    for (const auto& entry : manifest["clips"]) {
        const std::string file = entry.at("file");
        SCOPED_TRACE(file);
        ASSERT_TRUE(entry.contains("level"));
        const auto& group = levels.at("groups").at(entry.at("level").get<std::string>());
        const double measured =
            Loudness(Decoded(file), group.at("measure"), levels.at("window_s"), levels.at("step_s"));
        EXPECT_NEAR(measured, group.at("db").get<double>(), tolerance);
    }
}

// Heard together at the volumes the game plays them, the driver's voice stays on top of every
// effect and the music sits well under it.
TEST(SoundAssetsTest, TheVoiceCarriesOverEffectsAndMusic) {
    const auto manifest = Manifest();
    const auto& levels = manifest.at("levels");
    std::map<std::string, double> inGame;
    double quietestVoice = 0.0;
    for (const auto& entry : manifest["clips"]) {
        const auto& group = levels.at("groups").at(entry.at("level").get<std::string>());
        const double at = Loudness(Decoded(entry.at("file")), "loudest_100ms", levels.at("window_s"),
                                   levels.at("step_s")) +
                          20.0 * std::log10(group.at("play_volume").get<double>());
        if (entry.at("kind") == "voice")
            quietestVoice = std::min(quietestVoice, at);
        else
            inGame[entry.at("file")] = at;
    }
    ASSERT_LT(quietestVoice, 0.0);
    for (const auto& entry : manifest["clips"]) {
        const std::string kind = entry.at("kind");
        if (kind == "voice") continue;
        const std::string file = entry.at("file");
        const double headroom = kind == "music" ? 6.0 : 0.0;
        EXPECT_LE(inGame[file], quietestVoice - headroom) << file;
    }
}

TEST(SoundAssetsTest, TheGameFindsEveryClipItNames) {
    const auto manifest = Manifest();
    std::set<std::string> names;
    std::set<std::string> voices;
    for (const auto& entry : manifest["clips"]) {
        names.insert(entry.at("name").get<std::string>());
        if (entry.at("kind") == "voice")
            voices.insert(entry.at("voice").get<std::string>() + "/" + entry.at("language").get<std::string>());
    }
    for (const char* name :
         {"MenuBGM", "GameBGM", "CarEngine", "CarEngineStart", "CarExplosion", "Fire_Pistol", "Fire_Shotgun",
          "Fire_MachineGun", "Fire_RPG", "Fire_TankGun", "Fire_Grenade", "Fire_AK47", "DryFire", "ClipOut", "ClipIn",
          "SlidePull", "SlideRelease", "Chain", "GetItem", "GetWeapon", "BeenPoison", "FellIntoWater", "Bubbling",
          "BrakeSqueal", "TurboStart", "TurboLoop", "Coin", "Tick", "Fanfare", "NewBest", "MarkerPop", "Crash",
          "GameOver", "Blast"})
        EXPECT_TRUE(names.count(name)) << name;
    for (const char* kind : {"EatSomething", "Hurt", "Kill", "Normal"})
        for (const char* lang : {"en", "zh"}) EXPECT_TRUE(voices.count(std::string(kind) + "/" + lang)) << kind << " " << lang;
}

}  // namespace
}  // namespace brim
