/*
 * Runs the main menu and the hand-over to the screens it opens. OpenScreen hides the menu and
 * remembers the screen in openScreen_; BackToMenu closes that screen and shows the menu, while
 * CloseMenu closes it and leaves the menu hidden. Update keeps the title and the coin text current
 * by comparing them with what was last written.
 */
#include "game/menus/GameMainMenu.h"

#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "game/match/PlayerInformation.h"

namespace brim {

void GameMainMenu::Start() {
    SetGameName();
    ShowControls();
    ShowMoney();
}

void GameMainMenu::Update() {
    // The title is not a localised label, so it follows a language switch here.
    if (titleLanguage_ != Localization::language()) SetGameName();
    // Coins also arrive while the menu is up (gift, reward video).
    ShowMoney();
}

void GameMainMenu::SetGameName() {
    // Noted before the text is chosen, so a language with no title below is not tried again on
    // every frame.
    titleLanguage_ = Localization::language();
    if (gameName_cn) gameName_cn->SetActive(false);
    if (gameName_en) gameName_en->SetActive(false);
    if (!Text_Name) return;
    const std::string& language = Localization::language();
    if (language == "简体中文") Text_Name->SetText("布林豪");
    else if (language == "English") Text_Name->SetText("Brimhaul");
}

void GameMainMenu::OpenMenu() {
    gameObject().SetActive(true);
    ShowControls();
    if (auto* a = ad.get()) a->ShowAds(1);
}

void GameMainMenu::CloseMenu() {
    // A match starting takes every screen of the menu down with it.
    if (auto* screen = openScreen_.get()) screen->CloseMenu();
    openScreen_ = nullptr;
    gameObject().SetActive(false);
}

void GameMainMenu::StartGameButtonOpen() {
    if (startGameButton) startGameButton->SetActive(true);
}

void GameMainMenu::StartGameButtonClose() {
    if (startGameButton) startGameButton->SetActive(false);
}

bool GameMainMenu::StartGameButtonShown() const {
    return startGameButton && startGameButton->activeInHierarchy();
}

void GameMainMenu::OpenScreen(const ServiceRef<MenuScreenApi>& screen) {
    MenuScreenApi* s = screen.get();
    // OpenScreen hides the menu, so this check also stops a second screen from opening over the
    // first.
    if (!s || !gameObject().activeInHierarchy()) return;
    openScreen_ = screen;
    gameObject().SetActive(false);
    s->OpenMenu();
}

void GameMainMenu::BackToMenu() {
    if (auto* screen = openScreen_.get()) screen->CloseMenu();
    openScreen_ = nullptr;
    gameObject().SetActive(true);
    ShowControls();
    ShowMoney();
}

void GameMainMenu::ShowControls() {
    // Pairs each control with the screen it opens; the pointers avoid copying the handles.
    const std::pair<const Ref<GameObject>*, const ServiceRef<MenuScreenApi>*> controls[] = {
        {&storeButton, &carsStoreMenu}, {&optionsButton, &gameOptionsMenu}, {&leaderboardButton, &leaderboardMenu},
        {&giftButton, &giftMenu},       {&rateButton, &rateMenu},           {&tutorialButton, &tutorialMenu}};
    for (const auto& [button, screen] : controls)
        if (*button) (*button)->SetActive(static_cast<bool>(*screen));
}

void GameMainMenu::ShowMoney() {
    const int money = PlayerInformation::Money();
    // shownMoney_ starts at -1, so a first balance of 0 is still written; after that the label is
    // touched only when the coins change.
    if (!playerMoney_UILabel || money == shownMoney_) return;
    shownMoney_ = money;
    playerMoney_UILabel->SetText(std::to_string(money));
}

}  // namespace brim
