/*
 * Drives the car store screen with taps, swipes, keys and frames, then checks its labels and
 * controls, the player data and the key-value store behind them. Garage supplies the scene: its
 * PrepareStore copies money, ownCars and usingCar into the store, so a derived fixture has to set
 * them in its constructor. Tests that need another balance call PlayerInformation::SetMoney before
 * OpenStore. Paging goes through ShowCar, which ends with garage->oldCarIndex on the wanted car,
 * and the checks after it rely on that.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenRotation.h"
#include "game/menus/CarsStoreMenu.h"
#include "game/menus/LDrag.h"
#include "game/spawning/PlayerCreater.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarChangeColor.h"
#include "game/vehicles/CarInfo.h"
#include "tests/menus/FrontEndTestKit.h"

namespace brim::matchkit {
namespace {

// A reward video that the test finishes (or abandons) by hand.
class Videos : public Behaviour<Videos>, public AdLayerApi {
public:
    void ShowAds(int) override {}
    bool HasVideoAD() const override { return true; }
    void ShowVideo(int position, std::function<void()> rewarded) override {
        // The callback is kept rather than run, so nothing is paid until Finish. The list lets a
        // test count the requests.
        positions.push_back(position);
        pending = std::move(rewarded);
    }
    // The callback is moved out and the field cleared before the call, so a callback that asks for
    // another video can store a new one without losing it, and a second Finish does nothing. The
    // explicit nullptr is needed because a moved-from std::function is left in an unspecified
    // state.
    void Finish() {
        auto done = std::move(pending);
        pending = nullptr;
        if (done) done();
    }
    std::vector<int> positions;
    std::function<void()> pending;
};

// The garage of the game scene, opened from the main menu with a balance and cars owned
// as each test sets them in the store before start-up.
class Garage : public FrontEnd {
protected:
    void PrepareStore(KeyValueStore& s) override {
        // The base goes first, so the three values below win if it writes the same keys.
        FrontEnd::PrepareStore(s);
        s.SetInt("Money", money);
        s.SetString("OwnCars", ownCars);
        s.SetInt("UsingCarIndex", usingCar);
    }
    void SetUp() override {
        FrontEnd::SetUp();
        garage = AnyOf<CarsStoreMenu>(scene);
        ASSERT_NE(garage, nullptr);
        // Six, because the tests reach up to car 5.
        ASSERT_GE(garage->carInfos.size(), 6u) << "the store's car list";
        Frame();
    }
    // A failed ASSERT in here returns from this helper only; the test body that called it goes on.
    void OpenStore() {
        Tap(mainMenu->gameObject(), "Left/StoreButton");
        ASSERT_TRUE(garage->gameObject().activeInHierarchy());
        Frame();
    }
    // Pages with the arrow control until car `index` is shown.
    void ShowCar(int index) {
        while (garage->lDrag->nowIndex < index) Tap(garage->gameObject(), "Right/RightButton");
        while (garage->lDrag->nowIndex > index) Tap(garage->gameObject(), "Left/LeftButton");
        // nowIndex moves with the tap, while oldCarIndex follows when a frame is run, so the check
        // has to wait for one.
        Frame();
        ASSERT_EQ(garage->oldCarIndex, index);
    }
    CarInfo& Info(int index) { return *garage->carInfos[static_cast<std::size_t>(index)]; }
    // A null reference counts as not shown, and so does a control whose parent is hidden.
    bool Up(const Ref<GameObject>& obj) { return obj && obj->activeInHierarchy(); }
    // Looks at the parent of the price label, so it answers for the whole price group and not for
    // the label alone.
    bool PriceShown() {
        return garage->carNeedMoney_Money_UILabel->transform().parent()->gameObject().activeInHierarchy();
    }

    int money = 0;
    // Read by car index: '1' is owned, '0' is not. By default only car 0 is owned.
    std::string ownCars = "1000000000000000000000000000000000000000";
    int usingCar = 0;
    CarsStoreMenu* garage = nullptr;
};

// A balance, a car and what buying it does.
struct Purchase {
    const char* name;
    // Not car 0: the default ownCars already has it, so it would show no buy control.
    int index;
    int moneyOffset;  // the balance is the car's price plus this
    int price;        // -1: the car's own price
    bool bought;
};

class Buying : public Garage, public ::testing::WithParamInterface<Purchase> {
protected:
};

TEST_P(Buying, CoinsBuyACarOnlyWhenTheBalanceCoversItsPrice) {
    const Purchase& c = GetParam();
    // The price has to change before the balance is derived from it. For PriceZero both come out
    // as 0, so the purchase must succeed with no coins at all.
    if (c.price >= 0) Info(c.index).money = c.price;
    const int price = Info(c.index).money;
    const int balance = price + c.moneyOffset;
    PlayerInformation::SetMoney(balance);
    OpenStore();
    ShowCar(c.index);
    EXPECT_EQ(PriceShown(), price > 0);
    if (price > 0) {
        EXPECT_EQ(garage->carNeedMoney_Money_UILabel->text, std::to_string(price));
    }
    ASSERT_TRUE(Up(garage->buyCarButton));
    EXPECT_FALSE(Up(garage->chooseCarButton));
    // Opening and paging may have left sounds of their own, so the tap is judged by the
    // difference.
    const int sounds = static_cast<int>(OneShots(scene).size());
    Tap(garage->gameObject(), "Bottom/BuyCarButton");
    EXPECT_EQ(static_cast<int>(OneShots(scene).size()), sounds + 1) << "a sound either way";
    const char owned = PlayerInformation::ownCars[static_cast<std::size_t>(c.index)];
    if (c.bought) {
        EXPECT_EQ(PlayerInformation::Money(), balance - price);
        // -1 cannot be a balance left by these cases, so a key that was never written fails the
        // check.
        EXPECT_EQ(store->GetInt("Money", -1), balance - price);
        EXPECT_EQ(owned, '1');
        EXPECT_EQ(garage->playerMoney_UILabel->text, std::to_string(balance - price));
        EXPECT_FALSE(Up(garage->buyCarButton));
        EXPECT_TRUE(Up(garage->chooseCarButton));
        EXPECT_TRUE(Info(c.index).gameObject().GetComponent<TweenRotation>()->enabled()) << "the bought car spins";
        EXPECT_EQ(PlayerInformation::usingCarIndex, 0) << "buying does not choose";
    } else {
        EXPECT_EQ(PlayerInformation::Money(), balance);
        EXPECT_EQ(owned, '0');
        EXPECT_TRUE(Up(garage->buyCarButton));
        EXPECT_TRUE(Up(garage->notEnoughMoneyTip));
    }
}

// The offsets lie on both sides of the limit: 0 buys and leaves 0 coins, 57 buys and leaves 57,
// and -1 is refused with the balance untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, Buying,
    ::testing::Values(Purchase{"ExactlyEnough", 1, 0, -1, true}, Purchase{"MoreThanEnough", 3, 57, -1, true},
                      Purchase{"OneCoinShort", 1, -1, -1, false},
                      // A free car not owned yet: the buy control without a price, and no coins taken.
                      Purchase{"PriceZero", 2, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });


// The climb is strict, so with car 0 at 0 each later car costs at least 1. The OneCoinShort case
// leans on this: price - 1 is then never below 0.
TEST_F(Garage, PricesClimbFromTheFreeStarterToTheStrongestCar) {
    EXPECT_EQ(Info(0).money, 0);
    for (std::size_t i = 1; i < garage->carInfos.size(); ++i)
        EXPECT_GT(garage->carInfos[i]->money, garage->carInfos[i - 1]->money) << "car " << i;
}

class GarageAtCarFive : public Garage {
protected:
    // The constructor runs before SetUp, so these values are in place when PrepareStore copies
    // them. Car 5 has to be marked as owned as well as in use, since the test expects the choose
    // control and not the buy control.
    GarageAtCarFive() {
        ownCars = "1000010000000000000000000000000000000000";
        usingCar = 5;
    }
};

TEST_F(GarageAtCarFive, OpeningPlacesTheListAtTheCarInUseAtOnce) {
    OpenStore();
    EXPECT_EQ(garage->lDrag->nowIndex, 5);
    // Car n sits at -n times the separation, so car 5 is five separations to the negative side.
    // Only the frame in OpenStore has run, so a list still sliding there would fail.
    EXPECT_FLOAT_EQ(garage->lDrag->Coordinate(), -5.0f * static_cast<float>(garage->lDrag->separationDistance));
    EXPECT_EQ(garage->oldCarIndex, 5);
    EXPECT_EQ(garage->carName_UILabel->key, Info(5).carName);
    EXPECT_EQ(garage->carName_UILabel->text, Localization::Get(Info(5).carName));
    // The check above would also pass if the lookup merely gave the key back; this one rules that
    // out.
    EXPECT_NE(garage->carName_UILabel->text, Info(5).carName) << "the car files' names are loaded";
    EXPECT_EQ(garage->carHitRate_UILabel->text, std::to_string(Info(5).hitRate) + "%");
    EXPECT_EQ(garage->carStunt_UILabel->text, Localization::Get(Info(5).stunt));
    EXPECT_TRUE(Up(garage->chooseCarButton));
    EXPECT_FALSE(Up(garage->buyCarButton));
    EXPECT_TRUE(Up(garage->inUse));
}

TEST_F(Garage, HeartsShowAsIconsFromOneToFiveAndAsACountOtherwise) {
    OpenStore();
    struct Row {
        int hp;
        int entry;
        const char* text;  // the count label after it, null: left as it was
    };
    // The entry is hp - 1 for 1 to 5 and entry 5 otherwise. The order of the rows matters: 6
    // writes "x 6", which 1 and 5 must leave alone, then 0 writes "x 0", which 3 must leave alone.
    const Row rows[] = {{6, 5, "x 6"}, {1, 0, nullptr}, {5, 4, nullptr}, {0, 5, "x 0"}, {3, 2, nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hp);
        const std::string before = garage->hp_UILabel->text;
        Info(0).hp = row.hp;
        garage->oldCarIndex = -1;  // the next frame shows car 0 afresh
        Frame();
        // All six are checked, so the entry of the previous row must have been switched off: entry
        // 5 has to go when hp drops from 6 to 1.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(garage->hps[static_cast<std::size_t>(i)]->activeSelf(), i == row.entry) << i;
        EXPECT_EQ(garage->hp_UILabel->text, row.text ? std::string(row.text) : before);
        EXPECT_EQ(garage->oldHpIndex, row.entry);
    }
}

TEST_F(Garage, AnOwnedCarIsNeverPaidForTwice) {
    PlayerInformation::SetMoney(5000);
    OpenStore();
    ShowCar(0);
    EXPECT_FALSE(Up(garage->buyCarButton));
    // The buy control is hidden, so a tap cannot get here; the purchase is called directly, and
    // the key press after it needs no control either.
    garage->BuyCarByMoney();
    Press(Key::Return);
    EXPECT_EQ(PlayerInformation::Money(), 5000);
}

TEST_F(Garage, PaintedAndChosenTheCarReplacesTheOneOnTheBirthPointAndBuyingAloneDoesNot) {
    auto* creater = AnyOf<PlayerCreater>(scene);
    ASSERT_NE(creater, nullptr);
    creater->CreatePlayer({2000, 5, 2000});
    // Kept for its address only. It must not be dereferenced once the car has been replaced.
    Car* waiting = creater->nowCar.get();
    ASSERT_NE(waiting, nullptr);
    PlayerInformation::SetMoney(Info(1).money);
    OpenStore();
    ShowCar(1);
    Tap(garage->gameObject(), "Bottom/BuyCarButton");
    EXPECT_EQ(creater->nowCar.get(), waiting) << "bought, not chosen";
    EXPECT_EQ(PlayerInformation::usingCarIndex, 0);

    auto& paint = *Info(1).gameObject().GetComponent<CarChangeColor>();
    // The two taps below end on entry 1 of the colour list, so it needs at least two entries.
    ASSERT_GE(paint.carColorInfos.size(), 2u);
    Tap(garage->gameObject(), "BottomLeft/PaintButton");
    Tap(garage->gameObject(), "BottomLeft/PaintButton");
    const CarColor second = paint.carColorInfos[1].carColor;
    EXPECT_EQ(paint.usingColor, second);
    Tap(garage->gameObject(), "Bottom/ChooseCarButton");
    EXPECT_EQ(PlayerInformation::usingCarIndex, 1);
    EXPECT_EQ(PlayerInformation::usingCarColor, second);
    EXPECT_EQ(store->GetInt("UsingCarIndex", -1), 1);
    EXPECT_EQ(store->GetInt("UsingCarColor", -1), static_cast<int>(second));
    EXPECT_TRUE(Up(garage->inUse));

    Car* now = creater->nowCar.get();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, waiting);
    // The car was asked for at y 5 and stands at y 6, one unit above the given point.
    EXPECT_EQ(now->transform().position(), (Vector3{2000, 6, 2000})) << "on the same birth point";
    EXPECT_EQ(now->gameObject().GetComponent<CarChangeColor>()->usingColor, second) << "in the colour it was chosen in";
    Press(Key::Escape);
    EXPECT_FALSE(garage->gameObject().activeInHierarchy());
    EXPECT_TRUE(mainMenu->gameObject().activeInHierarchy());
}

TEST_F(Garage, ASwipeOrTheArrowKeysPageThroughTheCars) {
    OpenStore();
    ASSERT_EQ(garage->oldCarIndex, 0);
    // Right to left across the middle of the stage, clear of every control.
    Swipe({800, 400}, {560, 400});
    EXPECT_EQ(garage->lDrag->nowIndex, 1);
    // nowIndex changes with the swipe itself; the shown car is checked after the list has had half
    // a second to slide over.
    RunFor(0.5);
    EXPECT_EQ(garage->oldCarIndex, 1);
    EXPECT_EQ(garage->carName_UILabel->key, Info(1).carName);
    // 600 units to the right against 240 for the swipe before, so a long swipe at the start of the
    // list must still stop at car 0.
    Swipe({400, 400}, {1000, 400});
    EXPECT_EQ(garage->lDrag->nowIndex, 0) << "back, and not past the first car";
    Press(Key::Right);
    Press(Key::Right);
    EXPECT_EQ(garage->lDrag->nowIndex, 2);
    Press(Key::Left);
    EXPECT_EQ(garage->lDrag->nowIndex, 1);
    // A press on a control is not a drag.
    Tap(garage->gameObject(), "BottomLeft/PaintButton");
    EXPECT_FALSE(garage->lDrag->dragging());
}

TEST_F(Garage, RewardVideosPayOnlyWhenWatchedThroughAndAreOfferedAgain) {
    EXPECT_FALSE(Up(garage->waterVideo));
    auto& videos = scene.CreateObject("Videos").AddComponent<Videos>();
    garage->ad = &videos;
    OpenStore();
    EXPECT_FALSE(Up(garage->waterVideo)) << "offered a second after opening";
    // Slightly more than the one-second delay, so that summed frame times cannot fall just short
    // of it.
    RunFor(1.05);
    ASSERT_TRUE(Up(garage->waterVideo));
    EXPECT_EQ(garage->watchVideoMoney_UILabel->text, "+100");
    const int before = PlayerInformation::Money();
    // Two rounds: the balance goes to before + 100 and then before + 200. It is paid at once,
    // while the label is checked after the wait.
    for (int watched = 1; watched <= 2; ++watched) {
        Tap(garage->gameObject(), "BottomRight/WatchVideoButton");
        ASSERT_EQ(videos.positions.size(), static_cast<std::size_t>(watched));
        EXPECT_EQ(videos.positions.back(), -1);
        videos.Finish();
        EXPECT_EQ(PlayerInformation::Money(), before + 100 * watched);
        EXPECT_FALSE(Up(garage->waterVideo));
        RunFor(1.05);
        EXPECT_EQ(garage->playerMoney_UILabel->text, std::to_string(before + 100 * watched));
        ASSERT_TRUE(Up(garage->waterVideo)) << "offered again";
    }
    // The offer blinks to yellow.
    std::set<std::string> looks;
    // The set keeps distinct names only, so seventy frames shrink to the looks that appeared, and
    // a third look would fail the comparison too.
    for (int i = 0; i < 70; ++i) {
        Frame();
        looks.insert(garage->waterVideo->GetComponent<Sprite>()->spriteName);
    }
    EXPECT_EQ(looks, (std::set<std::string>{"Button_Green", "Button_Yellow"}));
    // A video left before its end pays nothing.
    Tap(garage->gameObject(), "BottomRight/WatchVideoButton");
    videos.pending = nullptr;
    RunFor(1.05);
    EXPECT_EQ(PlayerInformation::Money(), before + 200);
}

TEST_F(Garage, AVideoEndingAfterTheGarageIsGonePaysNothing) {
    auto& videos = scene.CreateObject("Videos").AddComponent<Videos>();
    garage->ad = &videos;
    OpenStore();
    RunFor(1.05);
    const int before = PlayerInformation::Money();
    Tap(garage->gameObject(), "BottomRight/WatchVideoButton");
    ASSERT_TRUE(videos.pending);
    // The callback now outlives the menu that made it. The videos sit on an object of their own
    // and stay usable, but garage must not be touched from here on.
    scene.Destroy(garage->gameObject());
    Frame();
    videos.Finish();
    RunFor(1.05);
    EXPECT_EQ(PlayerInformation::Money(), before);
}

}  // namespace
}  // namespace brim::matchkit
