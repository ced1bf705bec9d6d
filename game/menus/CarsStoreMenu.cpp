/*
 * Runs the car store: swiping, showing, buying and choosing cars, and earning coins from a video.
 * FollowSwipe moves the LDrag list, and LateUpdate copies its nowIndex into oldCarIndex when the
 * two differ, then refreshes the labels and buttons. Buying and choosing act on oldCarIndex, while
 * the balance, owned cars and car in use live in PlayerInformation. A check each second raises the
 * video offer, and adIndex stays 1 until its reward is paid.
 */
#include "game/menus/CarsStoreMenu.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIRoot.h"
#include "game/audio/AudioManager.h"
#include "game/hud/UIButtonEffect.h"
#include "game/match/GameManager.h"
#include "game/match/PlayerInformation.h"
#include "game/menus/LDrag.h"
#include "game/vehicles/CarChangeColor.h"
#include "game/vehicles/CarInfo.h"

namespace brim {

namespace {
// A label whose key changed shows the new text once it is enabled again.
void Relocalize(const Ref<Label>& label, const std::string& key) {
    if (!label) return;
    label->key = key;
    label->gameObject().SetActive(false);
    label->gameObject().SetActive(true);
}

// Restarts the tweens on this object only, not those on its children.
void Restart(GameObject& obj) {
    for (const auto& c : obj.components())
        if (auto* tween = dynamic_cast<UITweener*>(c.get())) tween->Restart();
}
}  // namespace

// Null when oldCarIndex is outside the list or its entry is empty, so callers test the result
// before use.
CarInfo* CarsStoreMenu::Shown() const {
    if (oldCarIndex < 0 || oldCarIndex >= static_cast<int>(carInfos.size())) return nullptr;
    return carInfos[static_cast<std::size_t>(oldCarIndex)].get();
}

void CarsStoreMenu::OpenMenu() {
    gameObject().SetActive(true);
    if (stage) stage->SetActive(true);
    if (auto* a = ad.get()) a->ShowAds(3);
    if (playerMoney_UILabel) playerMoney_UILabel->SetText(std::to_string(PlayerInformation::Money()));
    if (lDrag) lDrag->SetNowIndex(PlayerInformation::usingCarIndex);
    // Cancelled first so that opening the menu twice does not leave two checks running.
    CancelInvoke("CheckAD");
    InvokeRepeating("CheckAD", 1.0, 1.0, [this] { CheckAD(); });
}

void CarsStoreMenu::CloseMenu() {
    CancelInvoke("CheckAD");
    gameObject().SetActive(false);
    if (stage) stage->SetActive(false);
}

void CarsStoreMenu::OnDisable() {
    // A swipe cut off by disabling the menu is ended here, since Update will not see the finger
    // lift; forgetting the finger lets the next opening accept a new one.
    if (lDrag && lDrag->dragging()) lDrag->EndDrag();
    dragFinger_ = -1;
}

void CarsStoreMenu::Update() { FollowSwipe(); }

void CarsStoreMenu::LateUpdate() {
    // Labels are rebuilt only when the index changes. Buying or choosing leaves it as it is, so
    // those methods call IsOwn themselves.
    if (!lDrag || lDrag->nowIndex == oldCarIndex) return;
    oldCarIndex = lDrag->nowIndex;
    UpdateCarUIsInfo();
    IsOwn();
}

void CarsStoreMenu::UpdateCarUIsInfo() {
    const CarInfo* c = Shown();
    if (!c) return;
    Relocalize(carName_UILabel, c->carName);
    SetHp(c->hp);
    if (carHitRate_UILabel) carHitRate_UILabel->SetText(std::to_string(c->hitRate) + "%");
    Relocalize(carStunt_UILabel, c->stunt);
    if (carNeedMoney_Money_UILabel) {
        GameObject* group = carNeedMoney_Money_UILabel->transform().parent()
                                ? &carNeedMoney_Money_UILabel->transform().parent()->gameObject()
                                : nullptr;
        // A car with no price hides the label's whole parent group, not just the number.
        if (group) group->SetActive(c->money > 0);
        if (c->money > 0) carNeedMoney_Money_UILabel->SetText(std::to_string(c->money));
    }
}

void CarsStoreMenu::SetHp(int hp) {
    // The old entry goes off before the new one goes on; in the other order, two cars sharing an
    // entry would leave it hidden.
    if (oldHpIndex >= 0 && oldHpIndex < static_cast<int>(hps.size()) && hps[static_cast<std::size_t>(oldHpIndex)])
        hps[static_cast<std::size_t>(oldHpIndex)]->SetActive(false);
    // Entries 0 to 4 stand for 1 to 5 hp, and entry 5 goes with the text for any other value: hp 3
    // shows entry 2, hp 8 shows entry 5 with "x 8".
    int entry = 5;
    if (hp >= 1 && hp <= 5) entry = hp - 1;
    else if (hp_UILabel) hp_UILabel->SetText("x " + std::to_string(hp));
    if (entry < static_cast<int>(hps.size()) && hps[static_cast<std::size_t>(entry)])
        hps[static_cast<std::size_t>(entry)]->SetActive(true);
    oldHpIndex = entry;
}

// Reads the character at the car's index in the ownership text; an index outside the text counts
// as not owned.
bool CarsStoreMenu::Owned() const {
    const std::string& own = PlayerInformation::ownCars;
    return oldCarIndex >= 0 && oldCarIndex < static_cast<int>(own.size()) &&
           own[static_cast<std::size_t>(oldCarIndex)] == '1';
}

void CarsStoreMenu::IsOwn() {
    const bool owned = Owned();
    if (buyCarButton) buyCarButton->SetActive(!owned);
    if (chooseCarButton) chooseCarButton->SetActive(owned);
    if (inUse) inUse->SetActive(owned && oldCarIndex == PlayerInformation::usingCarIndex);
}

bool CarsStoreMenu::IsEnoughMoney(int price) const { return PlayerInformation::Money() >= price; }

void CarsStoreMenu::BuyCarByMoney() {
    const CarInfo* c = Shown();
    // An owned car is never paid for twice, whatever calls this.
    if (!c || Owned()) return;
    const int price = c->money;
    // A balance equal to the price is enough and leaves 0.
    if (!IsEnoughMoney(price)) {
        // At full volume where the player hears it, wherever the camera is.
        AudioManager::PlayUISound(scene(), notEnoughMoneySound, 1.0f);
        if (notEnoughMoneyTip) {
            notEnoughMoneyTip->SetActive(true);
            Restart(*notEnoughMoneyTip);
        }
        return;
    }
    BuyCarSucceedByMoney(price);
}

void CarsStoreMenu::BuyCarSucceedByMoney(int price) {
    // Paid before the car is granted: BuyCar flushes the store directly, so that flush carries the
    // lower balance too. With the order reversed, the car could be saved without its payment.
    PlayerInformation::SetMoney(PlayerInformation::Money() - price);
    PlayerInformation::BuyCar(oldCarIndex);
    if (playerMoney_UILabel) playerMoney_UILabel->SetText(std::to_string(PlayerInformation::Money()));
    IsOwn();
    AudioManager::PlayUISound(scene(), gotNewCarSound, 1.0f);
    if (const CarInfo* c = Shown())
        if (auto* spin = c->gameObject().GetComponent<TweenRotation>()) {
            // Rewound first so that the spin plays from its start.
            spin->ResetToBeginning();
            spin->Play();
        }
}

void CarsStoreMenu::ChooseCar() {
    const CarInfo* c = Shown();
    if (!c) return;
    const auto* paint = c->gameObject().GetComponent<CarChangeColor>();
    // The colour comes from the model on show; a car without CarChangeColor is stored as Red.
    PlayerInformation::ChooseCar(oldCarIndex, paint ? paint->usingColor : CarColor::Red);
    IsOwn();
}

void CarsStoreMenu::ChangeColor() {
    if (const CarInfo* c = Shown())
        if (auto* paint = c->gameObject().GetComponent<CarChangeColor>()) paint->ChangeColor();
}

void CarsStoreMenu::CheckAD() {
    // No ad layer or no video to show: nothing to offer.
    if (adIndex == 1 || !ad || !ad->HasVideoAD()) return;
    adIndex = 1;
    if (waterVideo) waterVideo->SetActive(true);
    if (watchVideoMoney_UILabel) watchVideoMoney_UILabel->SetText(std::string("+").append(std::to_string(VideoReward)));
    if (watchVideo_UIButtonEffect) watchVideo_UIButtonEffect->spriteName_highlight = VideoHighlightSprite;
}

void CarsStoreMenu::WatchVideo() {
    if (adIndex != 1) return;
    // The outcome may come after the store is gone (a phone's video ends late).
    if (auto* video = ad.get()) video->ShowVideo(-1, [self = Ref<CarsStoreMenu>(this)] {
        if (self) self->WatchVideoFinished();
    });
}

void CarsStoreMenu::WatchVideoFinished() {
    PlayerInformation::SetMoney(PlayerInformation::Money() + VideoReward);
    if (waterVideo) waterVideo->SetActive(false);
    // The coins are already in the profile; only the sound and the label wait half a second.
    Invoke("ShowPlayerMoney", 0.5, [this] { ShowPlayerMoney(); });
    // Lets a later CheckAD raise a new offer.
    adIndex = -1;
}

void CarsStoreMenu::ShowPlayerMoney() {
    if (gameManager) gameManager->PlayGetMoneySound();
    if (!playerMoney_UILabel) return;
    playerMoney_UILabel->gameObject().SetActive(true);
    Restart(playerMoney_UILabel->gameObject());
    playerMoney_UILabel->SetText(std::to_string(PlayerInformation::Money()));
}

void CarsStoreMenu::FollowSwipe() {
    const Input* input = scene().Get<Input>();
    if (!input || !lDrag || !uiRoot) return;
    // With no finger followed, only a touch that began this frame away from any control starts a
    // swipe. One that began on a button never does, even if it slides off.
    if (dragFinger_ < 0) {
        for (int i = 0; i < input->touchCount(); ++i) {
            const Touch& t = input->GetTouch(i);
            if (t.phase != TouchPhase::Began || uiRoot->ControlAt(t.position)) continue;
            dragFinger_ = t.fingerId;
            lastDragX_ = uiRoot->ScreenToUI(t.position).x;
            lDrag->BeginDrag();
            return;
        }
        return;
    }
    for (int i = 0; i < input->touchCount(); ++i) {
        const Touch& t = input->GetTouch(i);
        if (t.fingerId != dragFinger_) continue;
        const float x = uiRoot->ScreenToUI(t.position).x;
        // Passes on the movement since the last position, not the total: from x 100 to 130 sends
        // 30 times the scale.
        lDrag->Drag((x - lastDragX_) * dragUnitsPerUiUnit);
        lastDragX_ = x;
        // Tested after Drag so that the last movement of a lifting finger still counts; the break
        // leads to EndDrag below.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) break;
        return;
    }
    // The finger lifted (or vanished): the list settles on a car.
    dragFinger_ = -1;
    lDrag->EndDrag();
}

}  // namespace brim
