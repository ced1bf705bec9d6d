/*
 * Pays a random coin gift and plays it out in the window. The tap hides the big coin, which
 * doubles as the mark that this opening has paid, credits the coins at once and starts the tweens;
 * two delayed calls then show the new balance and the back button. Closing brings the big coin
 * back, so the next opening can pay again.
 */
#include "game/menus/GameGiftMenu.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/ui/Label.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "game/match/GameManager.h"
#include "game/match/PlayerInformation.h"
#include "game/menus/ReplayTweens.h"

namespace brim {

namespace {
void Show(GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}
template <class C>
GameObject* ObjectOf(const Ref<C>& c) {
    return c ? &c->gameObject() : nullptr;
}
}  // namespace

void GameGiftMenu::OpenMenu() { gameObject().SetActive(true); }

void GameGiftMenu::GetGift() {
    // The big coin pays once per opening.
    if (bigMoney && !bigMoney->activeSelf()) return;
    Show(bigMoney.get(), false);
    Show(ObjectOf(getMoneyCount_UILabel), true);
    // The upper bound is exclusive, hence the + 1: 399 itself can be drawn.
    getMoneyCount = Random::Range(MinGift, MaxGift + 1);
    if (getMoneyCount_UILabel) getMoneyCount_UILabel->SetText("+" + std::to_string(getMoneyCount));
    if (auto* tween = getMoneyCount_TweenScale.get()) {
        tween->ResetToBeginning();
        tween->Play(true);
    }
    for (const auto& coin : smallMoney_TweenPositions) {
        if (!coin) continue;
        coin->gameObject().SetActive(true);
        const int x = Random::Range(-ShowerHalfWidth, ShowerHalfWidth + 1);
        const int y = Random::Range(-ShowerHalfHeight, ShowerHalfHeight + 1);
        // Each coin gets its own random target, x from -380 to 380 and y from -270 to 270.
        coin->to = {static_cast<float>(x), static_cast<float>(y), 0.0f};
        coin->ResetToBeginning();
        coin->Play(true);
    }
    // Credited before the balance label appears, so ShowPlayerMoney half a second later reads a
    // total that includes the gift.
    PlayerInformation::AddMoney(getMoneyCount);
    Invoke("ShowPlayerMoney", 0.5, [this] { ShowPlayerMoney(); });
    Invoke("OpenBackButton", 1.0, [this] { Show(backButton.get(), true); });
}

void GameGiftMenu::ShowPlayerMoney() {
    if (gameManager) gameManager->PlayGetMoneySound();
    Show(ObjectOf(gameMoney_UILabel), true);
    ReplayTweens(ObjectOf(gameMoney_UILabel));
    if (gameMoney_UILabel) gameMoney_UILabel->SetText(std::to_string(PlayerInformation::Money()));
}

void GameGiftMenu::CloseMenu() {
    gameObject().SetActive(false);
    for (const auto& coin : smallMoney_TweenPositions) {
        if (!coin) continue;
        coin->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        coin->gameObject().SetActive(false);
    }
    Show(bigMoney.get(), true);
    Show(ObjectOf(getMoneyCount_UILabel), false);
    Show(backButton.get(), false);
    Show(ObjectOf(gameMoney_UILabel), false);
}

}  // namespace brim
