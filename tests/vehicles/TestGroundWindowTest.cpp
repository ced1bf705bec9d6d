/*
 * Runs the test ground in a real window on a virtual X display, sends it mouse and key input with
 * xdotool, and reads the results from the scene's components. SetUp starts the display, opens the
 * window, loads the scene and then gives the window the focus, since each step needs the one
 * before. Input takes effect while frames run, so Frames() has to follow each command before its
 * result is checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Display.h"
#include "game/hud/GameCamera.h"
#include "game/scene/TestGroundScene.h"
#include "game/vehicles/SimpleCarController.h"
#include "game/vehicles/TurboButton.h"
#include "tests/support/XvfbDisplay.h"

namespace brim {
namespace {

// The test ground in a real X window: xdotool holds the mouse on a screen half and presses
// the keys, as a person at a desk would, and the car, its turbo and the camera answer.
class TestGroundWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also skips the test body, so a machine without the tools reports a skip
        // and not a failure.
        if (!testkit::XvfbDisplay::Available()) GTEST_SKIP() << "Xvfb and xdotool are not installed";
        x = std::make_unique<testkit::XvfbDisplay>();
        ASSERT_TRUE(x->started()) << "Xvfb did not start";
        DisplayOptions options;
        options.mode = DisplayOptions::Mode::Window;
        options.window.title = "BrimhaulTestGround";
        options.window.width = 640;
        options.window.height = 360;
        options.window.resizable = false;
        options.window.vsync = false;
        std::string error;
        screen = Display::Open(scene, options, &error);
        ASSERT_TRUE(screen) << error;
        TestGroundScene::Register(scene);
        scene.LoadScene(TestGroundScene::Name);
        Frames(5);
        GameObject* player = scene.FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        car = player->GetComponent<SimpleCarController>();
        GameObject* rig = scene.FindWithTag("GameCamera");
        ASSERT_NE(rig, nullptr);
        camera = rig->GetComponent<GameCamera>();
        // With no window manager the keyboard goes to the window under the pointer.
        ASSERT_EQ(X("search --sync --name BrimhaulTestGround windowfocus --sync mousemove --window %1 320 300"), 0);
    }
    // Returns the shell's status, where 0 means the command succeeded. The shell also expands the
    // $(...) search that the mouse command uses to find the window.
    int X(const std::string& args) { return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()); }
    // Each tick is a fixed 1/60 s, so Frames(90) is 1.5 s of game time however fast the machine
    // runs.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            screen->NextFrame();
            scene.Tick(1.0 / 60.0);
        }
    }
    float Yaw() { return car->transform().eulerAngles().y; }

    std::unique_ptr<testkit::XvfbDisplay> x;  // first in, last out
    Scene scene;
    PhysicsWorld physics{scene};
    // Declared after the X display and the scene, so it is destroyed while both still exist.
    std::unique_ptr<Display> screen;
    SimpleCarController* car = nullptr;
    GameCamera* camera = nullptr;
};

// Gives the signed turn between two headings the short way round, within -180 to 180: from 350 to
// 10 the difference is -340, and adding 360 gives 20.
float TurnedBy(float from, float to) {
    float d = to - from;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}

TEST_F(TestGroundWindowTest, MouseHalvesArrowKeysAndQDriveTheCarAndTheCameraFollows) {
    Frames(90);  // the car sets off on its own
    EXPECT_GT(car->CurrentSpeed(), 5.0f);
    EXPECT_EQ(car->steerInput, 0.0f);

    float before = Yaw();
    // The window is 640 wide, so x = 560 lies in the right half. The button stays down until the
    // mouseup below.
    ASSERT_EQ(X("mousemove --window $(xdotool search --name BrimhaulTestGround) 560 200 mousedown 1"), 0);
    Frames(40);
    EXPECT_EQ(car->steerInput, 1.0f) << "the right half steers right";
    EXPECT_GT(TurnedBy(before, Yaw()), 5.0f);
    ASSERT_EQ(X("mouseup 1"), 0);
    Frames(5);
    EXPECT_EQ(car->steerInput, 0.0f);

    before = Yaw();
    ASSERT_EQ(X("keydown Left"), 0);
    Frames(40);
    EXPECT_EQ(car->steerInput, -1.0f);
    EXPECT_LT(TurnedBy(before, Yaw()), -5.0f);
    ASSERT_EQ(X("keyup Left"), 0);

    auto* turbo = scene.Find("TurboButton")->GetComponent<TurboButton>();
    // Q counts only while the turbo button is shown, so a car that is already too fast would make
    // the turbo check fail for another reason.
    ASSERT_LT(car->CurrentSpeed(), TurboButton::ShowBelowSpeed);
    ASSERT_EQ(X("key q"), 0);
    Frames(10);
    EXPECT_TRUE(turbo->isTurboing);

    Frames(120);
    const Vector3 rig = camera->transform().position(), at = car->transform().position();
    // Height is set to 0 on both sides, so only the distance over the ground counts.
    EXPECT_LT((Vector3{rig.x, 0, rig.z} - Vector3{at.x, 0, at.z}).magnitude(), 25.0f) << "the rig follows";
    EXPECT_GT(camera->size, camera->minSize) << "zoomed out with speed";
}

}  // namespace
}  // namespace brim
