#include "game/menus/GameWinMenu.h"

#include "game/menus/MenuLabel.h"

namespace brim {

namespace {
void Hide(const Ref<GameObject>& obj) {
    if (obj) obj->SetActive(false);
}
void Hide(const Ref<MenuLabel>& label) {
    if (label) label->gameObject().SetActive(false);
}
}  // namespace

// Only the immediate part of the opening; the timed show (caption, fanfare, the win
// bonus, the buttons) comes with the screen's own work.
void GameWinMenu::OpenMenu() {
    Hide(particleCamera);
    if (auto* a = ad.get()) a->ShowAds(4);
    Hide(buttons);
    gameObject().SetActive(true);
    Hide(add_playerMoney_UILabel);
    Hide(playerMoney_UILabel);
    Hide(win);
}

void GameWinMenu::CloseMenu() {
    Hide(particleCamera);
    gameObject().SetActive(false);
}

}  // namespace brim
