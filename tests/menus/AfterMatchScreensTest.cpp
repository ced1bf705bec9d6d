// A first run through the drawn controls: the tutorial pages at the first match, then the
// result screen's reward video, free gift and rating, and the rating prompt on the way
// back to stand-by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"
#include "game/ads/AD.h"
#include "game/ads/PublisherServices.h"
#include "game/menus/FreeGiftTimer.h"
#include "game/menus/GameOverMenu.h"
#include "game/menus/GameTutorial.h"
#include "game/menus/RateWindow.h"
#include "game/match/PlayerInformation.h"
#include "tests/menus/GiftClock.h"
#include "tests/menus/ScreensKit.h"
#include "tests/support/RecordingOpener.h"

namespace brim::matchkit {
namespace {

using testkit::RecordingOpener;

// The game scene with its own tutorial, rating prompt, ad layer (on the development host)
// and gift timer in place of the doubles; the network date comes when the test says.
class FirstRun : public ScreensTest {
protected:
    // The clock and the ad host go in before the base set-up builds the scene, so that whatever
    // looks them up while starting finds these. The parts fetched with Find exist only afterwards.
    void SetUp() override {
        TimeTools::SetTimeSource(&clock);
        scene.Provide<PublisherServices>(&host);
        ScreensTest::SetUp();
        auto* series = scene.Find("GameTutorial")->GetComponent<GameTutorial>();
        gm->gameTutorial = series;
        gm->rateWindow = scene.Find("UI")->GetComponentInChildren<RateWindow>(true);
        ASSERT_NE(gm->rateWindow.get(), nullptr);
        gm->gameOverMenu->ad = scene.Find("AD")->GetComponent<AD>();
        timer = gm->gameObject().GetComponent<FreeGiftTimer>();
        // The held worker keeps the timer's date request until a test runs it, so the screens can
        // be seen both before and after the date arrives.
        timer->worker = &worker;
    }
    void TearDown() override {
        ScreensTest::TearDown();
        // The clock is a member of this fixture; leaving it installed would give later tests a
        // pointer to a destroyed object.
        TimeTools::SetTimeSource(nullptr);
    }
    // Expects the first page to be open already. Each tap closes one page and opens the next, and
    // page names count from 1. The match is frozen meanwhile, so the close button's delay has to
    // run on real time.
    void CloseEveryTutorialPage(int pages) {
        for (int page = 0; page < pages; ++page) {
            SCOPED_TRACE(page);
            EXPECT_TRUE(Shown(("Tutorial_en_" + std::to_string(page + 1)).c_str()));
            EXPECT_EQ(TimeScale(), 0.0f);
            EXPECT_FALSE(Shown("EndButton")) << "not in the first second";
            RunFor(1.1);
            ASSERT_TRUE(Shown("EndButton"));
            Tap("EndButton");
        }
    }

    // Declared before host, which keeps a reference to it, so that it is built first and destroyed
    // last.
    RecordingOpener opener;
    DevelopmentHostServices host{opener};
    giftkit::SetClock clock;
    giftkit::HeldWorker worker;
    FreeGiftTimer* timer = nullptr;
};

TEST_F(FirstRun, TutorialThenVideoGiftAndRatingOnTheWayBack) {
    StartMatch();
    CloseEveryTutorialPage(4);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(store->GetInt("TutorialFinished"), 1);
    ASSERT_FALSE(worker.calls.empty());
    // The last entry is the newest request.
    worker.Run(worker.calls.size() - 1);  // the date arrives: the default gift date is long past

    for (int i = 0; i < 30; ++i) driver.SimulatedDeath();
    driver.PlayerCarDies();  // rank 70: good enough for the rating prompt
    ASSERT_TRUE(Until([&] { return Shown("GameOverMenu"); }).happened);
    Frames(2);

    const int before = PlayerInformation::Money();
    ASSERT_TRUE(Shown("WatchVideoButton"));
    EXPECT_EQ(TextOf("WatchVideoMoney"), "+100");
    Tap("WatchVideoButton");
    // The development host answers during the tap, so the money is there with no frame run in
    // between.
    EXPECT_EQ(PlayerInformation::Money(), before + 100);
    EXPECT_FALSE(Shown("WatchVideoButton"));
    // The balance label appears half a second after the payment.
    RunFor(0.6);
    EXPECT_EQ(TextOf("PlayerMoney"), std::to_string(before + 100));

    ASSERT_TRUE(Shown("GetGiftButton"));
    Tap("GetGiftButton");
    ASSERT_TRUE(Shown("GameGiftMenu"));
    // The button is still there, but a touch at its centre must land on something else while the
    // gift window is open.
    EXPECT_NE(ui->ControlAt(CentreOf("ContinueButton")), scene.Find("ContinueButton")) << "the window covers the screen";
    Tap("BigMoney");
    // The video's 100 is taken off so that only the gift is measured against its range of 150 to
    // 399.
    const int gift = PlayerInformation::Money() - (before + 100);
    EXPECT_GE(gift, 150);
    EXPECT_LE(gift, 399);
    RunFor(1.1);
    Tap("GiftBackButton");
    EXPECT_FALSE(Shown("GameGiftMenu"));
    RunFor(1.1);
    EXPECT_FALSE(Shown("GetGiftButton"));
    EXPECT_TRUE(Shown("LeftTime"));
    // Taking the gift starts a new wait of three hours. Only hours and minutes are compared,
    // because the seconds depend on how many ticks have passed.
    EXPECT_EQ(TextOf("LeftTime").substr(0, 5), "2:59:");

    Tap("GiveMeGradeButton");
    EXPECT_EQ(opener.opened, (std::vector<std::string>{DevelopmentHostServices::DefaultStoreUrl}));

    Tap("ContinueButton");
    ASSERT_TRUE(Shown("RateWindow")) << "the first good match shows the prompt";
    EXPECT_FALSE(Shown("GameOverMenu"));
    // With no stored value the prompt is shown and the countdown starts at 10. Closing it takes
    // the same way back to stand-by, which asks once more: 10 becomes 9, the prompt stays away and
    // the match resets.
    EXPECT_EQ(store->GetInt("Rate"), 10);
    Tap("LaterButton");
    EXPECT_FALSE(Shown("RateWindow"));
    EXPECT_EQ(GameManager::gameState, GameState::StandBy);
    EXPECT_EQ(store->GetInt("Rate"), 9) << "closing asks again, which counts down";

    // The next match: no tutorial, and no prompt until the countdown runs out.
    StartMatch();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Shown("Tutorial_en_1"));
}

TEST_F(FirstRun, TheMainMenuOpensTheGiftTheTutorialAndTheRatingPromptAndComesBack) {
    RunFor(1.1);
    ASSERT_TRUE(Shown("GameMainMenu"));

    Tap("GiftButton");
    ASSERT_TRUE(Shown("FreeGiftPanel"));
    EXPECT_FALSE(Shown("GameMainMenu"));
    EXPECT_EQ(TextOf("LeftTime"), Localization::Get("Connecting"));
    EXPECT_FALSE(Shown("PanelGetGiftButton")) << "no gift before the date is in";
    worker.Run(worker.calls.size() - 1);
    // The gift area catches up about once a second, so the new date needs this long to reach the
    // screen.
    RunFor(1.1);
    ASSERT_TRUE(Shown("PanelGetGiftButton"));
    const int before = PlayerInformation::Money();
    Tap("PanelGetGiftButton");
    ASSERT_TRUE(Shown("GameGiftMenu"));
    Tap("BigMoney");
    EXPECT_GT(PlayerInformation::Money(), before);
    RunFor(1.1);
    Tap("GiftBackButton");
    EXPECT_FALSE(Shown("GameGiftMenu"));
    EXPECT_FALSE(Shown("PanelGetGiftButton")) << "the next gift is three hours away";
    RunFor(1.1);
    EXPECT_EQ(TextOf("LeftTime").substr(0, 5), "2:59:");
    Tap("GiftPanelBackButton");
    EXPECT_TRUE(Shown("GameMainMenu"));
    EXPECT_FALSE(Shown("FreeGiftPanel"));

    Tap("TutorialButton");
    CloseEveryTutorialPage(4);
    EXPECT_TRUE(Shown("GameMainMenu")) << "back to the menu after the last page";
    EXPECT_EQ(TimeScale(), 1.0f);

    Tap("RateButton");
    ASSERT_TRUE(Shown("RateWindow"));
    Tap("RateNowButton");
    EXPECT_EQ(opener.opened.size(), 1u);
    EXPECT_FALSE(Shown("RateWindow"));
    EXPECT_TRUE(Shown("GameMainMenu"));
    EXPECT_EQ(GameManager::gameState, GameState::StandBy);
    // The countdown is written when the prompt is asked whether to show; this button opens it
    // without asking, so the key never comes into being.
    EXPECT_FALSE(store->HasKey("Rate")) << "the menu's prompt leaves the countdown alone";
    EXPECT_EQ(Count(journal, "GameResetSystem.ResetAll"), 0) << "and does not reset the stand-by";
}

TEST_F(ScreensTest, TheWinCaptionIsSpeltPieceByPieceAfterItPopsIn) {
    StartMatch();
    // 99 deaths leave the player as the last survivor, which wins the match.
    for (int i = 0; i < 99; ++i) driver.SimulatedDeath();
    ASSERT_TRUE(Shown("GameWinMenu"));
    ASSERT_TRUE(Until([&] { return Shown("Win_en"); }, 10).happened);
    EXPECT_EQ(TextOf("Win_en"), "");
    std::vector<std::string> seen;
    // Records the text only when it changes, so the list holds the order of the steps whatever
    // their timing. If the caption never completes, the comparison below fails on the shorter
    // list.
    Until([&] {
        if (seen.empty() || seen.back() != TextOf("Win_en")) seen.push_back(TextOf("Win_en"));
        return seen.back() == "  W I N";
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"", "  W", "  W I", "  W I N"}));
}

}  // namespace
}  // namespace brim::matchkit
