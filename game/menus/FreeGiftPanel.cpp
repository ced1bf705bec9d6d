/*
 * Shows the free gift's countdown or its take control, redrawn from the timer once a second while
 * open, and hands a due gift over to the gift window.
 */
#include "game/menus/FreeGiftPanel.h"

#include "engine/ui/Label.h"
#include "game/menus/FreeGiftTimer.h"
#include "game/menus/GameGiftMenu.h"

namespace brim {

void FreeGiftPanel::OpenMenu() {
    gameObject().SetActive(true);
    // The repeat first fires after a second, so this call fills the panel at once.
    CheckFreeGiftTime();
    InvokeRepeating("CheckFreeGiftTime", 1.0, 1.0, [this] { CheckFreeGiftTime(); });
}

void FreeGiftPanel::CloseMenu() {
    CancelInvoke("CheckFreeGiftTime");
    if (giftMenu && giftMenu->gameObject().activeSelf()) giftMenu->CloseMenu();
    gameObject().SetActive(false);
}

void FreeGiftPanel::GetFreeGift() {
    FreeGiftTimer* timer = freeGiftTimer.get();
    if (!timer || !timer->canGetGift) return;
    // Restarts the countdown and clears canGetGift, so a second tap stops at the check above.
    timer->CalculateTheLastGotFreeGiftDateTime();
    if (giftMenu) giftMenu->OpenMenu();
    CheckFreeGiftTime();
}

void FreeGiftPanel::CheckFreeGiftTime() {
    FreeGiftArea::Refresh(freeGiftTimer.get(), freeGiftState, leftTime_UILabel.get(), waitForTime.get(),
                          getGift.get());
}

}  // namespace brim
