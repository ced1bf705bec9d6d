#include "game/menus/FreeGiftArea.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "game/match/FormatConvetor.h"
#include "game/menus/FreeGiftTimer.h"

namespace brim {

namespace {
void Show(GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}
}  // namespace

void FreeGiftArea::Refresh(const FreeGiftTimer* timer, int& state, Label* leftTime, GameObject* waitForTime,
                           GameObject* getGift) {
    if (timer && timer->getNetworkTimeCompleted) {
        if (timer->canGetGift) {
            if (state == Ready) return;
            state = Ready;
            Show(waitForTime, false);
            Show(getGift, true);
            return;
        }
        if (state != CountingDown) {
            state = CountingDown;
            Show(waitForTime, true);
            Show(getGift, false);
            // The text is written below from now on; a key would bring "Connecting" back.
            if (leftTime) leftTime->key.clear();
        }
        if (leftTime) leftTime->SetText(FormatConvetor::TimeFormatTo_hh_mm_ss(timer->leftSecond));
        return;
    }
    if (state == Connecting) return;
    state = Connecting;
    Show(waitForTime, true);
    Show(getGift, false);
    if (leftTime) {
        leftTime->SetKey("Connecting");
        // Off and on again, so the toolkit shows the localised text.
        leftTime->gameObject().SetActive(false);
        leftTime->gameObject().SetActive(true);
    }
}

}  // namespace brim
