/*
 * Switches the parts of the in-match panel on and off as the match reports events. A pickup, a
 * reload or a coin gain shows its tip and restarts its animation, so a repeat while the tip is
 * still up plays from the beginning. Nothing here times the tips out: each has its own Hide method
 * for the caller. The goal banner is the exception, put up and taken down by timers set in
 * OpenMenu.
 */
#include "game/menus/GamePlayingMenu.h"

#include <string>

#include "engine/ui/Label.h"
#include "game/hud/UILabelOutLineColor.h"
#include "game/match/PlayerInformation.h"
#include "game/menus/ReplayTweens.h"

namespace brim {

namespace {
void Show(const Ref<GameObject>& obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

void ShowAndReplay(const Ref<GameObject>& obj) {
    // Activated before the replay, so the animations restart on an object that is already on.
    Show(obj, true);
    ReplayTweens(obj.get());
}

// Empty for the pickups that have no tip of their own: the label keeps its last key.
const char* GetItemKey(GameItemType gameItemType, WeaponType weaponType) {
    // Tested before the weapon, so a heart gives "Got Medicine" whatever weaponType comes with it.
    if (gameItemType == GameItemType::Heart) return "Got Medicine";
    switch (weaponType) {
        case WeaponType::Pistol: return "Got Pistol";
        case WeaponType::Shotgun: return "Got Shotgun";
        case WeaponType::MachineGun: return "Got Heavy Machine Gun";
        case WeaponType::RPG: return "Got RPG";
        case WeaponType::Grenade: return "Got Grenade";
        case WeaponType::AK47: return "Got AK47";
        // Listed by name with no default case, so a compiler that checks enum switches can point
        // out a new weapon without a decision here.
        case WeaponType::TankGun:
        case WeaponType::None: break;
    }
    return "";
}
}  // namespace

void GamePlayingMenu::OpenMenu() {
    // The panel may have been closed with the banner up, so it is taken down before the panel
    // shows again.
    HideGameTarget();
    gameObject().SetActive(true);
    // The banner shows from 1 s to 6 s after every opening, resume included.
    Invoke("ShowGameTarget", 1.0, [this] { ShowGameTarget(); });
    Invoke("HideGameTarget", 6.0, [this] { HideGameTarget(); });
}

void GamePlayingMenu::CloseMenu() { gameObject().SetActive(false); }

void GamePlayingMenu::ShowGameTarget() { Show(gameTarget, true); }

void GamePlayingMenu::HideGameTarget() { Show(gameTarget, false); }

void GamePlayingMenu::GetItem(GameItemType gameItemType, WeaponType weaponType) {
    if (tips_GetItem_UILabel) {
        const std::string key = GetItemKey(gameItemType, weaponType);
        if (!key.empty()) tips_GetItem_UILabel->key = key;
        // Off and on again, so the toolkit shows the new key's text.
        GameObject& label = tips_GetItem_UILabel->gameObject();
        label.SetActive(false);
        label.SetActive(true);
    }
    // Runs for pickups without a key too, so the tip then appears with the last text.
    ShowAndReplay(tips_GetItem_TweenAlpha);
}

void GamePlayingMenu::WeaponReloading() { ShowAndReplay(tips_Reloading_TweenAlpha); }

void GamePlayingMenu::HideWeaponReloadingUI() { Show(tips_Reloading_TweenAlpha, false); }

void GamePlayingMenu::GetMoney() {
    ShowAndReplay(money_TweenAlpha);
    // Shows the total balance, not the amount just gained.
    if (money_UILabel) money_UILabel->SetText(std::to_string(PlayerInformation::Money()));
}

void GamePlayingMenu::ShowWarning_LeaveThePoisonGas() {
    Show(warning_LeaveThePoisonGas_TweenAlpha, true);
    // The warning has no tween replay; its outline pulse is started and stopped along with it.
    if (auto* pulse = warning_LeaveThePoisonGas_UILabelOutLineColor.get()) pulse->Play();
}

void GamePlayingMenu::HideWarning_LeaveThePoisonGas() {
    Show(warning_LeaveThePoisonGas_TweenAlpha, false);
    if (auto* pulse = warning_LeaveThePoisonGas_UILabelOutLineColor.get()) pulse->Stop();
}

void GamePlayingMenu::HideGetItemUI() { Show(tips_GetItem_TweenAlpha, false); }

void GamePlayingMenu::HideMoneyUI() { Show(money_TweenAlpha, false); }

}  // namespace brim
