#include "game/menus/GameOverMenu.h"

#include "engine/core/GameObject.h"
#include "game/menus/MenuLabel.h"

namespace brim {

// The counting routines, the reward video and the gift area come with the screen's
// own work; opening shows the screen with the values written so far.
void GameOverMenu::OpenMenu() {
    if (auto* a = ad.get()) a->ShowAds(2);
    gameObject().SetActive(true);
}

void GameOverMenu::CloseMenu() {
    CancelInvoke("CheckAD");
    isNewScore = false;
    gameObject().SetActive(false);
}

void GameOverMenu::SetTime(const std::string& str) {
    if (time_UILabel) time_UILabel->text = str;
}

}  // namespace brim
