#include "game/menus/GameNetwork.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/match/GameInitialize.h"
#include "game/match/OnlineSettings.h"
#include "game/match/PlayerInformation.h"
#include "game/menus/Leaderboard.h"

namespace brim {

namespace {

bool Failed(const std::shared_ptr<const HttpRequest>& request) { return !request || request->response().error; }

// The routine's own frame keeps the request alive; the wait only looks at it. (A capture
// with a destructor inside a co_await expression is destroyed twice by GCC 12.)
std::function<bool()> Answered(const HttpRequest* request) {
    return [request] { return request->done(); };
}

}  // namespace

std::shared_ptr<const HttpRequest> GameNetwork::Post(const HttpForm& fields) {
    // Start-up may ask for an id before this component has woken, so look here.
    const OnlineSettings* settings = scene().Get<OnlineSettings>();
    const OnlineSettings defaults;
    if (!settings) settings = &defaults;
    if (receiveUpdatePlayerThingsURL.empty()) receiveUpdatePlayerThingsURL = settings->RankUrl();
    if (hash.empty()) hash = settings->token;
    HttpForm form{{"hash", hash}};
    form.insert(form.end(), fields.begin(), fields.end());
    HttpClient* http = scene().Get<HttpClient>();
    return http ? http->PostForm(receiveUpdatePlayerThingsURL, form) : nullptr;
}

Routine GameNetwork::GetNewID() {
    auto request = Post({{"method", "GetNewID"}});
    if (request) co_await WaitUntil(Answered(request.get()));
    if (Failed(request)) co_return;
    PlayerInformation::SetPlayerNetworkID(request->response().body);
}

Routine GameNetwork::UpdateSurvivedTimesRank(Ref<Leaderboard> leaderboard) {
    co_await UpdateRank(leaderboard, "UpdateSurvivedTimesRank", "survivedTimes", PlayerInformation::surviveQuantity);
}

Routine GameNetwork::UpdateWeekSurvivedTimesRank(Ref<Leaderboard> leaderboard) {
    FreeGiftTimerApi* timer = freeGiftTimer.get();
    // Unless the scene gave this client a source of its own, the start-up's serves.
    if (GameObject* gm = timer ? nullptr : scene().FindWithTag("GameManager"))
        if (auto* init = gm->GetComponent<GameInitialize>()) timer = init->freeGiftTimer.get();
    if (!timer || !timer->NetworkTimeCompleted()) {
        if (leaderboard) leaderboard->GetPlayerInfoFromNetworkFailed();
        co_return;
    }
    // A new week starts from zero before its total is sent.
    PlayerInformation::SetLastMondayDateTime(timer->LastGotDateTime());
    co_await UpdateRank(leaderboard, "UpdateWeekSurvivedTimesRank", "weekSurvivedTimes",
                        PlayerInformation::weekSurviveQuantity);
}

Routine GameNetwork::UpdateKilledEnemyRank(Ref<Leaderboard> leaderboard) {
    co_await UpdateRank(leaderboard, "UpdateKilledEnemyRank", "killedEnemy", PlayerInformation::totalKillsQuantity);
}

Routine GameNetwork::UpdateRank(Ref<Leaderboard> leaderboard, std::string method, std::string field, int total) {
    const std::string id = PlayerInformation::GetPlayerNetworkID();
    if (id.empty()) {
        // The player's next attempt uses the id this asks for.
        co_await GetNewID();
        if (leaderboard) leaderboard->GetPlayerInfoFromNetworkFailed();
        co_return;
    }
    auto request = Post({{"method", method}, {field, std::to_string(total)}, {"id", id}});
    if (request) co_await WaitUntil(Answered(request.get()));
    if (!leaderboard) co_return;
    if (Failed(request)) leaderboard->GetPlayerInfoFromNetworkFailed();
    else leaderboard->GetPlayerInfoFromNetworkSucceed(request->response().body);
}

}  // namespace brim
