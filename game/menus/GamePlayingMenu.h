#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/match/GameItemType.h"
#include "game/match/WeaponType.h"

namespace brim {

class MenuLabel;

// The in-match panel: goal banner, pickup and reloading tips, coin counter, gas warning.
// The objects named *_TweenAlpha are the ones that carry a tip's fade; the fades, pops
// and the warning's outline pulse come with the UI toolkit.
class GamePlayingMenu : public Behaviour<GamePlayingMenu> {
public:
    Ref<GameObject> tips_Reloading_TweenAlpha;
    Ref<GameObject> tips_GetItem_TweenAlpha;
    Ref<MenuLabel> tips_GetItem_UILabel;
    Ref<GameObject> money_TweenAlpha;
    Ref<MenuLabel> money_UILabel;
    Ref<GameObject> warning_LeaveThePoisonGas_TweenAlpha;
    Ref<GameObject> gameTarget;

    void OpenMenu();
    void CloseMenu();
    void ShowGameTarget();
    void HideGameTarget();
    void GetItem(GameItemType gameItemType, WeaponType weaponType);
    void WeaponReloading();
    void HideWeaponReloadingUI();
    void GetMoney();
    void ShowWarning_LeaveThePoisonGas();
    void HideWarning_LeaveThePoisonGas();
    void HideGetItemUI();
    void HideMoneyUI();
};

}  // namespace brim
