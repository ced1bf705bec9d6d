/*
 * Plays the victory screen as a fixed timeline. OpenMenu hides every part, activates the screen
 * and queues one timer per step: caption, particles with sound, bonus, new balance, buttons. The
 * step methods do the showing and don't check what ran before them, so the order rests on the
 * delays alone.
 */
#include "game/menus/GameWinMenu.h"

#include <string>

#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "game/audio/AudioManager.h"
#include "game/match/GameManager.h"
#include "game/match/PlayerInformation.h"
#include "game/menus/ReplayTweens.h"

namespace brim {

namespace {
void Show(GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}
GameObject* ObjectOf(const Ref<Label>& label) { return label ? &label->gameObject() : nullptr; }
}  // namespace

void GameWinMenu::OpenMenu() {
    Show(particleCamera.get(), false);
    if (auto* a = ad.get()) a->ShowAds(4);
    Show(buttons.get(), false);
    gameObject().SetActive(true);
    Show(ObjectOf(add_playerMoney_UILabel), false);
    Show(ObjectOf(playerMoney_UILabel), false);
    Show(win.get(), false);
    Invoke("ShowUI", 3.0, [this] { ShowUI(); });
    Invoke("OpenParticleCamera", 3.175, [this] { OpenParticleCamera(); });
    // The sound plays twice, first together with the particles and again half a second later.
    Invoke("PlayAudio", 3.175, [this] { PlayAudio(); });
    Invoke("PlayAudio", 3.675, [this] { PlayAudio(); });
    Invoke("ShowAddPlayerMoney", 5.0, [this] { ShowAddPlayerMoney(); });
    Invoke("ShowPlayerMoney", 5.25, [this] { ShowPlayerMoney(); });
    // Must stay later than ShowPlayerMoney at 5.25, which calls WinAddMoney; earlier buttons would
    // let the player leave before that call.
    Invoke("Button", 6.0, [this] { Button(); });
    Invoke("HideAddMoneyUI", 10.0, [this] { HideAddMoneyUI(); });
}

void GameWinMenu::CloseMenu() {
    // Switched off by itself, as OpenMenu does, and not left to the screen's own deactivation.
    Show(particleCamera.get(), false);
    gameObject().SetActive(false);
}

void GameWinMenu::ShowUI() {
    Show(win.get(), true);
    const bool chinese = Localization::language() == "简体中文";
    // Exactly one of the two captions is on, and any language but Chinese gets the English one.
    Show(win_cn_UILabel.get(), chinese);
    Show(win_en_UILabel.get(), !chinese);
    ReplayTweens(win.get());
}

void GameWinMenu::OpenParticleCamera() { Show(particleCamera.get(), true); }

void GameWinMenu::PlayAudio() { AudioManager::PlayUISound(scene(), audioClip, 1.0f); }

void GameWinMenu::ShowAddPlayerMoney() {
    Show(ObjectOf(add_playerMoney_UILabel), true);
    ReplayTweens(ObjectOf(add_playerMoney_UILabel));
}

void GameWinMenu::ShowPlayerMoney() {
    if (gameManager) {
        // Runs before Money() is read below, so whatever it adds is already in the balance shown.
        gameManager->WinAddMoney();
        gameManager->PlayGetMoneySound();
    }
    Show(ObjectOf(playerMoney_UILabel), true);
    ReplayTweens(ObjectOf(playerMoney_UILabel));
    if (playerMoney_UILabel) playerMoney_UILabel->SetText(std::to_string(PlayerInformation::Money()));
}

void GameWinMenu::Button() { Show(buttons.get(), true); }

void GameWinMenu::HideAddMoneyUI() { Show(ObjectOf(add_playerMoney_UILabel), false); }

}  // namespace brim
