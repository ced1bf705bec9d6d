#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/match/MatchServices.h"
#include "game/match/ServiceRef.h"
#include "game/menus/MenuScreenApi.h"

namespace brim {

class CarInfo;
class GameManager;
class LDrag;
class Label;
class UIButtonEffect;
class UIRoot;

// The garage: pages through the car models on the drag list, shows the selected one's
// name, hearts, hit rate, trait and price, buys it with coins, and makes it (in the colour
// it shows) the player's car. Offers a reward video for coins while open.
class CarsStoreMenu : public Behaviour<CarsStoreMenu>, public MenuScreenApi {
public:
    static constexpr int VideoReward = 100;
    // The picture the offered video's button blinks to.
    static constexpr const char* VideoHighlightSprite = "Button_Yellow";

    int oldCarIndex = -1;
    // The 3D stage with the car models, shown with the store.
    Ref<GameObject> stage;
    Ref<LDrag> lDrag;
    Ref<Label> carName_UILabel;
    Ref<Label> hp_UILabel;
    Ref<Label> carHitRate_UILabel;
    Ref<Label> carStunt_UILabel;
    Ref<Label> carNeedMoney_Money_UILabel;
    Ref<Label> playerMoney_UILabel;
    std::vector<Ref<CarInfo>> carInfos;
    Ref<GameObject> buyCarButton;
    Ref<GameObject> chooseCarButton;
    std::vector<Ref<GameObject>> hps;
    int oldHpIndex = 0;
    AudioClip gotNewCarSound;
    AudioClip notEnoughMoneySound;
    ServiceRef<AdLayerApi> ad;
    Ref<GameManager> gameManager;
    Ref<GameObject> waterVideo;
    Ref<UIButtonEffect> watchVideo_UIButtonEffect;
    Ref<Label> watchVideoMoney_UILabel;
    int adIndex = 0;
    // Shown over the choose button while the selected car is the one in use.
    Ref<GameObject> inUse;
    // Pops up when coins are short.
    Ref<GameObject> notEnoughMoneyTip;
    // Where a finger or the mouse drags the list; the drag's UI units to list units.
    Ref<UIRoot> uiRoot;
    float dragUnitsPerUiUnit = 0.0f;

    void OpenMenu() override;
    void CloseMenu() override;
    void BuyCarByMoney();
    void ChooseCar();
    // The paint control: the shown car's next colour.
    void ChangeColor();
    void CheckAD();
    void WatchVideo();
    void WatchVideoFinished();
    bool IsEnoughMoney(int price) const;

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void UpdateCarUIsInfo();
    void SetHp(int hp);
    void IsOwn();
    bool Owned() const;
    void BuyCarSucceedByMoney(int price);
    void ShowPlayerMoney();
    void FollowSwipe();
    CarInfo* Shown() const;

    long dragFinger_ = -1;
    float lastDragX_ = 0.0f;
};

}  // namespace brim
