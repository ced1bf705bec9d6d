/*
 * Shows one rank list: an opening puts the scroll back, asks the network object for the list and
 * turns the answer into rows. While canUpdate is true an opening starts a request;
 * GetPlayerInfoFromNetworkSucceed clears that flag, swaps the rows and fills the player's own row.
 * The answer has to be parsed before the own row is filled, because parsing is what finds
 * playerNum.
 */
#include "game/menus/Leaderboard.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "game/match/PlayerInformation.h"
#include "game/menus/GameNetwork.h"
#include "game/menus/LeaderboardPlayerInfo.h"

namespace brim {

namespace {

constexpr std::size_t kMaxFieldBytes = 32;

// Empty pieces are kept, so "1||7" gives three pieces and an empty text gives one; the result is
// never empty.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        pieces.push_back(text.substr(start, at - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

GameNetwork* FindNetwork(Scene& scene) {
    GameObject* obj = scene.FindWithTag("GameNetwork");
    return obj ? obj->GetComponent<GameNetwork>() : nullptr;
}

}  // namespace

void Leaderboard::SetConnectingKey(const char* key) {
    Label* label = connecting_UILabel.get();
    if (!label) return;
    // The key has to be in place before the object goes off and on, because a label picks up its
    // localised text as it is enabled.
    label->key = key;
    label->gameObject().SetActive(false);
    label->gameObject().SetActive(true);
}

void Leaderboard::Open() {
    Initialize();
    gameObject().SetActive(true);
}

void Leaderboard::Initialize() {
    SetConnectingKey(kConnecting);
    GameObject* point = instantiatePoint.get();
    Panel* panel = uiPanel.get();
    // The designed places are noted on the first opening only; noting them later would record
    // wherever the list had been scrolled to.
    if (!wasInitialize) {
        wasInitialize = true;
        if (point) instantiatePoint_OriginLocalPosition = point->transform().localPosition();
        if (panel) uiPanel_Offset = panel->clipOffset;
    }
    // Every opening starts scrolled to the top.
    if (point) point->transform().SetLocalPosition(instantiatePoint_OriginLocalPosition);
    if (panel) panel->clipOffset = uiPanel_Offset;
    if (canUpdate) {
        if (GameObject* loading = bgs.get()) loading->SetActive(true);
        GetPlayerInfoFromNetwork();
    }
}

void Leaderboard::GetPlayerInfoFromNetwork() {
    GameNetwork* network = FindNetwork(scene());
    if (!network) return GetPlayerInfoFromNetworkFailed();
    Ref<Leaderboard> self(this);
    switch (leaderboardNum) {
        case 0: network->StartCoroutine("UpdateSurvivedTimesRank", network->UpdateSurvivedTimesRank(self)); break;
        case 1:
            network->StartCoroutine("UpdateWeekSurvivedTimesRank", network->UpdateWeekSurvivedTimesRank(self));
            break;
        case 2: network->StartCoroutine("UpdateKilledEnemyRank", network->UpdateKilledEnemyRank(self)); break;
        default: break;
    }
}

void Leaderboard::GetPlayerInfoFromNetworkSucceed(const std::string& playerInfoss) {
    canUpdate = false;
    // Drops the timer of an earlier answer, so the wait runs in full from the newest one.
    CancelInvoke("Wait");
    Invoke("Wait", kUpdateWait, [this] { canUpdate = true; });

    RemoveRows();
    InstantiatePlayerInfos(playerInfoss);

    // In the order of leaderboardNum, whose range is checked before it is used as an index.
    const int totals[] = {PlayerInformation::surviveQuantity, PlayerInformation::weekSurviveQuantity,
                          PlayerInformation::totalKillsQuantity};
    if (leaderboardNum >= 0 && leaderboardNum <= 2)
        if (LeaderboardPlayerInfo* mine = myLeaderboardPlayerInfo.get())
            mine->Initialize_My(playerNum, std::to_string(totals[leaderboardNum]), true);
    if (GameObject* loading = bgs.get()) loading->SetActive(false);
}

void Leaderboard::InstantiatePlayerInfos(const std::string& playerInfoss) {
    // Stays "--" when no row carries the player's id, which Initialize_My captions as unranked.
    playerNum = "--";
    GameObject* point = instantiatePoint.get();
    GameObject* rowTemplate = leaderboardPlayerInfo_Template.get();
    const std::string myId = PlayerInformation::GetPlayerNetworkID();
    int shown = 0, rows = 0;
    // Each row ends with "/"; the text after the last one is no row.
    for (std::size_t start = 0, end; rows < kMaxRows && (end = playerInfoss.find('/', start)) != std::string::npos;
         start = end + 1) {
        const std::vector<std::string> fields = Split(playerInfoss.substr(start, end - start), '|');
        // A row without rank, id and total (numbers of a few digits) cannot be shown; it
        // takes no place in the list.
        if (fields.size() < 3 || fields[0].size() > kMaxFieldBytes || fields[2].size() > kMaxFieldBytes) continue;
        // Counted even when no object can be made for the row, so kMaxRows limits the rows
        // accepted, and playerNum is still found without a template.
        ++rows;
        const bool isMine = !myId.empty() && fields[1] == myId;
        if (isMine) playerNum = fields[0];
        if (!point || !rowTemplate) continue;
        GameObject& row = scene().Instantiate(*rowTemplate, point);
        row.SetActive(true);
        // The first row sits at 0, the third at 2 * -74.5 = -149.
        row.transform().SetLocalPosition({0.0f, static_cast<float>(shown) * -kRowStep, 0.0f});
        row.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        ++shown;
        if (auto* info = row.GetComponent<LeaderboardPlayerInfo>()) info->Initialize(fields[0], fields[2], isMine);
    }
}

void Leaderboard::RemoveRows() {
    GameObject* point = instantiatePoint.get();
    if (!point) return;
    // Everything under the point goes, so nothing that must outlast a refresh may hang there.
    for (const auto& child : point->children())
        if (child) scene().Destroy(*child);
}

// Leaves canUpdate true and the loading object on show, so the message stays up and the next
// opening asks again.
void Leaderboard::GetPlayerInfoFromNetworkFailed() { SetConnectingKey(kConnectionFails); }

void Leaderboard::Close() {
    // Within the wait the rows stay for the next opening; otherwise they go, so the next request
    // does not start with old ranks on show.
    if (canUpdate) {
        RemoveRows();
        if (LeaderboardPlayerInfo* mine = myLeaderboardPlayerInfo.get()) mine->Clear();
    }
    gameObject().SetActive(false);
}

}  // namespace brim
