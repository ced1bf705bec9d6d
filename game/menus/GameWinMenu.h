#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/match/MatchServices.h"
#include "game/match/ServiceRef.h"

namespace brim {

class GameManager;
class MenuLabel;

// The victory screen; its control (on `buttons`) leads to the result screen.
class GameWinMenu : public Behaviour<GameWinMenu> {
public:
    Ref<GameObject> buttons;
    Ref<GameObject> particleCamera;
    Ref<GameObject> win;
    Ref<GameObject> win_cn_UILabel;
    Ref<GameObject> win_en_UILabel;
    Ref<MenuLabel> playerMoney_UILabel;
    Ref<MenuLabel> add_playerMoney_UILabel;
    Ref<GameManager> gameManager;
    ServiceRef<AdLayerApi> ad;

    void OpenMenu();
    void CloseMenu();
};

}  // namespace brim
