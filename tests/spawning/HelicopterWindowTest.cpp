// The victory helicopter as the winner sees it in a real X window: after the last opponent
// falls it flies in and hovers over the player's car, drawn in the picture over the win
// screen's backdrop. The frame is kept as screenshots/helicopter_hovering.png.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "game/match/GameManager.h"
#include "game/match/MatchDriver.h"
#include "game/spawning/Helicopter.h"
#include "tests/support/GameScreen.h"
#include "tests/support/XvfbDisplay.h"

namespace brim {
namespace {

TEST(HelicopterWindowTest, AfterAWinItHoversOverTheWinnerInThePicture) {
    if (!testkit::XvfbDisplay::Available()) GTEST_SKIP() << "Xvfb and xdotool are not installed";
    testkit::XvfbDisplay x("1400x800x24");
    ASSERT_TRUE(x.started()) << "Xvfb did not start";
    testkit::GameScreen game;
    std::string error;
    ASSERT_TRUE(game.Open(83, testkit::WindowOf("BrimhaulHelicopter", 1280, 720), error)) << error;
    Scene& scene = game.scene;
    MatchDriver driver{scene};
    ASSERT_TRUE(game.RunUntil([&] { return scene.Find("StartGameButton") != nullptr; }, 30.0));
    ASSERT_TRUE(driver.PressStart());
    game.RunUntil([] { return false; }, 1.0);
    // The last survivor left by the simulation: the player wins.
    while (GameManager::leftSurvivorCount > 1 && GameManager::gameState == GameState::Start) driver.SimulatedDeath();
    ASSERT_EQ(GameManager::gameState, GameState::End);
    auto* heli = dynamic_cast<Helicopter*>(game.manager().helicopter.get());
    ASSERT_NE(heli, nullptr);
    ASSERT_TRUE(heli->gameObject().activeSelf());

    // In, slowed down and at rest over the car: a few seconds of flight at 30 frames a second.
    const double frame = 1.0 / 30.0;
    ASSERT_TRUE(game.RunUntil([&] { return heli->distance > 0 && heli->distance < 10.5f && heli->currentSpeed < 1.0f; },
                              30.0, frame))
        << "still " << heli->distance << " units off at " << heli->currentSpeed;
    const Image shot = game.screen->renderer().lastFrame();
    ASSERT_EQ(shot.width, 1280);
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(shot.WritePng("screenshots/helicopter_hovering.png"));

    const Camera* cam = Camera::Main(scene);
    ASSERT_NE(cam, nullptr);
    const Vector3 at = cam->WorldToScreenPoint(heli->transform().position());
    const Vector3 car = cam->WorldToScreenPoint(scene.FindWithTag("Player")->transform().position());
    EXPECT_GT(at.x, shot.width * 0.1f);
    EXPECT_LT(at.x, shot.width * 0.9f);
    EXPECT_GT(at.y, shot.height * 0.1f);
    EXPECT_LT(at.y, shot.height * 0.9f);
    // 10 units off and 20 up, it shows above the car in the top-down view.
    EXPECT_LT(std::hypot(at.x - car.x, at.y - car.y), shot.height * 0.4f) << "over the winner";

    // The same frame without it: the helicopter is what changes there, so it is drawn and seen.
    heli->gameObject().SetActive(false);
    game.Frame(0.0);
    const Image without = game.screen->renderer().lastFrame();
    EXPECT_GT(testkit::ChangedPixels(shot, without, at, 80), 400) << "the helicopter shows in the picture";
}

}  // namespace
}  // namespace brim
