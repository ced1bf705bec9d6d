#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/HttpClient.h"
#include "game/match/MatchServices.h"
#include "game/match/ServiceRef.h"

namespace brim {

class Leaderboard;

// The ranking client on the object tagged "GameNetwork": gets the player an id and posts
// the player's totals, answering each list with what the server sent back.
class GameNetwork : public Behaviour<GameNetwork>, public GameNetworkApi {
public:
    // The source of the network date for the weekly list.
    ServiceRef<FreeGiftTimerApi> freeGiftTimer;
    // Filled from the scene's OnlineSettings at the first request when left empty.
    std::string receiveUpdatePlayerThingsURL;
    std::string hash;

    Routine GetNewID() override;
    Routine UpdateSurvivedTimesRank(Ref<Leaderboard> leaderboard);
    Routine UpdateWeekSurvivedTimesRank(Ref<Leaderboard> leaderboard);
    Routine UpdateKilledEnemyRank(Ref<Leaderboard> leaderboard);

private:
    Routine UpdateRank(Ref<Leaderboard> leaderboard, std::string method, std::string field, int total);
    // Posts "hash" and then `fields`. Null when the scene has no HTTP client, which the
    // callers treat as an error.
    std::shared_ptr<const HttpRequest> Post(const HttpForm& fields);
};

}  // namespace brim
