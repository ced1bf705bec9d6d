/*
 * Drives the game's menus with taps and staged car deaths, then checks what each screen shows.
 * Taps travel through the input queue to the drawn controls, while calls on `driver` bring about
 * deaths directly, so a match reaches its result without anyone driving. Screens animate, so the
 * tests wait with Until and, where pace matters, compare the game time it took within a small
 * tolerance. Money totals are read before the step that ends the match, and the screens are held
 * against them.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/match/PlayerInformation.h"
#include "game/menus/GameOverMenu.h"
#include "game/menus/GameWinMenu.h"
#include "tests/menus/ScreensKit.h"

namespace brim::matchkit {
namespace {

TEST_F(ScreensTest, TheDrawnControlsStartPauseResumeAndLeaveAMatch) {
    RunFor(1.1);
    ASSERT_TRUE(Shown("StartGameButton"));
    EXPECT_NE(ui->ControlAt(CentreOf("StartGameButton")), nullptr) << "a touch there is on a control";
    Tap("StartGameButton");
    EXPECT_EQ(GameManager::gameState, GameState::Start);
    EXPECT_TRUE(Shown("GamePlayingMenu"));
    EXPECT_EQ(TextOf("NowSurvivorCount"), "100");
    Frame();  // the panel's anchors place it on its first frame

    // Taken before the tap, while the panel is still up, so the same pixel can be probed again
    // once the panel is hidden.
    const Vector2 pause = CentreOf("PauseButton");
    Tap("PauseButton");
    EXPECT_EQ(GameManager::gameState, GameState::Pause);
    EXPECT_TRUE(Shown("GameResumeMenu"));
    EXPECT_EQ(TimeScale(), 0.0f);
    // The hidden panel's controls no longer answer.
    EXPECT_EQ(ui->ControlAt(pause), nullptr);
    // The time scale is 0 here, so this tap also shows that controls still answer while the match
    // stands still.
    Tap("ResumeButton");
    EXPECT_EQ(GameManager::gameState, GameState::Start);
    EXPECT_FALSE(Shown("GameResumeMenu"));

    driver.PlayerCarDies();
    ASSERT_TRUE(Until([&] { return Shown("GameOverMenu"); }).happened);
    Tap("ContinueButton");
    EXPECT_EQ(GameManager::gameState, GameState::StandBy);
    EXPECT_FALSE(Shown("GameOverMenu"));
}

TEST_F(ScreensTest, TheResultScreenCountsRankKillsAndCoinsAndShowsANewBestAfterTheRank) {
    StartMatch();
    // These 37 deaths are not credited to the player; the two after them are. That makes 39 of 100
    // cars gone, so the player falls as number 61 with 2 kills.
    for (int i = 0; i < 37; ++i) driver.SimulatedDeath();
    driver.ComputerCarDies(gm->myID);
    driver.ComputerCarDies(gm->myID);
    const int coins = gm->getMoney;
    driver.PlayerCarDies();  // rank 61, a new best against the default 100
    ASSERT_TRUE(Until([&] { return Shown("GameOverMenu"); }).happened);
    auto* over = gm->gameOverMenu.get();
    EXPECT_TRUE(over->isNewScore);
    // Both counters are checked at their starting values: the rank runs down from 100, the kills
    // up from 0.
    EXPECT_EQ(over->survivor_UILabel->text, "100");
    EXPECT_EQ(over->kill_UILabel->text, "0");

    // Rank: 0.25 s wait, then one second down to the final value; the badge follows it.
    Took rank = Until([&] { return over->survivor_UILabel->text == "61"; });
    ASSERT_TRUE(rank.happened);
    EXPECT_NEAR(rank.game, 1.25, 0.05);
    EXPECT_FALSE(over->newScore->activeInHierarchy()) << "not before the count ends";
    Frames(2);
    EXPECT_TRUE(over->newScore->activeInHierarchy());
    EXPECT_EQ(over->kill_UILabel->text, "0") << "kills wait 1.5 s";

    // Coins are awaited last, so by the time they reach their total the kill count must have
    // reached 2.
    ASSERT_TRUE(Until([&] { return over->getMoney_UILabel->text == std::to_string(coins); }).happened);
    EXPECT_EQ(over->kill_UILabel->text, "2");
    EXPECT_EQ(over->best_UILabel->text, std::to_string(PlayerInformation::theBestSurviveScore));
}

TEST_F(ScreensTest, TheWinScreenCreditsTheBonusBeforeItsButtonsAndCaptionsByLanguage) {
    for (const char* language : {Localization::kChinese, Localization::kEnglish}) {
        SCOPED_TRACE(language);
        Localization::SetLanguage(language);
        // The first pass ends on the result screen, so the second has to tap its way back to
        // StandBy before it can start a match.
        if (GameManager::gameState != GameState::StandBy) {
            ASSERT_TRUE(Until([&] { return Shown("GameOverMenu"); }).happened);
            Tap("ContinueButton");
        }
        StartMatch();
        const int before = PlayerInformation::Money();
        // 100 cars less 99 leaves the player alone, which wins. None of these deaths is credited
        // to the player, so the money grows by exactly WinBonus.
        for (int i = 0; i < 99; ++i) driver.SimulatedDeath();
        ASSERT_TRUE(Shown("GameWinMenu"));
        GameWinMenu& win = *gm->gameWinMenu;
        Took credited = Until([&] { return PlayerInformation::Money() == before + GameManager::WinBonus; }, 20);
        ASSERT_TRUE(credited.happened);
        EXPECT_NEAR(credited.game, 5.25, 0.05);
        EXPECT_FALSE(win.buttons->activeInHierarchy());
        EXPECT_EQ(win.playerMoney_UILabel->text, std::to_string(before + GameManager::WinBonus));
        // Wrapping one side in std::string compares the characters; two plain char pointers would
        // compare addresses.
        const bool chinese = std::string(language) == Localization::kChinese;
        EXPECT_EQ(win.win_cn_UILabel->activeInHierarchy(), chinese);
        EXPECT_EQ(win.win_en_UILabel->activeInHierarchy(), !chinese);
        ASSERT_TRUE(Until([&] { return win.buttons->activeInHierarchy(); }).happened);
        Tap("WinContinueButton");
        EXPECT_TRUE(Shown("GameOverMenu"));
        EXPECT_EQ(gm->gameOverMenu->getMoneyCount, gm->getMoney);
    }
}

TEST_F(ScreensTest, PickupAndCoinTipsShowTheirTextThenFadeAway) {
    StartMatch();
    gm->GetItem(GameItemType::Weapon, WeaponType::Shotgun);
    ASSERT_TRUE(Shown("Tips_GetItem"));
    EXPECT_EQ(TextOf("Tips_GetItem"), Localization::Get("Got Shotgun"));
    driver.ComputerCarDies(gm->myID);
    ASSERT_TRUE(Until([&] { return Shown("Money"); }, 0.25).happened);
    EXPECT_EQ(TextOf("Money"), std::to_string(PlayerInformation::Money()));
    // Each tip pops, holds, fades and hides itself through its fade's finish notice.
    Took gone = Until([&] { return !Shown("Tips_GetItem") && !Shown("Money"); });
    // Both tips must be hidden in the same frame, so the one that goes last sets the measured
    // time.
    ASSERT_TRUE(gone.happened);
    EXPECT_NEAR(gone.game, 2.0, 0.1);
}

}  // namespace
}  // namespace brim::matchkit
