/*
 * Reads the manager and the player's car into a plain record, which Text turns into one line of
 * key=value pairs. Fields that cannot be filled keep their defaults, so a scene without a manager
 * still gives a full line.
 */
#include "game/match/MatchSummary.h"

#include "engine/core/Scene.h"
#include "game/match/FormatConvetor.h"
#include "game/match/GameManager.h"

namespace brim {

MatchSummary MatchSummary::Of(const Scene& scene) {
    MatchSummary s;
    GameObject* obj = scene.FindWithTag("GameManager");
    const GameManager* gm = obj ? obj->GetComponent<GameManager>() : nullptr;
    if (!gm) return s;
    s.kills = gm->playerKills;
    s.coins = gm->getMoney;
    if (PlayerCarApi* car = gm->playerCreater ? gm->playerCreater->NowCar() : nullptr) {
        if (!car->ModelName().empty()) s.car = car->ModelName();
        // The cause is taken only once the game state is End; until then it stays "none", even if
        // the car already has one.
        if (GameManager::gameState == GameState::End && !car->EndCause().empty()) s.end = car->EndCause();
    }
    switch (GameManager::gameState) {
        case GameState::End:
            s.result = gm->gameScore == 1 ? "victory" : "defeat";
            s.rank = gm->gameScore;
            s.time = gm->gamePassTime;
            break;
        case GameState::Start:
        case GameState::Pause:
            // During a match the rank is the number of survivors left, and the time is counted
            // from the match's start. After the end, both come from the manager's stored results.
            s.rank = GameManager::leftSurvivorCount;
            s.time = FormatConvetor::TimeFormatTo_mm_ss(static_cast<float>(scene.time().time - gm->gameStartTime));
            break;
        case GameState::StandBy:
            break;
    }
    return s;
}

std::string MatchSummary::Text() const {
    return "result=" + result + " rank=" + std::to_string(rank) + " kills=" + std::to_string(kills) +
           " coins=" + std::to_string(coins) + " time=" + time + " end=" + end + " car=" + car;
}

}  // namespace brim
