// Two whole headless matches through the assembled game scene, its real screens and
// timers, with doubles only for the subsystems that are not in the game yet.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/SqliteStore.h"
#include "game/match/GameManager.h"
#include "game/match/MatchDriver.h"
#include "game/match/PlayerInformation.h"
#include "game/menus/GameOverMenu.h"
#include "engine/ui/Label.h"
#include "game/scene/GameScene.h"
#include "tests/match/MatchTestKit.h"

namespace brim {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class MatchSpineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(6);
        GameManager::gameState = GameState::StandBy;
        PlayerInformation::ForgetLoadedDatas();
        store = SqliteStore::OpenInMemory(warnings);
        ASSERT_NE(store, nullptr);
        // A returning player: a first run's tutorial would stop the match clock.
        store->SetInt("TutorialFinished", 1);
        scene.Provide<KeyValueStore>(store.get());
        GameScene::Register(scene);
    }
    void TearDown() override {
        PlayerInformation::SetStore(nullptr);
        PlayerInformation::ForgetLoadedDatas();
        GameManager::gameState = GameState::StandBy;
    }
    // The subsystems still to come, wired after the load and before the first frame.
    void WireDoubles() {
        gm = driver.manager();
        ASSERT_NE(gm, nullptr);
        subsystems = &scene.CreateObject("Subsystems").AddComponent<matchkit::Subsystems>();
        subsystems->journal = &journal;
        subsystems->gameManager = gm;
        gm->gameResetSystem = subsystems;
        gm->playerCreater = subsystems;
        gm->rateWindow = subsystems;
        gm->gameCameraBlur = subsystems;
    }
    // Real seconds until `done`, at most `limit`.
    double RealSecondsUntil(const std::function<bool()>& done, double limit = 10.0) {
        const double r0 = scene.time().unscaledTime;
        while (!done() && scene.time().unscaledTime - r0 < limit) scene.Tick(kFrame);
        return scene.time().unscaledTime - r0;
    }
    bool Shown(const char* name) { return scene.Find(name) != nullptr; }

    matchkit::Journal journal;
    std::ostringstream warnings;
    std::unique_ptr<SqliteStore> store;
    Scene scene;
    MatchDriver driver{scene};
    GameManager* gm = nullptr;
    matchkit::Subsystems* subsystems = nullptr;
};

TEST_F(MatchSpineTest, TheGameSceneHasItsWellKnownObjects) {
    ASSERT_TRUE(scene.LoadScene(GameScene::Name));
    for (const char* tag : {"GameManager", "GameCamera", "GameNetwork", "WeaponsAndItemsDepot", "BroadcastSystem",
                            "PersonSpeak", "HpUIManager", "FlagUIManager"}) {
        SCOPED_TRACE(tag);
        EXPECT_NE(scene.FindWithTag(tag), nullptr);
    }
    // Every screen but the main menu waits for its OpenMenu.
    EXPECT_TRUE(Shown("GameMainMenu"));
    for (const char* screen : {"GamePlayingMenu", "GameResumeMenu", "GameWinMenu", "GameOverMenu", "StartGameButton"})
        EXPECT_FALSE(Shown(screen)) << screen;
    EXPECT_TRUE(Shown("Logo"));
}

TEST_F(MatchSpineTest, AWinThenADefeatWithAPauseRunInRealTime) {
    ASSERT_TRUE(scene.LoadScene(GameScene::Name));
    WireDoubles();
    EXPECT_FALSE(driver.PressStart());
    driver.Run(1.1);
    EXPECT_FALSE(Shown("Logo"));

    // First match: three kills, then the simulation takes the rest.
    ASSERT_TRUE(driver.PressStart());
    const int me = gm->GetID(true);
    for (int i = 0; i < 3; ++i) gm->GetID(false);
    driver.Run(20.0);
    for (int i = 0; i < 3; ++i) driver.ComputerCarDies(me);
    while (GameManager::gameState != GameState::End) {
        driver.SimulatedDeath();
        scene.Tick(kFrame);
    }
    EXPECT_EQ(gm->gameScore, 1);
    EXPECT_TRUE(Shown("GameWinMenu"));
    EXPECT_NEAR(RealSecondsUntil([&] { return scene.time().timeScale == 1.0f; }), 2.0, kFrame + 1e-6);
    // The win screen credits its bonus before it offers the way on.
    EXPECT_FALSE(driver.PressWinContinue());
    EXPECT_NEAR(RealSecondsUntil([&] { return driver.PressWinContinue(); }), 4.0 + 1.5, 0.05);
    EXPECT_EQ(gm->gameOverMenu->killCount, 3);
    EXPECT_EQ(gm->gameOverMenu->getMoneyCount, 3 + GameManager::WinBonus);
    ASSERT_TRUE(driver.PressContinue());
    EXPECT_EQ(subsystems->rateAsked, 1);
    EXPECT_EQ(GameManager::gameState, GameState::StandBy);

    // Second match: ids start again at 0; a pause of 10 s does not count.
    ASSERT_TRUE(driver.PressStart());
    EXPECT_EQ(gm->GetID(true), 0);
    driver.Run(30.0);
    ASSERT_TRUE(driver.PressPause());
    driver.Run(10.0);
    EXPECT_FALSE(driver.PressStart());
    ASSERT_TRUE(driver.PressResume());
    driver.Run(15.0);
    for (int i = 0; i < 60; ++i) driver.SimulatedDeath();
    driver.PlayerCarDies();
    EXPECT_EQ(gm->gamePassTime, "0:45");
    EXPECT_NEAR(RealSecondsUntil([&] { return Shown("GameOverMenu"); }), 1.0, kFrame + 1e-6);
    EXPECT_EQ(gm->gameOverMenu->survicorCount, 40);
    EXPECT_EQ(gm->gameOverMenu->time_UILabel->text, "0:45");
    ASSERT_TRUE(driver.PressContinue());
    EXPECT_EQ(subsystems->rateAsked, 2);

    // The profile kept both matches.
    EXPECT_EQ(store->GetInt("SurviveQuantity"), 1);
    EXPECT_EQ(store->GetInt("TotalKillsQuantity"), 3);
    EXPECT_EQ(store->GetInt("TheBestSurviveScore"), 1);
    EXPECT_EQ(store->GetInt("Money"), 3 + GameManager::WinBonus);
    EXPECT_EQ(matchkit::Count(journal, "GameResetSystem.RandomMapAndShow"), 3);
    EXPECT_EQ(matchkit::Count(journal, "GameResetSystem.ResetAll"), 2);
}

}  // namespace
}  // namespace brim
