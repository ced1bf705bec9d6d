#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/match/MatchServices.h"
#include "game/menus/MenuScreenApi.h"

namespace brim {

class GameBGM;
class GameOptions;
class Sprite;

// The options screen: the music and shadow toggles, the language switch and the rating
// control. Each toggle takes effect at once and is stored under its key.
class GameOptionsMenu : public Behaviour<GameOptionsMenu>, public GameOptionsMenuApi, public MenuScreenApi {
public:
    // The quality levels: 2 draws shadows, 4 does not.
    static constexpr int ShadowsQualityLevel = 2;
    static constexpr int NoShadowsQualityLevel = 4;

    Ref<GameBGM> gameBGM;
    Ref<GameOptions> gameOptions;
    // The toggles' switch pictures, "Toggle_On" or "Toggle_Off".
    Ref<Sprite> bgm_UIButtonEffect;
    Ref<Sprite> shadow_UIButtonEffect;
    // The rating control; it does something only on iOS, so it is shown only there.
    Ref<GameObject> ratingButton;
    // Opens the game's page in the app store (the publisher services' jumpToGP).
    std::function<void()> jumpToGP;
    int qualityLevel = ShadowsQualityLevel;

    void Start() override;
    void OpenBGM() override;
    void CloseBGM() override;
    void OpenCloseFitShadows() override;
    void CloseShadows() override;
    void BGMButton();
    void ShadowButton();
    void GameRating();
    void MoreGames() {}
    // English and 简体中文 in turn; every text on screen follows at once.
    void SwitchLanguage();
    void OpenMenu() override;
    void CloseMenu() override;

private:
    void SetQualityLevel(int level);
};

}  // namespace brim
