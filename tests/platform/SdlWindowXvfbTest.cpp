/*
 * Checks the platform against a real X server: input that xdotool sends from outside the process,
 * and pixels that the renderer draws. The fixture starts the display first, each test opens its
 * own window on it, and TearDown closes the window while the server is still there. The input test
 * gathers events over many pumps because X delivers them in its own time. The drawing test renders
 * a single frame and samples a few pixels from it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/XvfbDisplay.h"

namespace brim {
namespace {

// A real X window on a private Xvfb display, driven by xdotool as a person would.
class SdlWindowXvfbTest : public ::testing::Test {
protected:
    // Skipping here also skips the test body, while TearDown still runs; resetting the empty
    // platform pointer does nothing.
    void SetUp() override {
        if (!testkit::XvfbDisplay::Available()) GTEST_SKIP() << "Xvfb and xdotool are not installed";
        display = std::make_unique<testkit::XvfbDisplay>();
        ASSERT_TRUE(display->started()) << "Xvfb did not start";
    }
    void TearDown() override { platform.reset(); }

    std::unique_ptr<testkit::XvfbDisplay> display;  // outlives the window
    std::unique_ptr<SdlPlatform> platform;
};

TEST_F(SdlWindowXvfbTest, AClickAndArrowKeysFromXReachTheInputQueue) {
    WindowOptions o;
    o.title = "BrimhaulInputCheck";
    o.width = 320;
    o.height = 200;
    o.resizable = false;
    std::string error;
    platform = SdlPlatform::Open(o, &error);
    ASSERT_TRUE(platform) << error;
    EXPECT_EQ(platform->videoDriver(), "x11");
    // Ten pumps 20 ms apart give the window about 200 ms to appear and handle its first events
    // before xdotool looks for it.
    for (int i = 0; i < 10; ++i) {
        platform->PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // With no window manager the keyboard goes to the window under the pointer.
    const std::string cmd = "xdotool search --sync --name BrimhaulInputCheck windowfocus --sync "
                            "mousemove --window %1 40 50 sleep 0.1 mousedown 1 sleep 0.1 mouseup 1 "
                            "key Left key Up >/dev/null 2>&1";
    // std::system returns once xdotool has finished, so the whole click and both keys were sent
    // before the loop below begins to read. A failed search or a missing tool gives a non-zero
    // status.
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    bool down = false, up = false, left = false, upKey = false;
    Vector2 at;
    // The events may be spread over several frames, so the flags add up across pumps. The loop
    // ends once all four are seen, or gives up after 100 rounds of 20 ms, about two seconds.
    for (int i = 0; i < 100 && !(down && up && left && upKey); ++i) {
        platform->PumpEvents();
        for (const InputEvent& e : platform->input().frameEvents()) {
            if (e.type == InputEvent::Type::TouchDown && e.finger == InputEvent::MouseFinger) {
                down = true;
                at = e.position;
            }
            if (e.type == InputEvent::Type::TouchUp && e.finger == InputEvent::MouseFinger) up = true;
            if (e.type == InputEvent::Type::KeyDown && e.key == Key::Left) left = true;
            if (e.type == InputEvent::Type::KeyDown && e.key == Key::Up) upKey = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(down);
    EXPECT_TRUE(up);
    EXPECT_TRUE(left);
    EXPECT_TRUE(upKey);
    EXPECT_NEAR(at.x, 40, 1);
    EXPECT_NEAR(at.y, 200 - 50, 1);  // origin bottom-left
}

TEST_F(SdlWindowXvfbTest, TheWindowShowsALitGroundWithABoxAndItsShadow) {
    WindowOptions o;
    o.width = 320;
    o.height = 200;
    std::string error;
    platform = SdlPlatform::Open(o, &error);
    ASSERT_TRUE(platform) << error;
    {
        // This scope ends the renderer and then the scene before TearDown closes the window that
        // the renderer was created on.
        Scene scene;
        auto renderer = GlRenderer::Create(scene, *platform, &error);
        ASSERT_TRUE(renderer) << error;
        renderer->SetCaptureFrames(true);
        GameObject& camObj = scene.CreateObject("Camera");
        // The camera looks straight down from a height of 30, so ground positions can be sampled
        // without the box hiding them.
        camObj.transform().SetEulerAngles({90, 0, 0});
        camObj.transform().SetPosition({0, 30, 0});
        Camera& cam = camObj.AddComponent<Camera>();
        cam.orthographicSize = 8;
        GameObject& sun = scene.CreateObject("Sun");
        sun.transform().SetEulerAngles({45, 90, 0});  // shining toward +x: shadows fall to the right
        sun.AddComponent<Light>().shadowStrength = 1;
        scene.CreateObject("Ground").AddComponent<MeshRenderer>(Mesh::Plane(40, 40), Material::Lit({0.6f, 0.6f, 0.6f}));
        GameObject& box = scene.CreateObject("Box");
        // A box two units high centred at y = 1 rests on the ground and has its top face at y = 2,
        // the height sampled below.
        box.transform().SetPosition({0, 1, 0});
        box.AddComponent<MeshRenderer>(Mesh::Box({2, 2, 2}), Material::Lit(Color::red()));
        platform->PumpEvents();
        scene.Tick(1.0 / 60.0);
        const Image& img = renderer->lastFrame();
        ASSERT_EQ(img.width, 320);
        // Goes from a world point through the camera to a pixel, so the samples follow the camera
        // settings instead of fixed pixel positions.
        auto at = [&](Vector3 p) {
            const Vector3 s = cam.WorldToScreenPoint(p);
            return img.At(static_cast<int>(s.x), static_cast<int>(s.y));
        };
        const std::uint8_t* top = at({0, 2, 0});
        EXPECT_GT(top[0], 100);
        EXPECT_LT(top[1], 30);
        // The box ends at x = 1 and is 2 high, so a sun at 45 degrees casts its shadow from x = 1
        // to x = 3. The point x = 2 lies in the middle of it, and x = -2 is its mirror image on
        // the lit side.
        const float shadow = at({2, 0, 0})[1], lit = at({-2, 0, 0})[1];
        EXPECT_LT(shadow, lit * 0.75f) << shadow << " vs " << lit;
    }
}

}  // namespace
}  // namespace brim
