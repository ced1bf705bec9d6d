#pragma once
// The assembled game in this process as the headless executable runs it: an in-memory
// profile, the physics world, the headless display (input and screen size) and the game
// scene, loaded with a seed. Shared by the whole-match tests and the match benchmark.
#include <cstdint>
#include <memory>
#include <sstream>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SqliteStore.h"
#include "engine/render/Display.h"
#include "game/match/Autopilot.h"
#include "game/match/GameManager.h"
#include "game/match/PlayerInformation.h"
#include "game/scene/GameScene.h"

namespace brim::testkit {

class HeadlessGame {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // `mode` other than Headless draws the game with GL ES (the view benchmark).
    explicit HeadlessGame(std::uint64_t seed, DisplayOptions::Mode mode = DisplayOptions::Mode::Headless) {
        Random::Seed(seed);
        GameManager::gameState = GameState::StandBy;
        PlayerInformation::ForgetLoadedDatas();
        // A returning player: a first run's tutorial would stop the match clock.
        store->SetInt("TutorialFinished", 1);
        scene.Provide<KeyValueStore>(store.get());
        DisplayOptions options;
        options.mode = mode;
        options.window.vsync = false;
        options.window.resizable = false;
        screen = Display::Open(scene, options);
        GameScene::Register(scene);
        loaded = screen && scene.LoadScene(GameScene::Name);
    }
    // The profile and the game state are process-wide: leave them as found.
    ~HeadlessGame() {
        PlayerInformation::SetStore(nullptr);
        PlayerInformation::ForgetLoadedDatas();
        GameManager::gameState = GameState::StandBy;
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Autopilot& AddAutopilot() { return scene.CreateObject("Autopilot").AddComponent<Autopilot>(); }
    void Frame() {
        screen->NextFrame();
        scene.Tick(kFrame);
    }
    GameManager& manager() const { return *scene.FindWithTag("GameManager")->GetComponent<GameManager>(); }

    std::ostringstream warnings;
    std::unique_ptr<SqliteStore> store = SqliteStore::OpenInMemory(warnings);
    Scene scene;
    PhysicsWorld physics{scene};
    std::unique_ptr<Display> screen;
    bool loaded = false;
};

}  // namespace brim::testkit
