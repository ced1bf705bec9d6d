/*
 * Checks what happens around the start of a scene: loading the profile, asking for a player id,
 * applying the stored options, the weekly reset, the frame rate and loading a second scene. Tests
 * on the match fixture read a journal of calls, so an order of calls is checked by comparing
 * lists. The options, frame rate and scene loading tests build a small scene of their own. Work
 * done while a scene is built is checked before any frame runs, and later work after ticking.
 */
#include "game/match/GameInitialize.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/match/GameFrameSetting.h"
#include "game/match/LoadNextScene.h"
#include "tests/match/MatchTestKit.h"

namespace brim {
namespace {

using matchkit::Count;
using matchkit::IndexOf;
using matchkit::Journal;

class GameInitializeTest : public matchkit::MatchFixture {
protected:
    GameInitialize& Init() { return *gm->gameObject().GetComponent<GameInitialize>(); }
};

TEST_F(GameInitializeTest, AStoredIdIsKeptAndTheProfileAndOptionsLoadAtCreation) {
    // Everything here happened while the scene woke, before any frame.
    EXPECT_EQ(IndexOf(journal, "GameNetwork.GetNewID"), -1);
    EXPECT_EQ(PlayerInformation::GetPlayerNetworkID(), "player-6");
    EXPECT_TRUE(PlayerInformation::wasLoadedDatas);
    EXPECT_EQ(PlayerInformation::Store(), store.get());
    EXPECT_EQ(journal, (Journal{"GameOptions.Initialize", "GameOptionsMenu.OpenBGM",
                                "GameOptionsMenu.OpenCloseFitShadows"}));
}

class NewPlayerTest : public GameInitializeTest {
protected:
    // Seeds money but no player id, which is what sends start-up down the path for a new player.
    void PrepareStore(KeyValueStore& s) override { s.SetInt("Money", 42); }
};

TEST_F(NewPlayerTest, WithoutAStoredIdTheRankingClientIsAskedForOneBeforeTheProfileLoads) {
    EXPECT_EQ(journal.front(), "GameNetwork.GetNewID");
    EXPECT_TRUE(ranking->IsRunning("GetNewID"));
    // The stored money can be read while the id request is still running, so loading the profile
    // does not wait for the answer.
    EXPECT_EQ(PlayerInformation::Money(), 42);
    Frames(2);
    EXPECT_FALSE(ranking->IsRunning("GetNewID"));
    EXPECT_EQ(Count(journal, "GameNetwork.GetNewID"), 1);
}

struct OptionsCase {
    int bgm;
    int shadow;
    const char* music;
    const char* shadows;
};

// Builds a bare scene instead of using the match fixture, so that each case can set the stored
// options before anything wakes.
class OptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsTest, TheStoredOptionsAreAppliedThroughTheOptionsMenu) {
    const OptionsCase c = GetParam();
    Journal journal;
    matchkit::Options options;
    options.journal = &journal;
    options.bgm = c.bgm;
    options.shadow = c.shadow;
    Scene scene;
    scene.Provide<GameOptionsApi>(&options);
    scene.BuildScene("Options", [&](Scene& s) {
        GameObject& obj = s.CreateObject("GameManager");
        auto& init = obj.AddComponent<GameInitialize>();
        auto& menu = obj.AddComponent<matchkit::Subsystems>();
        menu.journal = &journal;
        // Wired inside the build callback because the options are applied before BuildScene
        // returns; no frame is ticked in this test.
        init.gameOptionsMenu = &menu;
    });
    EXPECT_EQ(journal, (Journal{"GameOptions.Initialize", c.music, c.shadows}));
    // The loaded state is static and outlives this local scene, so it is dropped here to keep it
    // out of the next test.
    PlayerInformation::ForgetLoadedDatas();
}

// The row with 2 and -1 shows that values other than 0 count as switched on. The test name takes
// the row index for its shadow part, since a minus sign is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(
    Stored, OptionsTest,
    ::testing::Values(OptionsCase{1, 1, "GameOptionsMenu.OpenBGM", "GameOptionsMenu.OpenCloseFitShadows"},
                      OptionsCase{0, 1, "GameOptionsMenu.CloseBGM", "GameOptionsMenu.OpenCloseFitShadows"},
                      OptionsCase{1, 0, "GameOptionsMenu.OpenBGM", "GameOptionsMenu.CloseShadows"},
                      OptionsCase{0, 0, "GameOptionsMenu.CloseBGM", "GameOptionsMenu.CloseShadows"},
                      OptionsCase{2, -1, "GameOptionsMenu.OpenBGM", "GameOptionsMenu.OpenCloseFitShadows"}),
    [](const auto& info) { return "Bgm" + std::to_string(info.param.bgm) + "Shadow" + std::to_string(info.index); });

TEST_F(GameInitializeTest, TheWeeklyCheckWaitsForTheNetworkDateThenRunsOnce) {
    // A stored week long past, with wins in it.
    store->SetString("LastMondayDateTime", DateTime(2026, 11, 30).ToString());
    // Adding the difference brings the counter to exactly 5, whatever was loaded.
    PlayerInformation::AddWeekSurviveQuantity(5 - PlayerInformation::weekSurviveQuantity);
    // The check has had several turns by now, yet without a network date it neither clears the
    // count nor cancels itself. Stopping at 3.5 s also puts the next turn half a second away, at
    // 4.0.
    RunFor(3.5);
    EXPECT_TRUE(Init().IsInvoking("SetLastMondayDateTime"));
    EXPECT_EQ(PlayerInformation::weekSurviveQuantity, 5);

    subsystems->lastGotDateTime = DateTime(2026, 12, 23, 21, 0, 0);  // a Wednesday
    subsystems->networkTimeCompleted = true;
    const double before = scene.time().time;
    const auto took = Until([&] { return !Init().IsInvoking("SetLastMondayDateTime"); });
    EXPECT_LE(took.game, 1.0 + 1e-6);
    // The runs fall on whole seconds of the game clock.
    EXPECT_NEAR(scene.time().time, std::ceil(before), 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(PlayerInformation::weekSurviveQuantity, 0);
    // The stored date is the Monday of the network date's week: Wednesday the 23rd goes back two
    // days to the 21st.
    EXPECT_EQ(store->GetString("LastMondayDateTime"), DateTime(2026, 12, 21).ToString());

    // Cancelled: a later week change waits for the next start.
    subsystems->lastGotDateTime = DateTime(2027, 1, 6);
    PlayerInformation::AddWeekSurviveQuantity(2);
    RunFor(3.0);
    EXPECT_EQ(PlayerInformation::weekSurviveQuantity, 2);
}

TEST(GameFrameSettingTest, AsksForSixtyFramesPerSecond) {
    Scene scene;
    scene.BuildScene("Frame", [](Scene& s) { s.CreateObject("Setting").AddComponent<GameFrameSetting>(); });
    // Building the scene leaves the default in place; the request is made in the first tick.
    EXPECT_EQ(scene.time().targetFrameRate, -1);
    scene.Tick(1.0 / 60.0);
    EXPECT_EQ(scene.time().targetFrameRate, 60);
}

TEST(LoadNextSceneTest, AddsTheNamedSceneBesideTheRunningOneBeforeItsFirstFrame) {
    Scene scene;
    scene.RegisterScene("Second", [](Scene& s) { s.CreateObject("SecondRoot"); });
    scene.RegisterScene("First", [](Scene& s) {
        s.CreateObject("FirstRoot");
        s.CreateObject("Loader").AddComponent<LoadNextScene>().loadSceneName = "Second";
    });
    ASSERT_TRUE(scene.LoadScene("First"));
    // Waking the loader is not enough to bring in the second scene; that takes the tick below.
    EXPECT_EQ(scene.Find("SecondRoot"), nullptr);
    scene.Tick(1.0 / 60.0);
    ASSERT_NE(scene.Find("SecondRoot"), nullptr);
    EXPECT_EQ(scene.Find("SecondRoot")->sceneName, "Second");
    EXPECT_NE(scene.Find("FirstRoot"), nullptr);
}

}  // namespace
}  // namespace brim
