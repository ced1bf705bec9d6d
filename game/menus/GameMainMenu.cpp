#include "game/menus/GameMainMenu.h"

namespace brim {

void GameMainMenu::OpenMenu() {
    gameObject().SetActive(true);
    if (auto* a = ad.get()) a->ShowAds(1);
}

void GameMainMenu::CloseMenu() { gameObject().SetActive(false); }

void GameMainMenu::StartGameButtonOpen() {
    if (startGameButton) startGameButton->SetActive(true);
}

void GameMainMenu::StartGameButtonClose() {
    if (startGameButton) startGameButton->SetActive(false);
}

bool GameMainMenu::StartGameButtonShown() const {
    return startGameButton && startGameButton->activeInHierarchy();
}

}  // namespace brim
