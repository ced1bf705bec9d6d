// The autopilot's way through the screens of the assembled game: the start button once it
// shows, the win screen's button once it appears, and done at the result screen.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Scene.h"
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

}  // namespace
}  // namespace brim
