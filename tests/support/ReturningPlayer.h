#pragma once
// The process-wide state a test of the assembled game starts from and leaves as found: the
// seeded random sequence, stand-by, and an in-memory profile of a returning player (a first
// run's tutorial would stop the match clock) offered to the scene.
#include <cstdint>
#include <memory>
#include <sstream>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/SqliteStore.h"
#include "game/match/GameManager.h"
#include "game/match/PlayerInformation.h"

namespace brim::testkit {

class ReturningPlayer {
public:
    void Begin(std::uint64_t seed, Scene& scene) {
        Random::Seed(seed);
        GameManager::gameState = GameState::StandBy;
        PlayerInformation::ForgetLoadedDatas();
        store->SetInt("TutorialFinished", 1);
        scene.Provide<KeyValueStore>(store.get());
    }
    ReturningPlayer() = default;
    ~ReturningPlayer() {
        PlayerInformation::SetStore(nullptr);
        PlayerInformation::ForgetLoadedDatas();
        GameManager::gameState = GameState::StandBy;
    }
    ReturningPlayer(const ReturningPlayer&) = delete;
    ReturningPlayer& operator=(const ReturningPlayer&) = delete;

    std::ostringstream warnings;
    std::unique_ptr<SqliteStore> store = SqliteStore::OpenInMemory(warnings);
};

}  // namespace brim::testkit
