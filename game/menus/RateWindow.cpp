#include "game/menus/RateWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "game/ads/PublisherServices.h"
#include "game/match/GameManager.h"

namespace brim {

bool RateWindow::IsShow() {
    KeyValueStore* store = scene().Get<KeyValueStore>();
    const int v = store ? store->GetInt(RateKey, 0) : 0;
    const bool show = v - 1 <= 0;
    if (store) {
        store->SetInt(RateKey, show ? Cadence : v - 1);
        store->Flush();
    }
    return show;
}

void RateWindow::OpenMenu() { gameObject().SetActive(true); }

void RateWindow::Rate() {
    if (auto* publisher = scene().Get<PublisherServices>()) publisher->jumpToGP();
    CloseMenu();
}

void RateWindow::CloseMenu() {
    gameObject().SetActive(false);
    if (gameManager) gameManager->ResetGame();
}

}  // namespace brim
