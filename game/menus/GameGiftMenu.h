#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace brim {

class GameManager;
class Label;
class TweenPosition;
class TweenScale;

// The free-gift window: one tap on the big coin pays 150 to 399 coins with a shower of
// small coins; the back button shows a second later and closes it ready for the next gift.
class GameGiftMenu : public Behaviour<GameGiftMenu> {
public:
    static constexpr int MinGift = 150;
    static constexpr int MaxGift = 399;
    // The small coins land within these of the window's centre.
    static constexpr int ShowerHalfWidth = 380;
    static constexpr int ShowerHalfHeight = 270;

    Ref<Label> gameMoney_UILabel;
    Ref<GameObject> bigMoney;
    Ref<Label> getMoneyCount_UILabel;
    Ref<TweenScale> getMoneyCount_TweenScale;
    std::vector<Ref<TweenPosition>> smallMoney_TweenPositions;
    Ref<GameObject> backButton;
    Ref<GameManager> gameManager;
    int getMoneyCount = 0;

    void OpenMenu();
    void GetGift();
    void CloseMenu();

private:
    void ShowPlayerMoney();
};

}  // namespace brim
