// Pickups taken by live cars only, once, and gone after a minute; the depot's draws.
#include "engine/core/Random.h"
#include "game/combat/GameItem.h"
#include "game/match/LaterFrames.h"
#include "tests/combat/CombatFixture.h"

namespace brim {
namespace {

using combatkit::CombatFixture;

class PickupTest : public CombatFixture {
protected:
    // Hands out a heart from the depot and moves it to the given spot before the next tick, so
    // physics first meets it there. The reference dies with the pickup, so tests that look at it
    // later keep it in a Ref, which turns false once the object is gone.
    GameItem& Heart(const Vector3& at) {
        GameObject* obj = depot->GetHeart();
        obj->transform().SetPosition(at);
        return *obj->GetComponent<GameItem>();
    }
};

TEST_F(PickupTest, TheFirstLiveCarBodyTakesItWreckAndOtherCollidersDoNot) {
    struct Case {
        const char* what;
        bool wreck;
        const char* tag;
        bool taken;
    };
    float x = 0.0f;
    for (const Case c : {Case{"live", false, "CarBody", true}, Case{"wreck", true, "CarBody", false},
                         Case{"wheel", false, "Untagged", false}}) {
        // Cars from earlier cases stay in the scene, so each case gets its own place 100 further
        // along and no heart can reach a neighbour's car.
        x += 100.0f;
        Car& car = Target({x, 1, 0}, 10);
        car.gameObject().SetTag(c.tag);
        // Only the flag marks the wreck, its hit points stay at 10, so the refusal must come from
        // beDestroy and not from an empty health count.
        car.beDestroy = c.wreck;
        Seconds(0.04);
        const Ref<GameItem> item = &Heart({x, 1, 0});
        Seconds(0.1);
        // A heart is worth one point: the live car goes from 10 to 11, the other two stay at 10
        // and their heart must still be lying there.
        EXPECT_EQ(car.nowHp, c.taken ? 11 : 10) << c.what;
        EXPECT_EQ(!item, c.taken) << c.what;
    }
}

TEST_F(PickupTest, TwoCarsTouchingInTheSameStepGetOneHeartBetweenThem) {
    Car& a = Target({0, 1, 0}, 10);
    Car& b = Target({0.5f, 1, 0}, 10);
    Seconds(0.04);
    // Lies between the two bodies, whose centres are only 0.5 apart, so both touch it in the same
    // step.
    Heart({0.2f, 1, 0});
    Seconds(0.1);
    // The sum leaves open which car wins: 10 + 10 + 1 = 21. A total of 22 would mean both were
    // healed by one heart, 20 that neither was.
    EXPECT_EQ(a.nowHp + b.nowHp, 21);
}

TEST_F(PickupTest, AnUntakenPickupVanishesAfterSixtySeconds) {
    // No car is made in this test, so only the pickup's own clock can remove it: still there at
    // 59.9 s, gone by 60.1 s.
    const Ref<GameItem> item = &Heart({500, 1, 500});
    Seconds(59.9);
    EXPECT_TRUE(item);
    Seconds(0.2);
    EXPECT_FALSE(item);
}

TEST_F(PickupTest, AWeaponCrateFitsItsWeaponToTheCar) {
    Car& car = Target({0, 1, 0}, 10);
    Seconds(0.04);
    // Copied straight from the template onto the car's own position, so the two overlap from the
    // first step.
    const Ref<GameObject> crate =
        &scene.Instantiate(*depot->rpgItem, car.transform().position(), Quaternion::identity());
    Seconds(0.1);
    EXPECT_EQ(Count("Fire.GetWeapon"), 1);
    EXPECT_FALSE(crate);
}

TEST_F(PickupTest, HeartsAreAboutOneSixthOfRandomPickups) {
    // A fixed seed gives the same 3000 draws on every run, so the share below cannot fail by
    // chance.
    Random::Seed(21);
    int hearts = 0, total = 0;
    for (int i = 0; i < 3000; ++i) {
        GameObject* obj = depot->GetRandomWeaponsAndItems();
        ASSERT_NE(obj, nullptr);
        auto* item = obj->GetComponent<GameItem>();
        ++total;
        hearts += item->gameItemType == GameItemType::Heart;
        scene.Destroy(*obj);
    }
    // One sixth of 3000 is 500 hearts, and the tolerance of 0.02 is 60 of them, so about 440 to
    // 560 pass.
    EXPECT_NEAR(static_cast<double>(hearts) / total, 1.0 / 6.0, 0.02);
}

// A wreck's pickup: its kind is drawn at the death, so the match's later draws keep their
// order, and it is placed where asked a frame later, or at once in a scene without the queue.
TEST_F(PickupTest, ADroppedPickupIsDrawnAtOnceAndPlacedInTheNextFrame) {
    std::vector<std::string> kinds;
    std::vector<int> nextDraws;
    for (int i = 0; i < 12; ++i) {
        Random::Seed(100 + i);
        GameObject* obj = depot->GetRandomWeaponsAndItems();
        kinds.push_back(obj->name);
        // The number drawn straight after the pickup shows where the random sequence stands. If a
        // drop used one draw more or less than this direct call, its own next number would differ.
        nextDraws.push_back(Random::Range(0, 1000000));
        scene.Destroy(*obj);
    }
    Seconds(0.04);
    // The scene without the queue has to come first, because the LaterFrames object added for the
    // second round stays in the scene.
    for (bool queued : {false, true}) {
        SCOPED_TRACE(queued);
        if (queued) scene.CreateObject("Queue").AddComponent<LaterFrames>();
        Seconds(0.02);
        for (int i = 0; i < 12; ++i) {
            const Vector3 at{300.0f + 10.0f * static_cast<float>(i), 2.5f, 40.0f};
            // Pickups of earlier turns are still lying about, so each turn compares with the count
            // just before it and not with zero.
            const std::size_t before = Live<GameItem>().size();
            Random::Seed(100 + i);
            depot->DropRandomWeaponsAndItems(at);
            // Read before any tick, so the kind must already have been drawn inside the drop call,
            // even when the placing waits for the queue.
            EXPECT_EQ(Random::Range(0, 1000000), nextDraws[i]) << i;
            if (queued) {
                // With the queue, the object must not exist yet; it appears during the tick below.
                // Without it, the count has already grown by one here.
                EXPECT_EQ(Live<GameItem>().size(), before) << i;
                Seconds(0.02);
            }
            const std::vector<GameItem*> items = Live<GameItem>();
            ASSERT_EQ(items.size(), before + 1) << i;
            const auto found = std::find_if(items.begin(), items.end(), [&](GameItem* item) {
                return Vector3::Distance(item->transform().position(), at) < 1e-4f;
            });
            ASSERT_NE(found, items.end()) << i;
            EXPECT_EQ((*found)->gameObject().name, kinds[i]) << i;
        }
    }
}

TEST_F(PickupTest, TheDepotHoldsEveryMountableWeaponButNoTankGun) {
    // A type the depot does not stock gives null, not some other gun, so callers have to check the
    // result.
    EXPECT_EQ(depot->GetWeapon(WeaponType::TankGun), nullptr);
    EXPECT_EQ(depot->GetWeapon(WeaponType::None), nullptr);
    for (WeaponType t : {WeaponType::Pistol, WeaponType::Shotgun, WeaponType::MachineGun, WeaponType::RPG,
                         WeaponType::Grenade, WeaponType::AK47}) {
        GameObject* obj = depot->GetWeapon(t);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->GetComponent<Weapon>()->weaponType, t);
        EXPECT_TRUE(obj->GetComponent<Weapon>()->firePoint);
    }
}

TEST_F(PickupTest, PickupsAndGunsComeFromCopiesMadeAheadAndAreMadeAgainOneASecondLaterAndAreMadeAgainOneASecondLater) {
    std::vector<GameObject*> templates{depot->heartItem.get(),    depot->shotgunItem.get(), depot->machineGunItem.get(),
                                       depot->rpgItem.get(),      depot->grenadeItem.get(), depot->ak47Item.get(),
                                       depot->pistolWeapon.get(), depot->rpgWeapon.get()};
    for (GameObject* t : templates) {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(depot->ReadyCopyCount(*t), WeaponsAndItemsDepot::ReadyPerTemplate) << t->name;
    }
    // Three hearts and two pistols in one frame: the third heart is copied on the spot.
    std::vector<GameObject*> made;
    for (int i = 0; i < 3; ++i) made.push_back(depot->GetHeart());
    for (int i = 0; i < 2; ++i) made.push_back(depot->GetWeapon(WeaponType::Pistol));
    EXPECT_EQ(depot->ReadyCopyCount(*depot->heartItem), 0u);
    // Both counts cover one template each: two pistols must use up all of that template's ready
    // copies, and the third heart must not push the count below zero.
    EXPECT_EQ(depot->ReadyCopyCount(*depot->pistolWeapon), 0u);
    for (std::size_t i = 0; i < made.size(); ++i) {
        ASSERT_NE(made[i], nullptr);
        // Copies made ahead must come out just like fresh ones, active and with the "(Clone)"
        // name, and so must the heart copied on the spot.
        EXPECT_TRUE(made[i]->activeInHierarchy()) << i;
        EXPECT_EQ(made[i]->name, (i < 3 ? depot->heartItem : depot->pistolWeapon)->name + "(Clone)") << i;
        if (i < 3) EXPECT_EQ(made[i]->GetComponent<GameItem>()->gameItemType, GameItemType::Heart);
        else EXPECT_EQ(made[i]->GetComponent<Weapon>()->weaponType, WeaponType::Pistol);
    }
    // Nothing is copied in the next frames; then one copy a second until all are back.
    Seconds(WeaponsAndItemsDepot::TopUpDelay / 2);
    EXPECT_EQ(depot->ReadyCopyCount(*depot->heartItem) + depot->ReadyCopyCount(*depot->pistolWeapon), 0u);
    for (std::size_t ready = 1; ready <= 2 * WeaponsAndItemsDepot::ReadyPerTemplate; ++ready) {
        Seconds(WeaponsAndItemsDepot::TopUpDelay);
        // The sum runs over both templates: one copy per delay for the depot as a whole, not one
        // for each template.
        EXPECT_EQ(depot->ReadyCopyCount(*depot->heartItem) + depot->ReadyCopyCount(*depot->pistolWeapon), ready);
    }
    // Further delays must add nothing, since a template stops at ReadyPerTemplate.
    Seconds(3 * WeaponsAndItemsDepot::TopUpDelay);
    EXPECT_EQ(depot->ReadyCopyCount(*depot->heartItem), WeaponsAndItemsDepot::ReadyPerTemplate);
    EXPECT_EQ(depot->ReadyCopyCount(*depot->pistolWeapon), WeaponsAndItemsDepot::ReadyPerTemplate);
}

}  // namespace
}  // namespace brim
