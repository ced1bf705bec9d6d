/*
 * Drives the voice component through its request interface in a small scene of generated clips,
 * stepping simulated time and noting each one-shot sound as it appears among the scene's roots.
 * The fixture asks through `api` and reads the component's own state through `speak`. Its tests
 * cover the delay before speech, the language, dropped requests, stopping and a kind with no
 * clips. Two further tests do without the fixture and load clips from disk, one from the shipped
 * sounds and one from a folder that does not exist.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Localization.h"
#include "game/hud/PersonSpeak.h"
#include "game/scene/HudAssembly.h"
#include "game/scene/VehicleAssembly.h"

namespace brim {
namespace {

// A mono clip of `seconds` at 1 kHz, named for the checks.
AudioClip Clip(std::string name, float seconds) {
    // One sample a millisecond, so 1.0 s becomes 1000 samples; the timings in the tests rest on
    // these lengths.
    return AudioClip::FromSamples(std::move(name), std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 50),
                                  1, 1000);
}

// Names such as Kill_en_2 let a test tell kind and language from the prefix alone, whichever of
// the three was drawn.
PersonSpeak::VoiceClips Voice(const std::string& kind, float seconds) {
    PersonSpeak::VoiceClips v;
    for (int n = 1; n <= 3; ++n) {
        v.en.push_back(Clip(kind + "_en_" + std::to_string(n), seconds));
        v.zh.push_back(Clip(kind + "_zh_" + std::to_string(n), seconds));
    }
    return v;
}

class PersonSpeakTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(3);
        Localization::Load(Localization::DefaultDir());
        Localization::SetLanguage(Localization::kEnglish);
        scene.BuildScene("voice", [&](Scene& s) {
            GameObject& obj = s.CreateObject("PersonSpeak");
            obj.SetTag("PersonSpeak");
            speak = &obj.AddComponent<PersonSpeak>();
            speak->voice_EatSomething = Voice("Eat", 1.0f);
            speak->voice_Hurt = Voice("Hurt", 1.0f);
            speak->voice_Kill = Voice("Kill", 1.0f);
            speak->voice_Normal = Voice("Normal", 2.0f);
        });
        api = FindTaggedApi<PersonSpeakApi>(scene, "PersonSpeak");
        ASSERT_NE(api, nullptr);
    }
    // The language is global, so a test that switched to Chinese must not leave it to the next
    // one.
    void TearDown() override { Localization::SetLanguage(Localization::kEnglish); }

    void RunFor(double seconds) {
        // The tolerance keeps rounding in the summed steps from adding a tick: 0.4 s is eight
        // ticks, not nine.
        for (double t = 0; t < seconds - 1e-9; t += 0.05) {
            scene.Tick(0.05);
            Collect();
        }
    }
    // Names of the clips started so far, in order.
    void Collect() {
        // The insert succeeds only for a source not met before, so a clip sounding over many ticks
        // is listed once.
        for (const auto& root : scene.roots())
            if (root->name == "One shot audio")
                if (auto* src = root->GetComponent<AudioSource>(); src && seen.insert(src->life()).second)
                    played.push_back(src->clip.name());
    }

    Scene scene;
    PersonSpeak* speak = nullptr;
    PersonSpeakApi* api = nullptr;
    // By life block, held here so it outlives the source: a finished one-shot is freed and the
    // next one may well sit at the same address.
    std::set<std::shared_ptr<Life>> seen;
    std::vector<std::string> played;
};

TEST_F(PersonSpeakTest, EachRequestSpeaksItsKindHalfASecondLater) {
    struct Case {
        void (PersonSpeakApi::*play)();
        const char* kind;
    };
    const Case cases[] = {{&PersonSpeakApi::PlayEatSomething, "Eat"},
                          {&PersonSpeakApi::PlayHurt, "Hurt"},
                          {&PersonSpeakApi::PlayKill, "Kill"},
                          {&PersonSpeakApi::PlayNormal, "Normal"}};
    for (const Case& c : cases) {
        // Only the names are cleared; `seen` stays, so a source from an earlier case is not listed
        // again.
        played.clear();
        (api->*c.play)();
        EXPECT_TRUE(speak->isSpeaking);
        // 0.4 s stops short of the delay and 0.2 s more passes it, which brackets the start.
        RunFor(0.4);
        EXPECT_TRUE(played.empty()) << c.kind;
        RunFor(0.2);
        ASSERT_EQ(played.size(), 1u) << c.kind;
        EXPECT_EQ(played[0].rfind(std::string(c.kind) + "_en_", 0), 0u) << played[0];
        RunFor(2.5);  // past the longest clip
        EXPECT_FALSE(speak->isSpeaking) << c.kind;
    }
}

TEST_F(PersonSpeakTest, TheChineseLanguagePicksTheChineseClips) {
    Localization::SetLanguage(Localization::kChinese);
    api->PlayHurt();
    RunFor(0.6);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].rfind("Hurt_zh_", 0), 0u) << played[0];
}

// Hurt is asked for at 0 s, Kill at 0.2 s, EatSomething at 0.7 s and Normal at 1.3 s. The long run
// after that would bring out a queued request, so a single name at its end shows the three were
// dropped.
TEST_F(PersonSpeakTest, RequestsWhilePendingOrSpeakingAreDroppedNotQueued) {
    api->PlayHurt();
    RunFor(0.2);
    api->PlayKill();  // pending
    RunFor(0.5);
    api->PlayEatSomething();  // speaking
    RunFor(0.6);              // the hurt clip (0.5 s to 1.5 s) is still on
    api->PlayNormal();
    RunFor(3.0);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].rfind("Hurt_", 0), 0u);
    api->PlayKill();  // free again
    RunFor(0.6);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].rfind("Kill_", 0), 0u);
}

TEST_F(PersonSpeakTest, StopRightAfterARequestKeepsTheClipFromPlaying) {
    api->PlayHurt();
    api->StopSpeak();
    EXPECT_FALSE(speak->isSpeaking);
    RunFor(2.0);
    EXPECT_TRUE(played.empty());
}

TEST_F(PersonSpeakTest, StopWhileSpeakingLetsTheClipRunAndFreesTheVoice) {
    api->PlayNormal();  // 2 s clip
    RunFor(0.6);
    ASSERT_EQ(played.size(), 1u);
    api->StopSpeak();
    EXPECT_FALSE(speak->isSpeaking);
    EXPECT_NE(scene.Find("One shot audio"), nullptr);
    // Accepted at once although the 2 s clip has over a second left, so the two voices overlap.
    api->PlayKill();
    RunFor(0.6);
    EXPECT_EQ(played.size(), 2u);
}

TEST_F(PersonSpeakTest, EveryClipOfAKindGetsChosen) {
    std::set<std::string> names;
    for (int i = 0; i < 60; ++i) {
        api->PlayKill();
        // The clip is drawn when the request is made, so no tick is needed; the stop then frees
        // the voice, or the next request would be dropped.
        names.insert(speak->nowAudioClip.name());
        api->StopSpeak();
    }
    EXPECT_EQ(names, (std::set<std::string>{"Kill_en_1", "Kill_en_2", "Kill_en_3"}));
}

TEST_F(PersonSpeakTest, AKindWithoutClipsStaysSilentAndBlocksNothing) {
    speak->voice_Hurt = {};
    // Had this marked the voice as speaking, the Kill request below would be dropped.
    api->PlayHurt();
    EXPECT_FALSE(speak->isSpeaking);
    api->PlayKill();
    RunFor(0.6);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].rfind("Kill_", 0), 0u);
}

TEST(PersonSpeakVoices, TheShippedClipsLoadPerKindAndLanguage) {
    const std::string sounds = VehicleAssembly::DefaultAssetsRoot() + "/sounds";
    for (const char* kind : {"EatSomething", "Hurt", "Kill", "Normal"}) {
        const PersonSpeak::VoiceClips v = HudAssembly::LoadVoice(sounds, kind);
        ASSERT_EQ(v.en.size(), 3u) << kind;
        ASSERT_EQ(v.zh.size(), 3u) << kind;
        for (const AudioClip& c : v.en) EXPECT_GT(c.length(), 0.0f) << c.name();
        // Differing names show that the two languages were not filled from the same files; the
        // size checks above make index 0 valid.
        EXPECT_NE(v.en[0].name(), v.zh[0].name());
    }
}

TEST(PersonSpeakVoices, AMissingFolderGivesNoClips) {
    const PersonSpeak::VoiceClips v = HudAssembly::LoadVoice("/nonexistent/sounds", "Hurt");
    EXPECT_TRUE(v.en.empty());
    EXPECT_TRUE(v.zh.empty());
}

}  // namespace
}  // namespace brim
