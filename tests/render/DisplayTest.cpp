/*
 * Opens a Display on a scene in headless and in offscreen mode and checks what each gives the
 * game. Headless answers screen questions without drawing, while offscreen draws real pixels and
 * ends its own frame loop after a requested screenshot. In both, the caller alternates NextFrame
 * with its own work on the scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"

namespace brim {
namespace {

TEST(Display, HeadlessDrawsNothingButAnswersScreenQuestions) {
    Scene scene;
    DisplayOptions o;
    o.mode = DisplayOptions::Mode::Headless;
    o.window.width = 1920;
    o.window.height = 1080;
    auto d = Display::Open(scene, o);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->renderer().drawsPixels());
    EXPECT_FALSE(d->renderer().RequestScreenshot("never.png", 0));
    Camera& cam = scene.CreateObject("Camera").AddComponent<Camera>();
    EXPECT_EQ(cam.WorldToScreenPoint(cam.transform().forward() * 5.0f), Vector3(960, 540, 5));
    EXPECT_TRUE(d->NextFrame());
    // Game code finds the input and the platform through the scene.
    ASSERT_EQ(scene.Get<Input>(), &d->platform().input());
    EXPECT_EQ(scene.Get<Platform>(), &d->platform());
    // Destroying the display takes its services out of the scene, which outlives it, so later
    // lookups find null and not a dangling pointer.
    d.reset();
    EXPECT_EQ(scene.Get<Input>(), nullptr);
    EXPECT_EQ(scene.Get<Renderer>(), nullptr);
}

TEST(Display, OffscreenRunEndsOnceTheScreenshotIsWritten) {
    setenv("SDL_VIDEODRIVER", "x11", 1);  // the mode must win over the environment
    Scene scene;
    DisplayOptions o;
    o.mode = DisplayOptions::Mode::Offscreen;
    o.window.width = 160;
    o.window.height = 120;
    std::string error;
    auto d = Display::Open(scene, o, &error);
    ASSERT_TRUE(d) << error;
    // The environment belongs to the whole process, so this value also holds for tests that run
    // afterwards.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_EQ(dynamic_cast<SdlPlatform&>(d->platform()).videoDriver(), "offscreen");
    scene.CreateObject("Camera").AddComponent<Camera>().backgroundColor = Color::red();
    const std::string path = ::testing::TempDir() + "brimhaul_display.png";
    // A file left by an earlier run would otherwise let the read below succeed without a new
    // screenshot.
    std::filesystem::remove(path);
    ASSERT_TRUE(d->renderer().RequestScreenshot(path, 0.2));
    int frames = 0;
    // The limit of 100 frames ends the loop even if the screenshot never completes.
    while (d->NextFrame() && frames < 100) {
        scene.Tick(0.05);
        ++frames;
    }
    EXPECT_EQ(frames, 4);  // the 4th frame is drawn at game time 0.2
    const Image img = Image::ReadPng(path);
    ASSERT_EQ(img.width, 160);
    EXPECT_EQ(img.At(80, 60)[0], 255);
    EXPECT_EQ(img.At(80, 60)[1], 0);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace brim
