#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/menus/FreeGiftArea.h"
#include "game/menus/MenuScreenApi.h"

namespace brim {

class FreeGiftTimer;
class GameGiftMenu;
class Label;

// The free gift from the main menu: the countdown to the next gift, or the control that
// takes a due gift and opens the gift window.
class FreeGiftPanel : public Behaviour<FreeGiftPanel>, public MenuScreenApi {
public:
    Ref<FreeGiftTimer> freeGiftTimer;
    Ref<GameGiftMenu> giftMenu;
    Ref<Label> leftTime_UILabel;
    Ref<GameObject> waitForTime;
    Ref<GameObject> getGift;
    int freeGiftState = FreeGiftArea::NothingShown;

    void OpenMenu() override;
    void CloseMenu() override;
    void GetFreeGift();
    void CheckFreeGiftTime();
};

}  // namespace brim
