/*
 * Prepares the player's profile and applies the saved options on Awake, then polls each second for
 * a network date. The store must be set before the profile is read, since PlayerInformation works
 * through it.
 */
#include "game/match/GameInitialize.h"

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "game/match/PlayerInformation.h"

namespace brim {

void GameInitialize::Awake() {
    // The app owns the store; a run without one keeps the profile in memory only.
    if (auto* store = scene().Get<KeyValueStore>()) PlayerInformation::SetStore(store);

    // The id comes from a coroutine, and loading does not wait for it to finish.
    if (PlayerInformation::GetPlayerNetworkID().empty()) StartGetNewID();
    PlayerInformation::LoadGameDatas();

    if (auto* options = scene().Get<GameOptionsApi>()) {
        options->Initialize();
        if (auto* menu = gameOptionsMenu.get()) {
            if (options->BGM() != 0) menu->OpenBGM();
            else menu->CloseBGM();
            if (options->Shadow() != 0) menu->OpenCloseFitShadows();
            else menu->CloseShadows();
        }
    }

    InvokeRepeating("SetLastMondayDateTime", 1.0, 1.0, [this] { SetLastMondayDateTime(); });
}

void GameInitialize::SetLastMondayDateTime() {
    auto* timer = freeGiftTimer.get();
    // Returning here leaves the timer running, so the check repeats a second later.
    if (!timer || !timer->NetworkTimeCompleted()) return;
    PlayerInformation::SetLastMondayDateTime(timer->LastGotDateTime());
    // The name must match the one given to InvokeRepeating, or the date would be set again every
    // second.
    CancelInvoke("SetLastMondayDateTime");
}

void GameInitialize::StartGetNewID() {
    GameObject* network = scene().FindWithTag("GameNetwork");
    if (!network) return;
    for (const auto& c : network->components()) {
        if (auto* client = dynamic_cast<GameNetworkApi*>(c.get()); client && c->IsAlive()) {
            c->StartCoroutine("GetNewID", client->GetNewID());
            return;
        }
    }
}

}  // namespace brim
