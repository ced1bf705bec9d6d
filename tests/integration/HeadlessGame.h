#pragma once
// The assembled game in this process as the headless executable runs it: an in-memory
// profile of a returning player, the physics world, the headless display (input and screen
// size) and the game scene, loaded with a seed. Shared by the whole-match tests and the
// match benchmark.
#include <cstdint>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Display.h"
#include "game/match/Autopilot.h"
#include "game/match/GameManager.h"
#include "game/scene/GameScene.h"
#include "tests/support/ReturningPlayer.h"

namespace brim::testkit {

class HeadlessGame {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // `mode` other than Headless draws the game with GL ES (the view benchmark).
    explicit HeadlessGame(std::uint64_t seed, DisplayOptions::Mode mode = DisplayOptions::Mode::Headless) {
        profile.Begin(seed, scene);
        DisplayOptions options;
        options.mode = mode;
        options.window.vsync = false;
        options.window.resizable = false;
        screen = Display::Open(scene, options);
        GameScene::Register(scene);
        loaded = screen && scene.LoadScene(GameScene::Name);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Autopilot& AddAutopilot() { return scene.CreateObject("Autopilot").AddComponent<Autopilot>(); }
    void Frame() {
        screen->NextFrame();
        scene.Tick(kFrame);
    }
    GameManager& manager() const { return *scene.FindWithTag("GameManager")->GetComponent<GameManager>(); }

    ReturningPlayer profile;  // first in, last out
    Scene scene;
    PhysicsWorld physics{scene};
    std::unique_ptr<Display> screen;
    bool loaded = false;
};

}  // namespace brim::testkit
