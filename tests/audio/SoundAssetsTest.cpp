#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
        const AudioClip clip = AudioClip::Load((SoundsDir() / file).string());
        ASSERT_FALSE(clip.empty());
        const auto s = clip.samples();
        const int ch = clip.channels();
        for (int c = 0; c < ch; ++c) {
            int inner = 0;
            for (std::size_t i = ch + c; i < s.size(); i += ch) inner = std::max(inner, std::abs(s[i] - s[i - ch]));
            const int seam = std::abs(s[c] - s[s.size() - ch + c]);
            EXPECT_LE(seam, inner) << "channel " << c;
        }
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
          "GameOver"})
        EXPECT_TRUE(names.count(name)) << name;
    for (const char* kind : {"EatSomething", "Hurt", "Kill", "Normal"})
        for (const char* lang : {"en", "zh"}) EXPECT_TRUE(voices.count(std::string(kind) + "/" + lang)) << kind << " " << lang;
}

}  // namespace
}  // namespace brim
