#include "game/menus/GameMainMenu.h"

#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"

namespace brim {

void GameMainMenu::Start() { SetGameName(); }

void GameMainMenu::SetGameName() {
    if (gameName_cn) gameName_cn->SetActive(false);
    if (gameName_en) gameName_en->SetActive(false);
    if (!Text_Name) return;
    const std::string& language = Localization::language();
    if (language == "简体中文") Text_Name->SetText("布林豪");
    else if (language == "English") Text_Name->SetText("Brimhaul");
}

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
