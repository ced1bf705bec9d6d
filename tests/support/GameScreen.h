#pragma once
// The assembled game drawn by the real renderer, in a window or off screen, as a returning
// player meets it in English, loaded with a seed. Every frame drawn is kept for the test to
// look at.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Display.h"
#include "engine/ui/Localization.h"
#include "game/match/GameManager.h"
#include "game/scene/GameScene.h"
#include "tests/support/ReturningPlayer.h"

namespace brim::testkit {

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

}  // namespace brim::testkit
