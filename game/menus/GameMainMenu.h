#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/match/MatchServices.h"
#include "game/match/ServiceRef.h"
#include "game/menus/MenuScreenApi.h"

namespace brim {

class Label;

// The stand-by screen: the title, the start control, the coin balance and the controls that
// open the other screens between matches. A screen opened from here hides the menu until
// BackToMenu; a control whose screen is not wired stays hidden.
class GameMainMenu : public Behaviour<GameMainMenu> {
public:
    Ref<GameObject> startGameButton;
    Ref<GameObject> gameName_cn;
    Ref<GameObject> gameName_en;
    Ref<Label> Text_Name;
    ServiceRef<AdLayerApi> ad;
    Ref<Label> playerMoney_UILabel;

    // The screens and the controls that open them.
    ServiceRef<MenuScreenApi> carsStoreMenu;
    ServiceRef<MenuScreenApi> gameOptionsMenu;
    ServiceRef<MenuScreenApi> leaderboardMenu;
    ServiceRef<MenuScreenApi> giftMenu;
    ServiceRef<MenuScreenApi> rateMenu;
    ServiceRef<MenuScreenApi> tutorialMenu;
    Ref<GameObject> storeButton;
    Ref<GameObject> optionsButton;
    Ref<GameObject> leaderboardButton;
    Ref<GameObject> giftButton;
    Ref<GameObject> rateButton;
    Ref<GameObject> tutorialButton;

    void Start() override;
    void Update() override;
    void SetGameName();
    void OpenMenu();
    void CloseMenu();
    void StartGameButtonOpen();
    void StartGameButtonClose();

    void OpenStore() { OpenScreen(carsStoreMenu); }
    void OpenOptions() { OpenScreen(gameOptionsMenu); }
    void OpenLeaderboard() { OpenScreen(leaderboardMenu); }
    void OpenGift() { OpenScreen(giftMenu); }
    void OpenRate() { OpenScreen(rateMenu); }
    void OpenTutorial() { OpenScreen(tutorialMenu); }
    // Closes the screen opened from here and shows the menu again (the screens' back controls).
    void BackToMenu();
    // A screen opened from the menu is up.
    bool ScreenOpen() const { return openScreen_.get() != nullptr; }

    // The start control can be pressed: the menu and the button are both shown.
    bool StartGameButtonShown() const;

private:
    void OpenScreen(const ServiceRef<MenuScreenApi>& screen);
    void ShowControls();
    void ShowMoney();

    ServiceRef<MenuScreenApi> openScreen_;
    std::string titleLanguage_;
    int shownMoney_ = -1;
};

}  // namespace brim
