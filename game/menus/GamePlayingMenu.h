#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/match/GameItemType.h"
#include "game/match/WeaponType.h"

namespace brim {

class Label;
class UILabelOutLineColor;

// The in-match panel: goal banner, pickup and reloading tips, coin counter, gas warning.
// The objects named *_TweenAlpha carry a tip's fade and pop, restarted on every show.
class GamePlayingMenu : public Behaviour<GamePlayingMenu> {
public:
    Ref<GameObject> tips_Reloading_TweenAlpha;
    Ref<GameObject> tips_GetItem_TweenAlpha;
    Ref<Label> tips_GetItem_UILabel;
    Ref<GameObject> money_TweenAlpha;
    Ref<Label> money_UILabel;
    Ref<GameObject> warning_LeaveThePoisonGas_TweenAlpha;
    Ref<UILabelOutLineColor> warning_LeaveThePoisonGas_UILabelOutLineColor;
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
