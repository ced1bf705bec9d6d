/*
 * Decides when the rating prompt is due and takes the player onwards when it closes.
 */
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
    // A showing stores 10; the next nine calls count that down to 1 and return false, and the
    // tenth shows again.
    const bool show = v - 1 <= 0;
    if (store) {
        store->SetInt(RateKey, show ? Cadence : v - 1);
        store->Flush();
    }
    return show;
}

void RateWindow::OpenMenu() {
    back_ = nullptr;
    gameObject().SetActive(true);
}

void RateWindow::OpenFromMenu(std::function<void()> back) {
    // Comes first because OpenMenu clears back_.
    OpenMenu();
    back_ = std::move(back);
}

void RateWindow::Rate() {
    if (auto* publisher = scene().Get<PublisherServices>()) publisher->jumpToGP();
    CloseMenu();
}

void RateWindow::CloseMenu() {
    // A second close must not run the way onwards twice.
    if (!gameObject().activeSelf()) return;
    gameObject().SetActive(false);
    if (auto back = std::move(back_)) {
        // Emptied before the call, so back may open the window again with a new way back.
        back_ = nullptr;
        back();
    } else if (gameManager) {
        gameManager->ResetGame();
    }
}

}  // namespace brim
