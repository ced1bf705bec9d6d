// The autopilot's way through the screens of the assembled game: the start button once it
// shows, the win screen's button once it appears, and done at the result screen.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRoot.h"
#include "game/match/Autopilot.h"
#include "game/match/GameManager.h"
#include "game/match/MatchDriver.h"
#include "game/match/MatchSummary.h"
#include "tests/integration/HeadlessGame.h"

namespace brim {
namespace {

class AutopilotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.loaded);
        autopilot = &game.AddAutopilot();
    }
    void Frame() { game.Frame(); }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += testkit::HeadlessGame::kFrame) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    testkit::HeadlessGame game{17};
    Scene& scene = game.scene;
    MatchDriver driver{scene};
    Ref<Autopilot> autopilot;
};

TEST_F(AutopilotTest, StartsWhenTheButtonShowsAndLeavesAWonMatchAtTheResultScreen) {
    // Until the map is ready the start button is hidden and nothing is pressed.
    while (!scene.Find("StartGameButton")) {
        ASSERT_EQ(GameManager::gameState, GameState::StandBy);
        ASSERT_EQ(autopilot->stage, Autopilot::Stage::WaitingForStart);
        ASSERT_LT(scene.time().time, 30.0) << "the start button never showed";
        Frame();
    }
    Frame();
    EXPECT_EQ(GameManager::gameState, GameState::Start);
    EXPECT_EQ(autopilot->stage, Autopilot::Stage::Driving);

    // Everybody else falls elsewhere on the island.
    for (int i = 0; i < GameManager::MatchSurvivors - 1; ++i) driver.SimulatedDeath();
    ASSERT_EQ(GameManager::gameState, GameState::End);
    ASSERT_TRUE(RunUntil([&] { return scene.Find("WinContinueButton") != nullptr; }, 20.0));
    EXPECT_FALSE(autopilot->finished()) << "the win screen's button has only just appeared";
    ASSERT_TRUE(RunUntil([&] { return autopilot->finished(); }, 5.0));
    EXPECT_NE(scene.Find("GameOverMenu"), nullptr);

    const MatchSummary summary = MatchSummary::Of(scene);
    EXPECT_EQ(summary.result, "victory");
    EXPECT_EQ(summary.rank, 1);
    EXPECT_EQ(summary.coins, summary.kills + GameManager::WinBonus) << "the bonus comes before the button";

    // Done means done: nothing more is pressed, so the result screen stays.
    RunUntil([] { return false; }, 2.0);
    EXPECT_EQ(GameManager::gameState, GameState::End);
}

// A tutorial page's close button is pressed as soon as it shows in the overlay, while it
// shows; an object of that name elsewhere in the scene is no control a thumb could reach.
TEST_F(AutopilotTest, PressesTheOverlaysButtonOnlyWhileItShows) {
    ASSERT_TRUE(RunUntil([] { return GameManager::gameState == GameState::Start; }, 30.0));
    UIRoot* ui = scene.Get<UIRoot>();
    ASSERT_NE(ui, nullptr);
    auto button = [&](GameObject* parent, int& clicks) -> GameObject& {
        GameObject& obj = scene.CreateObject("EndButton", parent);
        obj.AddComponent<Button>().onClick.push_back([&clicks] { ++clicks; });
        return obj;
    };
    int decoyClicks = 0, pageClicks = 0, hiddenClicks = 0;
    button(nullptr, decoyClicks);
    GameObject& page = scene.CreateObject("TutorialPage", &ui->gameObject());
    page.SetActive(false);
    GameObject& hidden = button(&ui->gameObject(), hiddenClicks);
    hidden.SetActive(false);
    GameObject& close = button(&page, pageClicks);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(decoyClicks, 0) << "outside the overlay";
    EXPECT_EQ(pageClicks + hiddenClicks, 0) << "nothing of that name shows in the overlay";

    page.SetActive(true);
    Frame();
    EXPECT_EQ(pageClicks, 1) << "pressed in the first frame it shows";
    close.GetComponent<Button>()->isEnabled = false;
    Frame();
    EXPECT_EQ(pageClicks, 1) << "shown but switched off";
    close.GetComponent<Button>()->isEnabled = true;
    page.SetActive(false);
    hidden.SetActive(true);
    Frame();
    Frame();
    EXPECT_EQ(pageClicks, 1) << "the page is gone";
    EXPECT_EQ(hiddenClicks, 2) << "the other one now shows";
    EXPECT_EQ(decoyClicks, 0);
}

}  // namespace
}  // namespace brim
