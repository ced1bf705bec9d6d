/*
 * Plays whole matches through the manager, from launch to the reset for the next map, and checks
 * state, counters, screens, clock speed and the order of calls to the subsystems. The driver
 * presses controls and reports deaths, test doubles write their calls to the journal, and many
 * tests clear it just before the step they look at. Delays run on the game clock, which a pause
 * stops and the end of a match slows to a quarter, so waits are measured in both game and real
 * seconds. The match state and survivor counters are static, while score, ids and kills belong to
 * the manager object.
 */
#include "game/match/GameManager.h"

#include <gtest/gtest.h>

#include "game/hud/GameCamera.h"
#include "game/menus/GameMainMenu.h"
#include "game/menus/GameOverMenu.h"
#include "game/menus/GamePlayingMenu.h"
#include "engine/ui/Label.h"
#include "tests/match/MatchTestKit.h"

namespace brim {
namespace {

using matchkit::Count;
using matchkit::IndexOf;
using matchkit::Journal;
using matchkit::OneShots;

// One frame of slowed game time, with room for rounding.
constexpr double kSlowFrame = 0.25 / 60.0 + 1e-6;
// Events are seen only at frame ends, so a measured wait may be off by one frame of 1/60 s.
constexpr double kRealFrame = 1.0 / 60.0 + 1e-6;

class GameManagerTest : public matchkit::MatchFixture {
protected:
    // Read from the screen's label and not from the counter, because the two part ways once the
    // match has ended.
    std::string SurvivorLabel() { return gm->nowSurvivorCount_UIlabel->text; }
    // Looks for the clip among the one-shot sources in the scene, so it turns true only once the
    // sound has really been started.
    bool GameOverSoundPlaying() {
        for (AudioSource* s : OneShots(scene))
            if (s->clip == gm->gameOverSound) return true;
        return false;
    }
};

TEST_F(GameManagerTest, LaunchWaitsOneSecondThenBuildsTheMapAndShowsStartWhenItIsReady) {
    // Holds the map back until MapReady is called, which opens a gap between asking for the map
    // and being able to start.
    subsystems->mapReadyAtOnce = false;
    Frames(1);
    EXPECT_EQ(GameManager::gameState, GameState::StandBy);
    EXPECT_EQ(scene.time().targetFrameRate, 60);

    const auto took = Until([&] { return IndexOf(journal, "GameResetSystem.RandomMapAndShow") >= 0; });
    ASSERT_TRUE(took.happened);
    EXPECT_NEAR(scene.time().time, 1.0, kRealFrame);
    // The clouds are placed directly after the map request, with no other journalled call between
    // them.
    EXPECT_EQ(IndexOf(journal, "CloudSystem.PersetCloud"), IndexOf(journal, "GameResetSystem.RandomMapAndShow") + 1);

    // The map is still being built: no start yet, the logo stays.
    RunFor(2.0);
    // A press reports false when the control is not there to be pressed, so this also checks that
    // the start button is hidden.
    EXPECT_FALSE(driver.PressStart());
    EXPECT_NE(scene.Find("Logo"), nullptr);

    subsystems->MapReady();
    Frames(1);
    EXPECT_EQ(scene.Find("Logo"), nullptr);
    EXPECT_TRUE(driver.PressStart());
    EXPECT_EQ(Count(journal, "GameResetSystem.RandomMapAndShow"), 1);
}

TEST_F(GameManagerTest, GameStartSetsTheCountersOpensThePanelAndStartsTheSubsystemsInOrder) {
    // Goes past the one second launch delay, so that the map is built and the start button is up.
    RunFor(1.1);
    const double clock = scene.time().time;
    journal.clear();
    ASSERT_TRUE(driver.PressStart());

    EXPECT_EQ(GameManager::gameState, GameState::Start);
    EXPECT_EQ(GameManager::leftSurvivorCount, 100);
    // The player is counted as live from the start; computer cars are added as they receive their
    // ids.
    EXPECT_EQ(GameManager::liveSurvivorCount, 1);
    EXPECT_EQ(SurvivorLabel(), "100");
    EXPECT_DOUBLE_EQ(gm->gameStartTime, clock);
    EXPECT_FALSE(Shown("GameMainMenu"));
    EXPECT_TRUE(Shown("GamePlayingMenu"));
    const Journal expected = {"GameBGM.PlayGameBGM", "PlayerCreater.ActivePlayerControl", "GameResetSystem.ActiveAll",
                              "GameTutorial.CheckTutorialWasFinished", "BroadcastSystem.Welcome"};
    EXPECT_EQ(journal, expected);
    // The start control went with its menu.
    EXPECT_FALSE(driver.PressStart());
}

// Ids come from one running counter shared by both kinds of car. Live starts at 1 for the player,
// so the five calls give 1, 2, 3, 3, 4. A second own car, id 3, replaces the remembered id 0.
TEST_F(GameManagerTest, IdsAreHandedOutInOrderAndOnlyComputerCarsCountAsLive) {
    StartMatch();
    struct Case {
        bool isMine;
        int id;
        int live;
        int myID;
    };
    const Case cases[] = {{true, 0, 1, 0}, {false, 1, 2, 0}, {false, 2, 3, 0}, {true, 3, 3, 3}, {false, 4, 4, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(gm->GetID(c.isMine), c.id);
        EXPECT_EQ(GameManager::liveSurvivorCount, c.live);
        EXPECT_EQ(gm->myID, c.myID);
    }
    EXPECT_TRUE(gm->IsMyID(3));
    EXPECT_FALSE(gm->IsMyID(4));
    EXPECT_FALSE(gm->IsMyID(999999));
}

TEST_F(GameManagerTest, PauseStopsTheClockAndResumeRestartsIt) {
    StartMatch();
    RunFor(7.0);  // the goal banner has come and gone
    ASSERT_TRUE(driver.PressPause());
    EXPECT_EQ(GameManager::gameState, GameState::Pause);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_FALSE(Shown("GamePlayingMenu"));
    EXPECT_TRUE(Shown("GameResumeMenu"));
    EXPECT_EQ(journal.back(), "GameCamera.OpenBlur");
    // Pausing closed the panel that holds the pause control, so a second press finds nothing.
    EXPECT_FALSE(driver.PressPause());

    const double clock = scene.time().time;
    // A delayed call of 0.01 s that must not run during 30 real seconds of pause: delays follow
    // the stopped game clock. It has to fire once play resumes.
    gm->Invoke("Probe", 0.01, [this] { journal.push_back("Probe"); });
    RunFor(30.0);
    EXPECT_DOUBLE_EQ(scene.time().time, clock);
    EXPECT_EQ(IndexOf(journal, "Probe"), -1);

    ASSERT_TRUE(driver.PressResume());
    EXPECT_EQ(GameManager::gameState, GameState::Start);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Shown("GameResumeMenu"));
    EXPECT_TRUE(Shown("GamePlayingMenu"));
    EXPECT_EQ(journal.back(), "GameCamera.CloseBlur");
    // The panel opens afresh: its banner shows from 1 s to 6 s after the resume.
    EXPECT_FALSE(Shown("GameTarget"));
    const auto banner = Until([&] { return Shown("GameTarget"); });
    EXPECT_NEAR(banner.game, 1.0, kRealFrame);
    EXPECT_NE(IndexOf(journal, "Probe"), -1);
    const auto gone = Until([&] { return !Shown("GameTarget"); });
    EXPECT_NEAR(gone.game, 5.0, kRealFrame);
}

// Pause and resume are ignored once the match has ended. If they took effect, a clock set to 0
// would keep the result screen from coming, and one set back to 1 would bring it too early.
TEST_F(GameManagerTest, PauseDuringTheDefeatCloseUpChangesNothing) {
    StartMatch();
    driver.PlayerCarDies();
    Frames(10);
    // The panel is still up, so its pause control can be pressed.
    ASSERT_TRUE(Shown("GamePlayingMenu"));
    gm->GamePause();
    gm->GameResume();
    EXPECT_EQ(GameManager::gameState, GameState::End);
    EXPECT_EQ(TimeScale(), 0.25f);
    EXPECT_FALSE(Shown("GameResumeMenu"));
    const auto result = Until([&] { return Shown("GameOverMenu"); });
    // Ten frames had already passed before the wait began, so they are added to reach the full
    // real second.
    EXPECT_NEAR(result.real + 10.0 / 60.0, 1.0, kRealFrame);
    EXPECT_EQ(GameManager::gameState, GameState::End);
}

// The rank is the number still left with the player included: 100 - 43 = 57. The player's own
// death does not lower the counter, so the rank and the survivors shown are the same number.
TEST_F(GameManagerTest, DefeatKeepsTheRankAndOpensTheResultScreenAfterAQuarterSecondOfGameTime) {
    StartMatch();
    for (int i = 0; i < 43; ++i) driver.SimulatedDeath();
    ASSERT_EQ(GameManager::leftSurvivorCount, 57);
    journal.clear();

    driver.PlayerCarDies();
    EXPECT_EQ(GameManager::gameState, GameState::End);
    EXPECT_EQ(GameManager::leftSurvivorCount, 57);
    EXPECT_EQ(gm->gameScore, 57);
    EXPECT_EQ(TimeScale(), 0.25f);
    // The physics step shrinks with the clock, 0.02 * 0.25 = 0.005, so the number of steps per
    // real second stays the same during slow motion.
    EXPECT_FLOAT_EQ(FixedStep(), 0.005f);
    EXPECT_FALSE(Shown("GameMainMenu"));
    EXPECT_TRUE(Shown("GamePlayingMenu"));  // until the result screen comes

    const auto result = Until([&] { return Shown("GameOverMenu"); });
    ASSERT_TRUE(result.happened);
    EXPECT_NEAR(result.game, 0.25, kSlowFrame);
    // A quarter second of game time at quarter speed takes 0.25 / 0.25 = 1 real second.
    EXPECT_NEAR(result.real, 1.0, kRealFrame);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(FixedStep(), 0.02f);
    EXPECT_FALSE(Shown("GamePlayingMenu"));
    // The journal was cleared before the death, so these two calls are all that the defeat
    // journalled up to the opening of the result screen.
    EXPECT_EQ(journal, (Journal{"GameCamera.OpenBlur", "AD.ShowAds(2)"}));
    auto* over = scene.Find("GameOverMenu")->GetComponent<GameOverMenu>();
    EXPECT_EQ(over->survicorCount, 57);
    EXPECT_EQ(over->killCount, 0);
    EXPECT_EQ(over->getMoneyCount, 0);
    EXPECT_EQ(over->time_UILabel->text, gm->gamePassTime);

    EXPECT_FALSE(GameOverSoundPlaying());
    const auto sound = Until([&] { return GameOverSoundPlaying(); });
    ASSERT_TRUE(sound.happened);
    // The sound comes 0.25 s of game time after the screen. The clock is back at full speed by
    // then, so the real total is 1.0 + 0.25 = 1.25 s.
    EXPECT_NEAR(result.game + sound.game, 0.5, kSlowFrame + kRealFrame);
    EXPECT_NEAR(result.real + sound.real, 1.25, 2 * kRealFrame);
    AudioSource* s = OneShots(scene).front();
    EXPECT_EQ(s->volume, 1.0f);
    EXPECT_FALSE(s->spatial);
}

// The last opponent's death, by a car or by the simulation.
class VictoryTest : public GameManagerTest, public ::testing::WithParamInterface<bool> {};

// The win depends on the count reaching 1, not on who caused the last death. 97 simulated deaths
// leave 3 and a car's death leaves 2, so the next one, of either kind, ends the match. The killer
// id 999999 is not the player's, so no kill of the player's is needed.
TEST_P(VictoryTest, AnyLastDeathWinsAndSlowsTimeForHalfASecondOfGameTime) {
    const bool simulated = GetParam();
    StartMatch();
    gm->GetID(true);
    for (int i = 0; i < 97; ++i) driver.SimulatedDeath();
    gm->GetID(false);
    ASSERT_EQ(GameManager::leftSurvivorCount, 3);
    driver.ComputerCarDies(999999);
    journal.clear();
    if (simulated) driver.SimulatedDeath();
    else driver.ComputerCarDies(999999);

    EXPECT_EQ(GameManager::leftSurvivorCount, 1);
    EXPECT_EQ(GameManager::gameState, GameState::End);
    EXPECT_EQ(gm->gameScore, 1);
    EXPECT_EQ(SurvivorLabel(), "1");
    EXPECT_FALSE(Shown("GamePlayingMenu"));
    EXPECT_TRUE(Shown("GameWinMenu"));
    // The exact list fixes the order of the calls made in the frame of the win, before any time
    // has passed.
    EXPECT_EQ(journal, (Journal{"AD.ShowAds(4)", "Helicopter.Active", "PoisonGas.Pause", "Car.Win"}));
    EXPECT_EQ(gm->gameCamera->minSize, 22.0f);
    EXPECT_EQ(TimeScale(), 0.25f);
    EXPECT_FLOAT_EQ(FixedStep(), 0.005f);

    const auto slow = Until([&] { return TimeScale() == 1.0f; });
    EXPECT_NEAR(slow.game, 0.5, kSlowFrame);
    // Half a second of game time at quarter speed is 0.5 / 0.25 = 2 real seconds, twice as long as
    // the close-up after a defeat.
    EXPECT_NEAR(slow.real, 2.0, kRealFrame);
    EXPECT_FLOAT_EQ(FixedStep(), 0.02f);
    // The win screen stays until its control is pressed.
    RunFor(3.0);
    EXPECT_TRUE(Shown("GameWinMenu"));
    EXPECT_FALSE(Shown("GameOverMenu"));

    // The button appears some time after the win screen itself, so it has to be waited for before
    // it can be pressed.
    ASSERT_TRUE(Until([&] { return gm->gameWinMenu->buttons->activeInHierarchy(); }).happened);
    journal.clear();
    ASSERT_TRUE(driver.PressWinContinue());
    EXPECT_FALSE(Shown("GameWinMenu"));
    EXPECT_TRUE(Shown("GameOverMenu"));
    EXPECT_EQ(journal, (Journal{"GameCamera.OpenBlur", "AD.ShowAds(2)"}));
    auto* over = scene.Find("GameOverMenu")->GetComponent<GameOverMenu>();
    EXPECT_EQ(over->survicorCount, 1);
    EXPECT_EQ(over->time_UILabel->text, gm->gamePassTime);
}

INSTANTIATE_TEST_SUITE_P(LastDeath, VictoryTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Simulated" : "Car"; });

// 50 deaths fix the rank at 50. Two more after the end bring the counter to 48, while score, label
// and match time stay as they were. The simulated death takes no live car away, so live falls by
// one and not two.
TEST_F(GameManagerTest, DeathsAfterTheEndStillCountButChangeNeitherStateNorScore) {
    StartMatch();
    for (int i = 0; i < 30; ++i) gm->GetID(false);
    for (int i = 0; i < 50; ++i) driver.SimulatedDeath();
    driver.PlayerCarDies();
    const std::string passTime = gm->gamePassTime;
    RunFor(2.0);
    // Taken after the close-up, so that the later check sees just the effect of the three deaths
    // reported below.
    const int live = GameManager::liveSurvivorCount;

    driver.ComputerCarDies(999999);
    driver.SimulatedDeath();
    driver.PlayerCarDies();
    EXPECT_EQ(GameManager::leftSurvivorCount, 48);
    EXPECT_EQ(GameManager::liveSurvivorCount, live - 1);
    EXPECT_EQ(SurvivorLabel(), "50") << "the label keeps the count the rank was taken from";
    EXPECT_EQ(GameManager::gameState, GameState::End);
    EXPECT_EQ(gm->gameScore, 50);
    EXPECT_EQ(gm->gamePassTime, passTime);
    EXPECT_EQ(TimeScale(), 1.0f);
    // The second death of the player must not schedule another result screen or sound; nothing is
    // left waiting.
    EXPECT_FALSE(gm->IsInvoking());
}

// The player's last bullet, or a computer car's, lands during the defeat's close-up and
// destroys a car: the result screen that opens after it gives the rank of the moment of the
// defeat, and the survivors shown agree with it.
class LateKillTest : public GameManagerTest, public ::testing::WithParamInterface<bool> {};

// 40 deaths leave 60, which becomes the rank when the player dies. The late kill lowers the
// counter to 59, yet the label, result screen and best score keep 60. With the player's own id as
// killer, the kill count still rises to 1.
TEST_P(LateKillTest, ACarKilledDuringTheDefeatCloseUpLeavesRankAndShownCountAlike) {
    const bool byPlayer = GetParam();
    StartMatch();
    const int me = gm->GetID(true);
    for (int i = 0; i < 5; ++i) gm->GetID(false);
    for (int i = 0; i < 40; ++i) driver.SimulatedDeath();
    driver.PlayerCarDies();
    ASSERT_EQ(gm->gameScore, 60);
    driver.ComputerCarDies(byPlayer ? me : 999999);
    EXPECT_EQ(GameManager::leftSurvivorCount, 59) << "the match still counts it";
    EXPECT_EQ(SurvivorLabel(), "60");
    ASSERT_TRUE(Until([&] { return Shown("GameOverMenu"); }).happened);
    auto* over = scene.Find("GameOverMenu")->GetComponent<GameOverMenu>();
    EXPECT_EQ(over->survicorCount, 60);
    EXPECT_EQ(gm->gameScore, 60);
    EXPECT_EQ(SurvivorLabel(), "60");
    EXPECT_EQ(PlayerInformation::theBestSurviveScore, 60);
    EXPECT_EQ(over->killCount, byPlayer ? 1 : 0) << "a kill after the death still pays";
}

INSTANTIATE_TEST_SUITE_P(Killer, LateKillTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "PlayersBullet" : "AnotherCar"; });

// Win and defeat reported in one frame, in either order.
class SameFrameEndTest : public GameManagerTest, public ::testing::WithParamInterface<bool> {};

// From 2 left, a win first gives score 1 and the defeat after it is ignored. A defeat first gives
// score 2, and the car's death then brings the counter to 1 without turning the result into a win.
// The counter ends at 1 either way, so the state has to decide, not the count.
TEST_P(SameFrameEndTest, TheFirstStands) {
    const bool winFirst = GetParam();
    StartMatch();
    gm->GetID(false);
    for (int i = 0; i < 98; ++i) driver.SimulatedDeath();
    ASSERT_EQ(GameManager::leftSurvivorCount, 2);
    journal.clear();
    if (winFirst) {
        driver.ComputerCarDies(999999);
        driver.PlayerCarDies();
    } else {
        driver.PlayerCarDies();
        driver.ComputerCarDies(999999);
    }
    EXPECT_EQ(GameManager::leftSurvivorCount, 1);
    EXPECT_EQ(gm->gameScore, winFirst ? 1 : 2);
    EXPECT_EQ(Count(journal, "Helicopter.Active"), winFirst ? 1 : 0);
    EXPECT_EQ(PlayerInformation::surviveQuantity, winFirst ? 1 : 0);
    // Longer than the one second before the result screen and the two seconds of slow motion after
    // a win, so both endings have settled.
    RunFor(3.0);
    EXPECT_EQ(Shown("GameWinMenu"), winFirst);
    EXPECT_EQ(Shown("GameOverMenu"), !winFirst);
    EXPECT_EQ(TimeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Order, SameFrameEndTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WinFirst" : "DefeatFirst"; });

// 100 + 80 = 180 s played gives 3:00. Counting the 60 s of pause would give 4:00.
TEST_F(GameManagerTest, PausingIsNotCountedInTheMatchTime) {
    StartMatch();
    RunFor(100.0);
    ASSERT_TRUE(driver.PressPause());
    RunFor(60.0);
    ASSERT_TRUE(driver.PressResume());
    RunFor(80.0);
    driver.PlayerCarDies();
    EXPECT_EQ(gm->gamePassTime, "3:00");
}

TEST_F(GameManagerTest, ResetGameClearsTheMatchAndBuildsTheNextMapInOrder) {
    StartMatch();
    gm->GetID(true);
    gm->GetID(false);
    // Naming the player's id 0 as killer gives the player a kill, so the reset has a kill count to
    // clear. This death and the 30 below leave 69.
    driver.ComputerCarDies(0);
    gm->WeaponReloading();
    // Both notices are switched on here so that the checks after the reset prove they were hidden
    // again.
    gm->ShowWarning_LeaveThePoisonGas();
    for (int i = 0; i < 30; ++i) driver.SimulatedDeath();
    driver.PlayerCarDies();
    // The result screen comes one real second after the death, and its button must be there to be
    // pressed.
    RunFor(1.5);
    journal.clear();

    ASSERT_TRUE(driver.PressContinue());
    EXPECT_EQ(GameManager::gameState, GameState::StandBy);
    EXPECT_EQ(gm->gameScore, 0);
    EXPECT_EQ(gm->getMoney, 0);
    EXPECT_EQ(gm->playerKills, 0);
    EXPECT_EQ(gm->idIndex, 0);
    // The counters keep the last match's values until the next start.
    EXPECT_EQ(GameManager::leftSurvivorCount, 69);
    EXPECT_FALSE(Shown("GameOverMenu"));
    EXPECT_TRUE(Shown("GameMainMenu"));
    EXPECT_FALSE(gm->gamePlayingMenu->tips_Reloading_TweenAlpha->activeSelf());
    EXPECT_FALSE(gm->gamePlayingMenu->warning_LeaveThePoisonGas_TweenAlpha->activeSelf());
    // Rank 69 is good enough for the rating question, so that comes first. The clouds appear
    // twice: once from the reset itself and once more after the new map is requested.
    const Journal expected = {"RateWindow.IsShow",        "GameBGM.PlayMenuBGM",           "GameResetSystem.ResetAll",
                              "AD.ShowAds(1)",            "GameCamera.CloseBlur",          "AmbientSystem.RandomAmbientlLight",
                              "CloudSystem.PersetCloud",  "GameResetSystem.RandomMapAndShow", "CloudSystem.PersetCloud"};
    EXPECT_EQ(journal, expected);
    // The double's map was ready at once, so the start control is back.
    EXPECT_TRUE(driver.PressStart());
    // The id counter went back to zero, so the player's car gets id 0 again in the next match.
    EXPECT_EQ(gm->GetID(true), 0);
}

// The main menu comes back at once, but its start button has to wait. Otherwise a match could be
// started on a map that is still being built.
TEST_F(GameManagerTest, StartControlIsHiddenAtResetUntilTheNewMapIsReady) {
    StartMatch();
    driver.PlayerCarDies();
    RunFor(1.5);
    subsystems->mapReadyAtOnce = false;
    ASSERT_TRUE(driver.PressContinue());
    EXPECT_TRUE(Shown("GameMainMenu"));
    EXPECT_FALSE(driver.PressStart());
    subsystems->MapReady();
    EXPECT_TRUE(driver.PressStart());
}

struct RankCase {
    int rank;
    bool asked;
};

class RateWindowRankTest : public GameManagerTest, public ::testing::WithParamInterface<RankCase> {};

// Deaths are chosen to leave the wanted rank: for 80, 100 - 80 = 20 of them and then the player's
// own. For rank 1, the 99 deaths already win the match, so the player does not die and the win
// screen has to be left instead.
TEST_P(RateWindowRankTest, IsAskedOnlyForRanksOfEightyOrBetter) {
    const RankCase c = GetParam();
    // The window answers that it is not showing, so the reset is not held up and the question can
    // simply be counted.
    subsystems->rateAnswers = {false};
    StartMatch();
    for (int i = 0; i < 100 - c.rank; ++i) driver.SimulatedDeath();
    if (c.rank != 1) driver.PlayerCarDies();
    else ASSERT_TRUE(LeaveWinScreen());
    RunFor(1.5);
    ASSERT_TRUE(driver.PressContinue());
    EXPECT_EQ(subsystems->rateAsked, c.asked ? 1 : 0);
    EXPECT_EQ(GameManager::gameState, GameState::StandBy);
}

// 80 and 81 stand on either side of the limit; 100 is the player dying before anyone else.
INSTANTIATE_TEST_SUITE_P(Ranks, RateWindowRankTest,
                         ::testing::Values(RankCase{1, true}, RankCase{57, true}, RankCase{80, true},
                                           RankCase{81, false}, RankCase{100, false}),
                         [](const auto& info) { return "Rank" + std::to_string(info.param.rank); });

TEST_F(GameManagerTest, ShownRatingWindowInterruptsTheResetUntilItCloses) {
    // One answer per question: the first stops the reset, the second lets it through.
    subsystems->rateAnswers = {true, false};
    StartMatch();
    for (int i = 0; i < 30; ++i) driver.SimulatedDeath();
    driver.PlayerCarDies();
    RunFor(1.5);
    journal.clear();

    ASSERT_TRUE(driver.PressContinue());
    EXPECT_EQ(journal, (Journal{"RateWindow.IsShow", "RateWindow.OpenMenu"}));
    EXPECT_FALSE(Shown("GameOverMenu"));
    EXPECT_FALSE(Shown("GameMainMenu"));
    EXPECT_EQ(GameManager::gameState, GameState::End);
    // The score has to survive the interrupted reset, because the next call checks the rank again;
    // 70 is still good enough to be asked.
    EXPECT_EQ(gm->gameScore, 70);

    // The window calls back when it closes; it is asked again and the reset goes on.
    gm->ResetGame();
    EXPECT_EQ(subsystems->rateAsked, 2);
    EXPECT_EQ(Count(journal, "RateWindow.OpenMenu"), 1);
    EXPECT_EQ(Count(journal, "GameResetSystem.ResetAll"), 1);
    EXPECT_EQ(GameManager::gameState, GameState::StandBy);
    EXPECT_TRUE(Shown("GameMainMenu"));
}

// Takes a match through launch, start, win and reset with these references null, so each place on
// that path that uses one has to check it first.
TEST_F(GameManagerTest, AbsentSubsystemsAreSkipped) {
    gm->gameCameraBlur = nullptr;
    gm->playerCreater = nullptr;
    gm->gameResetSystem = nullptr;
    gm->gameBGM = nullptr;
    gm->poisonGas = nullptr;
    gm->gameTutorial = nullptr;
    gm->broadcastSystem = nullptr;
    gm->helicopter = nullptr;
    gm->ambientSystem = nullptr;
    gm->cloudSystem = nullptr;
    gm->rateWindow = nullptr;
    RunFor(1.5);
    // With no reset system there is no map to report ready, so the start button is opened by hand.
    gm->StartGameButtonOpen();
    ASSERT_TRUE(driver.PressStart());
    // 99 deaths leave 1 and win the match, which reaches the calls to the helicopter and the
    // poison gas; a defeat would not.
    for (int i = 0; i < 99; ++i) driver.SimulatedDeath();
    EXPECT_EQ(GameManager::gameState, GameState::End);
    ASSERT_TRUE(LeaveWinScreen());
    ASSERT_TRUE(driver.PressContinue());
    EXPECT_EQ(GameManager::gameState, GameState::StandBy);
    // Only the screens' ads and the options, still wired, were called.
    for (const std::string& entry : journal)
        EXPECT_TRUE(entry.starts_with("AD.") || entry.starts_with("GameOptions")) << entry;
}

}  // namespace
}  // namespace brim
