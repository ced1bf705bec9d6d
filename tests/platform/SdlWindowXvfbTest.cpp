#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace brim {
namespace {

bool OnPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A real X window on a private Xvfb display, driven by xdotool as a person would.
class SdlWindowXvfbTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are not installed";
        display_ = 90 + static_cast<int>(getpid() % 500);
        const std::string name = ":" + std::to_string(display_);
        server_ = fork();
        ASSERT_GE(server_, 0);
        if (server_ == 0) {
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display_);
        for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(std::filesystem::exists(socket)) << "Xvfb did not start";
        savedDisplay_ = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        savedDriver_ = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
        setenv("DISPLAY", name.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    void TearDown() override {
        platform.reset();
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
        if (!savedDisplay_.empty()) setenv("DISPLAY", savedDisplay_.c_str(), 1);
        else unsetenv("DISPLAY");
        if (!savedDriver_.empty()) setenv("SDL_VIDEODRIVER", savedDriver_.c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
    }

    std::unique_ptr<SdlPlatform> platform;
    pid_t server_ = -1;
    int display_ = 0;
    std::string savedDisplay_, savedDriver_;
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
    for (int i = 0; i < 10; ++i) {
        platform->PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // With no window manager the keyboard goes to the window under the pointer.
    const std::string cmd = "xdotool search --sync --name BrimhaulInputCheck windowfocus --sync "
                            "mousemove --window %1 40 50 sleep 0.1 mousedown 1 sleep 0.1 mouseup 1 "
                            "key Left key Up >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    bool down = false, up = false, left = false, upKey = false;
    Vector2 at;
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
        Scene scene;
        auto renderer = GlRenderer::Create(scene, *platform, &error);
        ASSERT_TRUE(renderer) << error;
        renderer->SetCaptureFrames(true);
        GameObject& camObj = scene.CreateObject("Camera");
        camObj.transform().SetEulerAngles({90, 0, 0});
        camObj.transform().SetPosition({0, 30, 0});
        Camera& cam = camObj.AddComponent<Camera>();
        cam.orthographicSize = 8;
        GameObject& sun = scene.CreateObject("Sun");
        sun.transform().SetEulerAngles({45, 90, 0});  // shining toward +x: shadows fall to the right
        sun.AddComponent<Light>().shadowStrength = 1;
        scene.CreateObject("Ground").AddComponent<MeshRenderer>(Mesh::Plane(40, 40), Material::Lit({0.6f, 0.6f, 0.6f}));
        GameObject& box = scene.CreateObject("Box");
        box.transform().SetPosition({0, 1, 0});
        box.AddComponent<MeshRenderer>(Mesh::Box({2, 2, 2}), Material::Lit(Color::red()));
        platform->PumpEvents();
        scene.Tick(1.0 / 60.0);
        const Image& img = renderer->lastFrame();
        ASSERT_EQ(img.width, 320);
        auto at = [&](Vector3 p) {
            const Vector3 s = cam.WorldToScreenPoint(p);
            return img.At(static_cast<int>(s.x), static_cast<int>(s.y));
        };
        const std::uint8_t* top = at({0, 2, 0});
        EXPECT_GT(top[0], 100);
        EXPECT_LT(top[1], 30);
        const float shadow = at({2, 0, 0})[1], lit = at({-2, 0, 0})[1];
        EXPECT_LT(shadow, lit * 0.75f) << shadow << " vs " << lit;
    }
}

}  // namespace
}  // namespace brim
