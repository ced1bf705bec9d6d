// Rate of fire, magazines, bursts, scatter, the grenade's throw and the thrown-down blink,
// on the depot's weapons.
#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "game/audio/WeaponAudio.h"
#include "game/combat/FireControlSystem.h"
#include "tests/combat/CombatFixture.h"

namespace brim {
namespace {

using combatkit::CombatFixture;

class WeaponTest : public CombatFixture {
protected:
    // Fire every frame for `seconds`; the frames on which a shot was made.
    std::vector<long> FireFor(Weapon& w, double seconds) {
        std::vector<long> shots;
        // Adding 0.5 rounds to the nearest frame; a quotient that comes out as 14.999 would
        // otherwise be cut to 14.
        const int n = static_cast<int>(seconds / 0.02 + 0.5);
        for (int i = 0; i < n; ++i) {
            if (w.IsAlive() && !w.beDestroy) {
                const int before = w.ammunitionQuantity;
                w.Fire();
                // A shot counts only if the weapon reports ready and its round count has changed.
                // The frame number is taken before the tick, so it names the frame of the Fire
                // call.
                if (w.isReady && w.ammunitionQuantity != before) shots.push_back(scene.time().frameCount);
            }
            scene.Tick(0.02);
        }
        return shots;
    }
    // Turns a yaw of 0 to 360 into one around zero, 350 becoming -10, so that the smallest and
    // largest values describe a fan to both sides of straight ahead.
    static float Yaw(const Bullet& b) {
        float y = b.transform().eulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }
};

TEST_F(WeaponTest, OneShotPerShotIntervalReadyOnlyOnTheShotFrames) {
    Weapon& w = Mount(WeaponType::Pistol, 3, true);
    w.shotInterval = 0.5f;
    // Far more rounds than 100 frames can use, so no reload disturbs the rhythm.
    w.ammunitionQuantity = 1000;
    std::vector<bool> ready;
    for (int i = 0; i < 100; ++i) {
        w.Fire();
        // Read between Fire and the tick, because the flag tells of this frame's pull only.
        ready.push_back(w.isReady);
        scene.Tick(0.02);
    }
    // Frames 0, 26, 52, 78: the clock must have moved on by more than 0.5 s.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ready[i], i % 26 == 0) << i;
}

TEST_F(WeaponTest, TwoSpareMagazinesOfTenMakeThirtyShotsThenTheDefaultWeapon) {
    Weapon& w = Mount(WeaponType::Pistol, 3, true);
    w.shotInterval = 0.1f;
    w.ammunitionQuantityPerBandolier = 10;
    w.maxBandolier = 2;
    w.reloadingTime = 1.0f;
    // Has to follow the settings above, so that the weapon starts from the small magazines: 10
    // rounds loaded plus 2 spares of 10 make 30.
    w.Initialize(3, true);
    int reloads = 0;
    bool wasReloading = false;
    int shots = 0;
    // Stops at the first request for the default weapon. The cap of 1000 frames is 20 s, well
    // above the time that 30 shots and two reloads of 1 s take.
    for (int i = 0; i < 1000 && fireControl->defaultRequests == 0; ++i) {
        const int before = w.ammunitionQuantity;
        w.Fire();
        if (w.ammunitionQuantity != before) ++shots;
        // Counts only the change into reloading, not each frame of it. Once the last magazine is
        // empty, nowBandolier is -1, and that state is not counted as a reload.
        if (w.reloading && !wasReloading && w.nowBandolier >= 0) ++reloads;
        wasReloading = w.reloading;
        scene.Tick(0.02);
    }
    EXPECT_EQ(shots, 30);
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(fireControl->defaultRequests, 1);
    EXPECT_EQ(w.nowBandolier, -1);
}

TEST_F(WeaponTest, AnAK47PullCostsOneRoundForABurstOfThreeOverPointTwoSeconds) {
    Weapon& w = Mount(WeaponType::AK47, 3, false);
    const int ammo = w.ammunitionQuantity;
    w.Fire();
    // The round is paid for by the pull: three bullets leave the gun, but the count drops by one.
    EXPECT_EQ(w.ammunitionQuantity, ammo - 1);
    // The first bullet is there before any tick, the others follow at 0.1 s and 0.2 s. The last
    // wait shows that no fourth comes.
    EXPECT_EQ(Live<Bullet>().size(), 1u);
    Seconds(0.1);
    EXPECT_EQ(Live<Bullet>().size(), 2u);
    Seconds(0.1);
    EXPECT_EQ(Live<Bullet>().size(), 3u);
    Seconds(0.2);
    EXPECT_EQ(Live<Bullet>().size(), 3u);
}

TEST_F(WeaponTest, ThePlayersShotgunSpreadsFivePelletsOverItsOwnFan) {
    Random::Seed(11);
    Weapon& w = Mount(WeaponType::Shotgun, 0, false);
    // With no scatter of its own in the player's hands, any spread measured below comes from the
    // shotgun's fan alone.
    ASSERT_EQ(w.accuracy, 0.0f);
    float lo = 1e9f, hi = -1e9f;
    for (int pull = 0; pull < 40; ++pull) {
        // These three resets lift the shot interval, the reload and the empty magazine, so that
        // each of the 40 pulls fires and 200 pellets are measured.
        w.lastShotTime = -1e9f;
        w.reloading = false;
        w.ammunitionQuantity = 10;
        w.Fire();
        std::vector<Bullet*> pellets = Live<Bullet>();
        ASSERT_EQ(pellets.size(), 5u);
        for (Bullet* b : pellets) {
            lo = std::min(lo, Yaw(*b));
            hi = std::max(hi, Yaw(*b));
            // Ends the pellets of this pull, so the next count of live bullets is again exactly
            // five.
            b->BulletDestroy();
        }
        Seconds(0.02);
    }
    // The outer limits allow 0.001 for rounding in the angle conversion. The two checks after them
    // make sure the pellets really reach beyond 18 degrees on both sides, as a gun firing straight
    // ahead would pass the limits too.
    EXPECT_GE(lo, -20.0f - 1e-3f);
    EXPECT_LE(hi, 20.1f + 1e-3f);
    EXPECT_LT(lo, -18.0f);
    EXPECT_GT(hi, 18.0f);
}

TEST_F(WeaponTest, ScatterIsTwiceTheTemplatesForTheComputerAndNoneForThePlayer) {
    Random::Seed(12);
    // A template value of 3, whatever the pistol's data says.
    Weapon& ai = *depot->GetWeapon(WeaponType::Pistol)->GetComponent<Weapon>();
    ai.accuracy = 3.0f;
    ai.Initialize(3, true);
    ASSERT_EQ(ai.accuracy, 3.0f * 2.0f);
    Weapon& again = ai;
    // A second mount must start again from the template's 3 and give 6; doubling the current value
    // would give 12.
    again.Initialize(3, true);
    EXPECT_EQ(again.accuracy, 6.0f) << "remounting does not double it again";
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 4000; ++i) {
        const float s = ai.DrawScatter();
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_GE(lo, -6.0f);
    EXPECT_LE(hi, 6.1f);
    EXPECT_LT(lo, -5.9f);
    // The range is slightly lopsided, from -6 up to 6.1. Among 4000 draws some must fall in that
    // last tenth, so the upper end is tested as well as the lower.
    EXPECT_GT(hi, 6.0f);
    // The same weapon, handed to the player after the computer used it, must lose the doubled
    // scatter completely.
    ai.Initialize(0, false);
    EXPECT_EQ(ai.DrawScatter(), 0.0f);
}

TEST_F(WeaponTest, AGrenadePullSoundsAtOnceAndThrowsHalfASecondLater) {
    Weapon& w = Mount(WeaponType::Grenade, 3, true);
    auto sounds = [&] {
        int n = 0;
        // One-shot sounds appear as children of the weapon under this name, so counting them
        // counts the sounds started.
        for (const auto& c : w.gameObject().children()) n += c->name == "One shot audio";
        return n;
    };
    w.Fire();
    EXPECT_EQ(sounds(), 1);
    // The throw is due at 0.5 s: no grenade at 0.48 s, one at 0.52 s, carrying the id 3 that the
    // weapon was mounted with.
    Seconds(0.48);
    EXPECT_TRUE(Live<Grenade>().empty());
    Seconds(0.04);
    ASSERT_EQ(Live<Grenade>().size(), 1u);
    EXPECT_EQ(Live<Grenade>().front()->id, 3);
}

TEST_F(WeaponTest, AThrownDownWeaponLeavesTheTurretBlinksAndIsGoneAfterTwoSeconds) {
    Weapon& w = Mount(WeaponType::MachineGun, 3, true);
    const Ref<Weapon> ref = &w;
    // Fetched before the throw, so the blinking can be followed on the object itself.
    GameObject* model = w.myMeshRenderer.get();
    w.ThrowDown();
    EXPECT_EQ(w.gameObject().parent(), nullptr);
    EXPECT_TRUE(w.beDestroy);
    // Hidden at once, shown after 0.1 s, hidden again 0.2 s later.
    EXPECT_FALSE(model->activeSelf());
    Seconds(0.12);
    EXPECT_TRUE(model->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(model->activeSelf());
    // The waits add up to 1.96 s here, just short of the two seconds, and the last one takes them
    // to 2.06 s.
    Seconds(1.64);
    EXPECT_TRUE(ref);
    Seconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(WeaponTest, OnlyThePlayersReloadSoundsAndAThrowDownCutsItShort) {
    struct Case {
        WeaponType type;
        bool isAI;
        const char* step;  // a step of its sequence
        bool sounds;
    };
    for (const Case c : {Case{WeaponType::Pistol, false, "PlaySlidePull", true},
                         Case{WeaponType::Pistol, true, "PlaySlidePull", false},
                         Case{WeaponType::MachineGun, false, "PlayChain", true},
                         Case{WeaponType::Grenade, false, "PlaySlideRelease", false}}) {
        Weapon& w = Mount(c.type, c.isAI ? 5 : 0, c.isAI);
        // With one round left, a single pull empties the magazine and starts the reload at once.
        w.ammunitionQuantity = 1;
        w.Fire();
        ASSERT_TRUE(w.reloading);
        // Asks whether the step is scheduled and does not wait for it to play, so the result does
        // not depend on the timing of the sequence.
        EXPECT_EQ(w.weaponAudio->IsInvoking(c.step), c.sounds) << CombatAssembly::WeaponFileName(c.type) << c.isAI;
        w.ThrowDown();
        EXPECT_FALSE(w.weaponAudio->IsInvoking(c.step));
        // Longer than the two seconds a thrown weapon lasts, so it is gone before the next case
        // mounts its own.
        Seconds(2.1);
    }
}

// A gun is thrown in a pickup frame; working out its box's faces there made that frame one
// of a match's worst, so the cars' mounts get them at load, whatever their scale.
TEST_F(WeaponTest, AGunThrownFromALoadedCarFindsItsBoxWorkedOutAlready) {
    GameObject& car = scene.CreateTemplate("Car");
    // Uneven scales on both car and turret multiply to 1.5, 0.5 and 2, so a box prepared without
    // regard to the parents' scale would have the wrong size.
    car.transform().SetLocalScale({1.5f, 1.0f, 2.0f});
    GameObject& mount = scene.CreateObject("FireControl", &car);
    auto& gunner = mount.AddComponent<FireControlSystem>();
    gunner.turret = &scene.CreateObject("Turret", &mount);
    gunner.turret->transform().SetLocalScale({1.0f, 0.5f, 1.0f});
    // A gun the model is built with, thrown from where it sits, on a box of its own size.
    GameObject& tank = scene.CreateTemplate("Tank");
    GameObject& tankTurret = scene.CreateObject("Turret", &tank);
    tankTurret.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    GameObject& builtIn = CombatAssembly::BuildWeapon(scene, WeaponType::Pistol, &tankTurret);
    // Half scale under a turret of scale 2 brings this gun back to 1, a different box from the
    // depot guns on the car.
    builtIn.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    builtIn.GetComponent<Weapon>()->thrownSize = {0.4f, 0.5f, 1.6f};

    CombatAssembly::PrepareThrownWeapons(scene, {&car, &tank});
    // The baseline for the throws below: a box size worked out during a throw would raise the
    // count above it.
    const std::size_t prepared = physics.preparedBoxSizes();
    // Every depot gun at one scale, the built-in gun at another.
    EXPECT_EQ(prepared, 2u);

    auto throwDown = [&](Weapon& w) {
        w.ThrowDown();
        scene.Tick(0.02);
        // The gun must really have its body by now, or an unchanged count would prove nothing.
        ASSERT_NE(w.gameObject().GetComponent<Rigidbody>(), nullptr);
        const Vector3 scale = w.transform().lossyScale();
        EXPECT_EQ(physics.preparedBoxSizes(), prepared) << CombatAssembly::WeaponFileName(w.weaponType) << " at scale "
                                                        << scale.x << " " << scale.y << " " << scale.z;
    };
    // The guns are thrown from a copy, while the preparing was done on the template, so the
    // prepared sizes must hold for cars made from it later.
    GameObject& copy = scene.Instantiate(car);
    Transform& copyMount = copy.GetComponentInChildren<FireControlSystem>()->WeaponMount();
    for (WeaponType type : {WeaponType::Pistol, WeaponType::Shotgun, WeaponType::MachineGun, WeaponType::RPG,
                            WeaponType::Grenade, WeaponType::AK47}) {
        GameObject* gun = depot->GetWeapon(type);
        // Hung on the mount before the throw, so that the scales of the car and turret act on the
        // gun.
        gun->transform().SetParent(&copyMount, false);
        throwDown(*gun->GetComponent<Weapon>());
    }
    throwDown(*scene.Instantiate(tank).GetComponentInChildren<Weapon>());
}

}  // namespace
}  // namespace brim
