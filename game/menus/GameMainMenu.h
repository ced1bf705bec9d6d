#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/match/MatchServices.h"
#include "game/match/ServiceRef.h"

namespace brim {

class Label;

// The stand-by screen with the start control.
class GameMainMenu : public Behaviour<GameMainMenu> {
public:
    Ref<GameObject> startGameButton;
    Ref<GameObject> gameName_cn;
    Ref<GameObject> gameName_en;
    Ref<Label> Text_Name;
    ServiceRef<AdLayerApi> ad;

    void Start() override;
    void SetGameName();
    void OpenMenu();
    void CloseMenu();
    void StartGameButtonOpen();
    void StartGameButtonClose();

    // The start control can be pressed: the menu and the button are both shown.
    bool StartGameButtonShown() const;
};

}  // namespace brim
