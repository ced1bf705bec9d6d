#pragma once
// The assembled game drawn by the real renderer, in a window or off screen, as a returning
// player meets it in English, loaded with a seed. Every frame drawn is kept for the test to
// look at.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Display.h"
#include "engine/render/Image.h"
#include "engine/ui/Localization.h"
#include "game/match/GameManager.h"
#include "game/scene/GameScene.h"
#include "tests/support/ReturningPlayer.h"

namespace brim::testkit {

// A fixed-size window of the given title, drawn as fast as frames come.
inline DisplayOptions WindowOf(const char* title, int width, int height) {
    DisplayOptions options;
    options.mode = DisplayOptions::Mode::Window;
    options.window.title = title;
    options.window.width = width;
    options.window.height = height;
    options.window.resizable = false;
    options.window.vsync = false;
    return options;
}

class GameScreen {
public:
    // Opens the display and loads the game; false, with `error` set, when that fails (no
    // display when `screen` stays null).
    bool Open(std::uint64_t seed, const DisplayOptions& options, std::string& error) {
        profile.Begin(seed, scene);
        Localization::Load(Localization::DefaultDir());
        Localization::SetLanguage(Localization::kEnglish);
        screen = Display::Open(scene, options, &error);
        if (!screen) return false;
        screen->renderer().SetCaptureFrames(true);
        GameScene::Register(scene);
        if (scene.LoadScene(GameScene::Name)) return true;
        error = "the game scene did not load";
        return false;
    }

    void Frame(double dt) {
        screen->NextFrame();
        scene.Tick(dt);
    }
    // Frames of `dt` until `done` or `seconds` of them have run; whether `done` came.
    bool RunUntil(const std::function<bool()>& done, double seconds, double dt = 0.1) {
        for (double t = 0; t < seconds; t += dt) {
            if (done()) return true;
            Frame(dt);
        }
        return done();
    }
    GameManager& manager() const { return *scene.FindWithTag("GameManager")->GetComponent<GameManager>(); }

    ReturningPlayer profile;  // first in, last out
    Scene scene;
    PhysicsWorld physics{scene};
    std::unique_ptr<Display> screen;
};

// Pixels of the square of half side `r` around the screen point `at` that differ between
// two frames of one size by more than a faint shading: what one thing drawn there adds.
inline int ChangedPixels(const Image& a, const Image& b, const Vector3& at, int r) {
    const int cx = static_cast<int>(at.x), cy = static_cast<int>(at.y);
    int n = 0;
    for (int y = std::max(0, cy - r); y < std::min(a.height, cy + r); ++y)
        for (int x = std::max(0, cx - r); x < std::min(a.width, cx + r); ++x) {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60 ? 1 : 0;
        }
    return n;
}

}  // namespace brim::testkit
