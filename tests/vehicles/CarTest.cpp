/*
 * Follows a car through its life: health at the start, hits, poison, water, pickups, victory and
 * removal. Each test makes cars through the fixture, calls the Car directly or lets time pass,
 * then compares its state and the match counters with the journal. Entries pile up in the one
 * journal over a test, so tests that loop over cases either clear it for each case or count the
 * total at the end. Times are chosen just before or just after the moment something is due.
 */
#include <cmath>

#include "engine/core/Scene.h"
#include "game/match/LaterFrames.h"
#include "game/vehicles/PlayerCarControl.h"
#include "game/world/Water.h"
#include "tests/vehicles/CarEntityFixture.h"

namespace brim {
namespace {

using carkit::CarEntityFixture;
using carkit::Doubles;
using carkit::Journal;

// Health is the share of maxHp rounded up: 31% of 10 is 3.1 and gives 4, 50% of 7 is 3.5 and gives
// 4, and 1% of 3 still gives 1. A share that is already whole must stay so, as 30% of 10 gives 3
// and not 4.
TEST_F(CarEntityFixture, InitializeRoundsHealthUpToAWholeHeart) {
    struct Case {
        int maxHp;
        float percent;
        int hp;
    };
    const Case cases[] = {{10, 1.0f, 1}, {10, 100.0f, 10}, {10, 30.0f, 3}, {10, 31.0f, 4}, {7, 50.0f, 4}, {3, 1.0f, 1}};
    for (const Case& c : cases) {
        Car& car = MakeCar(true, c.maxHp, c.percent);
        EXPECT_EQ(car.nowHp, c.hp) << c.maxHp << " at " << c.percent << "%";
        EXPECT_EQ(Hearts(car), c.hp);
    }
}

TEST_F(CarEntityFixture, InitializeGivesIdsAndMakesComputerOrPlayerCar) {
    Car& player = MakeCar(false, 5);
    Car& ai = MakeCar(true, 5);
    // Ids follow the order in which the cars are initialized, starting at 0, so the player is made
    // first here to get the id that IsMyID accepts.
    EXPECT_EQ(player.id, 0);
    EXPECT_EQ(ai.id, 1);
    EXPECT_TRUE(manager->IsMyID(0));
    EXPECT_EQ(GameManager::liveSurvivorCount, 2) << "a computer car counts as alive";
    EXPECT_FALSE(player.simpleCarController->enabled()) << "the player's car waits for the start";
    EXPECT_TRUE(ai.simpleCarController->enabled());
    EXPECT_EQ(Count("AddComputerDriver"), 1);
    // Two cars were made but only one marker is set up, while both are announced through AddNewCar
    // and both get their fire control initialized.
    EXPECT_EQ(Count("Flag.Initialize"), 1);
    EXPECT_EQ(Count("AddNewCar"), 2);
    EXPECT_EQ(Count("Fire.Initialize 0"), 1);
    EXPECT_EQ(Count("Fire.Initialize 1"), 1);

    player.ActivePlayerControl();
    EXPECT_TRUE(player.simpleCarController->enabled());
    EXPECT_NE(player.gameObject().GetComponent<PlayerCarControl>(), nullptr);
    EXPECT_TRUE(player.gameObject().CompareTag("Player"));
    EXPECT_TRUE(player.IsInvoking("Soliloquize"));
}

// The first hit takes 3 health down to 1, so each second hit kills. Its own damage picks the line:
// 1 reads as a gun, 2 or 50 as an explosion, although every car has lost at least 3 in all.
TEST_F(CarEntityFixture, DamageStopsAtZeroAndNamesTheKillByTheLastShot) {
    struct Case {
        int damage;
        const char* line;
    };
    for (const Case c : {Case{1, "Feed.GunDown"}, Case{2, "Feed.Explosion"}, Case{50, "Feed.Explosion"}}) {
        // Earlier wrecks stay in the scene, so the journal is emptied to make the counts belong to
        // this case alone.
        journal.clear();
        Car& car = MakeCar(true, 3, 100.0f);
        car.BeHit(2, 0);
        car.BeHit(c.damage, 0);
        EXPECT_EQ(car.nowHp, 0);
        EXPECT_TRUE(car.beDestroy);
        EXPECT_EQ(Count(c.line), 1) << c.damage;
        // The sum of both kinds shows that the death was reported once and not under the other
        // name as well.
        EXPECT_EQ(Count("Feed.GunDown") + Count("Feed.Explosion"), 1);
        EXPECT_EQ(Count("Audio.Explosion"), 1);
        EXPECT_EQ(Hearts(car), -1) << "the heart block went back to its pool";
        EXPECT_EQ(Count("Flag.Recycle"), 1);
        car.BeHit(5, 0);
        EXPECT_EQ(Count("Feed.GunDown") + Count("Feed.Explosion"), 1) << "a wreck takes no more hits";
    }
}

TEST_F(CarEntityFixture, AComputerCarKilledByThePlayerCountsAKillAndDiesOnce) {
    Car& player = MakeCar(false, 5);
    Car& ai = MakeCar(true, 1);
    // Read after both cars exist, since making a computer car raises the live count itself.
    const int live = GameManager::liveSurvivorCount;
    const int left = GameManager::leftSurvivorCount;
    ai.BeHit(1, player.id);
    EXPECT_EQ(manager->playerKills, 1);
    EXPECT_EQ(Count("Speak.Kill"), 1);
    EXPECT_EQ(GameManager::liveSurvivorCount, live - 1);
    EXPECT_EQ(GameManager::leftSurvivorCount, left - 1);
    // Goes straight to BeDestroy, past the check in BeHit, so a second death must be refused there
    // too or the kill would be paid twice.
    ai.BeDestroy(player.id);
    EXPECT_EQ(manager->playerKills, 1);
    EXPECT_EQ(GameManager::liveSurvivorCount, live - 1);
    // The core leaves for far away and goes after 5 s, the wreck after 10 s.
    ASSERT_TRUE(ai.carCore);
    EXPECT_EQ(ai.carCore->transform().position().y, 10000.0f);
    EXPECT_EQ(ai.carCore->transform().parent(), nullptr);
    // A Ref turns false once its object is destroyed. Both are taken now because `ai` itself must
    // not be touched after the wreck has gone.
    Ref<GameObject> wreck = &ai.gameObject();
    Ref<GameObject> core = ai.carCore;
    Seconds(5.1);
    EXPECT_FALSE(core);
    EXPECT_TRUE(wreck);
    // The waits add up to 10.1 s since the death, just past the wreck's limit, while the first
    // check at 5.1 s was just past the core's.
    Seconds(5.0);
    EXPECT_FALSE(wreck);
}

TEST_F(CarEntityFixture, ADeathReachesTheMarkerAndTheSoundTheCarHasAtThatMoment) {
    // The car's own doubles, then the marker it was given (a double too, with a journal of
    // its own), then maybe a sound added later: the first of them still there answers as
    // sound, and the given marker as marker while it is there.
    struct Case {
        const char* how;
        bool markerGone, ownGone;
        // With only the marker destroyed, the own doubles answer for both roles, giving 1 and 1 in
        // the first column. With both destroyed, the later sound takes both roles in the third.
        long recycles[3], explosions[3];  // heard by the own doubles, the given marker, the later sound
    };
    const Case cases[] = {
        {"as made", false, false, {0, 1, 0}, {1, 0, 0}},
        {"its marker destroyed", true, false, {1, 0, 0}, {1, 0, 0}},
        {"its own doubles destroyed", false, true, {0, 1, 0}, {0, 1, 0}},
        {"both destroyed", true, true, {0, 0, 1}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        journal.clear();
        Journal given, later;
        // The marker takes the companions' journal during MakeCar, so the pointer is switched just
        // for that call. It is put back at once because `given` ends with this pass of the loop.
        companions.journal = &given;
        Car& car = MakeCar(true, 1);
        companions.journal = &journal;
        Seconds(0.1);  // started: the engine has been heard on its sound
        GameObject& obj = car.gameObject();
        std::vector<Doubles*> doubles;
        for (const auto& comp : obj.components())
            if (auto* d = dynamic_cast<Doubles*>(comp.get())) doubles.push_back(d);
        // Components keep the order in which they were added: index 0 is the car's own double and
        // index 1 the marker. The later sound is added after this list is taken.
        ASSERT_EQ(doubles.size(), 2u);
        obj.AddComponent<Doubles>().journal = &later;
        if (c.markerGone) scene.Destroy(*doubles[1]);
        if (c.ownGone) scene.Destroy(*doubles[0]);
        // One tick lets the destroyed components go before the hit, so the car has to look at what
        // is left.
        Seconds(0.02);
        car.BeHit(1, 9);
        ASSERT_TRUE(car.beDestroy);
        const Journal* heard[3] = {&journal, &given, &later};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(std::count(heard[i]->begin(), heard[i]->end(), "Flag.Recycle"), c.recycles[i]) << i;
            EXPECT_EQ(std::count(heard[i]->begin(), heard[i]->end(), "Audio.Explosion"), c.explosions[i]) << i;
        }
        // The doubles on this car point at journals local to the loop body, so the car is removed
        // and a tick run before those journals end.
        scene.Destroy(obj);
        Seconds(0.02);
    }
}

// The player holds id 0 and the shot carries 7, so the death must not be credited to the player.
TEST_F(CarEntityFixture, KillByAnotherComputerCarPaysNothing) {
    MakeCar(false, 5);
    Car& ai = MakeCar(true, 1);
    ai.BeHit(1, 7);
    EXPECT_EQ(manager->playerKills, 0);
    EXPECT_EQ(Count("Speak.Kill"), 0);
}

TEST_F(CarEntityFixture, ThePlayersDeathEndsTheMatch) {
    Car& player = MakeCar(false, 2);
    // Starts the driver's repeating "Soliloquize" call, so that the check below can show the death
    // stopping it.
    player.ActivePlayerControl();
    player.BeHit(3, 4);
    EXPECT_EQ(GameManager::gameState, GameState::End);
    EXPECT_EQ(Count("Speak.Hurt"), 1);
    EXPECT_EQ(Count("Speak.Stop"), 1);
    EXPECT_FALSE(player.IsInvoking("Soliloquize"));
    EXPECT_EQ(Count("Depot.Item"), 0) << "only computer cars drop pickups";
}

// Damage falls due at 3, 6 and 9 s. The checks at 2.9, 3.1 and 9.1 s therefore see 10, 9 and 7
// health. If the second PoisonStart began another timer, the health would drop twice as fast.
TEST_F(CarEntityFixture, PoisonTicksEveryThreeSecondsOnlyOncePerLeave) {
    Car& car = MakeCar(true, 10);
    car.PoisonStart();
    car.PoisonStart();  // left the volume again without coming back
    Seconds(2.9);
    EXPECT_EQ(car.nowHp, 10);
    Seconds(0.2);
    EXPECT_EQ(car.nowHp, 9);
    Seconds(6.0);
    EXPECT_EQ(car.nowHp, 7);
    EXPECT_EQ(Count("Audio.BeenPoison"), 3);
    car.PoisonStop();
    // Long enough for three more doses, had PoisonStop left the timer running.
    Seconds(9.0);
    EXPECT_EQ(car.nowHp, 7);
}

// With 1 health the first dose at 3 s kills. That dose gives the explosion but no poison sound,
// which belongs to doses the car survives.
TEST_F(CarEntityFixture, PoisonKillsWithoutAttackerOrPickup) {
    Car& car = MakeCar(true, 1);
    car.PoisonStart();
    Seconds(3.1);
    EXPECT_TRUE(car.beDestroy);
    EXPECT_EQ(Count("Feed.Poison"), 1);
    EXPECT_EQ(Count("Audio.Explosion"), 1);
    EXPECT_EQ(Count("Depot.Item"), 0);
    EXPECT_EQ(Count("Audio.BeenPoison"), 0);
}

// The car starts at y = -25, low enough for the height check, so the death is asked for by direct
// calls and by the check. A second pass would show up as a repeated sound or as another car taken
// off the live count.
TEST_F(CarEntityFixture, DrowningIsReportedOnceWhenWaterAndHeightBothFire) {
    Car& car = MakeCar(true, 5, 100.0f, FlagType::Taxi, {0, -25, 0});
    const int live = GameManager::liveSurvivorCount;
    car.Drowned();  // the water volume
    Seconds(1.1);   // then the height check
    car.Drowned();
    EXPECT_EQ(Count("Feed.Drowned"), 1);
    EXPECT_EQ(Count("Audio.FellIntoWater"), 1);
    EXPECT_EQ(Count("Audio.Bubbling"), 1);
    EXPECT_EQ(Count("Audio.Explosion"), 0) << "a drowned car does not explode";
    EXPECT_EQ(Count("Depot.Item"), 0);
    EXPECT_EQ(GameManager::liveSurvivorCount, live - 1);
    EXPECT_FLOAT_EQ(car.gameObject().GetComponent<Rigidbody>()->drag, 2.0f);
}

TEST_F(CarEntityFixture, TheSeaDrownsACarThatDrivesIntoIt) {
    scene.BuildScene("sea", [&](Scene& s) {
        GameObject& sea = s.CreateObject("Sea");
        sea.SetTag("River");
        // With a height of 20 the volume reaches from y = -40 to -20, so a car at 5 is clear of it
        // and one at -22 is inside.
        sea.transform().SetPosition({0, -30, 0});
        auto& volume = sea.AddComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = {50, 20, 50};
        sea.AddComponent<Water>();
    });
    Car& car = MakeCar(true, 5, 100.0f, FlagType::Taxi, {0, 5, 0});
    Seconds(0.1);
    EXPECT_FALSE(car.beDestroy);
    car.transform().SetPosition({0, -22, 0});  // in the water, above the height check
    Seconds(0.1);
    EXPECT_TRUE(car.beDestroy);
    // Still in the water and low enough for the height check, with 1.5 s for that check to run,
    // yet the feed must keep its single line.
    car.transform().SetPosition({0, -25, 0});
    Seconds(1.5);
    EXPECT_EQ(Count("Feed.Drowned"), 1);
}

// There is no water in this scene, so only the height can drown a car. The limit itself counts:
// -20 drowns and -19.9 does not.
TEST_F(CarEntityFixture, TheHeightCheckAloneDrownsACarThatFellOff) {
    Car& low = MakeCar(true, 5, 100.0f, FlagType::Taxi, {0, -20, 0});
    Car& high = MakeCar(true, 5, 100.0f, FlagType::Taxi, {0, -19.9f, 0});
    Seconds(1.1);
    EXPECT_TRUE(low.beDestroy);
    EXPECT_FALSE(high.beDestroy);
}

// Every car starts full at 4 of 4, so any gain goes above maxHp: the medical types reach 6 and the
// others 5. The heart block must grow by the same amount.
TEST_F(CarEntityFixture, HeartsHealOneOrTwoForMedicalCarsWithoutLimit) {
    struct Case {
        FlagType type;
        int gain;
    };
    for (const Case c : {Case{FlagType::Ambo, 2}, Case{FlagType::TruckMedic, 2}, Case{FlagType::Taxi, 1},
                         Case{FlagType::Tank01, 1}}) {
        Car& car = MakeCar(true, 4, 100.0f, c.type);
        car.GetHeart();
        EXPECT_EQ(car.nowHp, 4 + c.gain) << static_cast<int>(c.type);
        EXPECT_EQ(Hearts(car), 4 + c.gain);
    }
    // The journal is not cleared between cases, so this is one sound for each of the four cars.
    EXPECT_EQ(Count("Audio.GetItem"), 4);
    EXPECT_EQ(Count("Speak.Eat"), 0) << "only the player's driver talks";
}

// Both cars pass a weapon on to their fire control, which makes 2 entries. The 2 "Speak.Eat"
// entries are the player's heart and the player's weapon, and the computer car's weapon adds none.
TEST_F(CarEntityFixture, ThePlayersPickupsAreToldToTheMatchAndTheDriverEats) {
    Car& player = MakeCar(false, 2);
    Car& ai = MakeCar(true, 2);
    player.GetHeart();
    player.GetWeapon(WeaponType::RPG);
    ai.GetWeapon(WeaponType::Shotgun);
    EXPECT_EQ(player.nowHp, 3);
    EXPECT_EQ(Count("Fire.GetWeapon"), 2);
    EXPECT_EQ(Count("Speak.Eat"), 2);
}

// Winning sets the same beDestroy flag as a death but skips the death report. The flag is what
// makes the later hit of 10 leave the health at 3.
TEST_F(CarEntityFixture, WinFreezesThePlayerCarButKeepsItsHeartsAndLife) {
    Car& player = MakeCar(false, 3);
    player.ActivePlayerControl();
    const GameState state = GameManager::gameState;
    player.Win();
    EXPECT_TRUE(player.beDestroy);
    EXPECT_TRUE(player.simpleCarController->beDestroy);
    EXPECT_EQ(Hearts(player), 3);
    EXPECT_EQ(GameManager::gameState, state) << "no death is reported";
    EXPECT_EQ(player.carCore->transform().position().y, 10000.0f);
    Ref<GameObject> core = player.carCore;
    Ref<GameObject> obj = &player.gameObject();
    // Runs past both the 5 s and the 10 s after which a killed car loses its core and its wreck,
    // to show that winning starts neither countdown.
    Seconds(11.0);
    EXPECT_TRUE(core) << "the core stays";
    EXPECT_TRUE(obj);
    EXPECT_EQ(Count("Fire.BeDestroy"), 1);
    player.BeHit(10, 1);
    EXPECT_EQ(player.nowHp, 3);
}

TEST_F(CarEntityFixture, ForceDestroyRemovesCarHeartsAndMarkerAtOnce) {
    Car& car = MakeCar(true, 3);
    // Taken beforehand, because the car can no longer be asked for its block once it is gone.
    Ref<HpUI> block = car.carUIs->hpUI;
    Ref<GameObject> obj = &car.gameObject();
    car.ForceDestroyObj();
    scene.Tick(0.02);
    EXPECT_FALSE(obj);
    // The block must outlive the car: it is switched off for reuse and not destroyed with its
    // owner.
    ASSERT_TRUE(block);
    EXPECT_FALSE(block->gameObject().activeSelf()) << "back in its pool";
    EXPECT_EQ(Count("Flag.Recycle"), 1);
}

// An even chance gives about 30 drops from 60 cars, and the limits leave 15 on either side. They
// are exclusive, so 16 to 44 passes.
TEST_F(CarEntityFixture, ComputerCarsDropAPickupAboutHalfTheTime) {
    int drops = 0;
    const int cars = 60;
    for (int i = 0; i < cars; ++i) {
        // Cleared for each car, so the count added below belongs to that car alone.
        journal.clear();
        MakeCar(true, 1).BeHit(1, 3);
        drops += static_cast<int>(Count("Depot.Item"));
    }
    EXPECT_GT(drops, cars / 4);
    EXPECT_LT(drops, cars * 3 / 4);
}

// With the frame queue in the scene: what the match decides happens in the death's frame;
// each wreck's burst, fire and bang comes one frame after another's.
TEST_F(CarEntityFixture, ADeathIsDecidedInItsFrameAndEachWrecksEffectsFollowInAFrameOfTheirOwn) {
    // Only this test adds the queue. The others run without it and expect the explosion sound as
    // soon as BeHit returns.
    scene.FindWithTag("GameManager")->AddComponent<LaterFrames>();
    GameObject& fire = scene.CreateTemplate("Fire");
    Car* cars[2];
    // Sized once and never grown, because the doubles will hold pointers to its elements.
    std::vector<Journal> heard(2);
    for (int i = 0; i < 2; ++i) {
        cars[i] = &MakeCar(true, 1, 100.0f, FlagType::Taxi, {20.0f * static_cast<float>(i), 5, 0});
        cars[i]->ignitionPoint_Template = &fire;
        GameObject& point = scene.CreateObject("IgnitionPoint", &cars[i]->gameObject());
        point.transform().SetLocalPosition({0, 1, -1});
        cars[i]->ignitionPoint = &point;
    }
    Seconds(0.1);
    // Redirects the own double and the marker of each car to a journal of its own. Done after the
    // start-up ticks, so sounds of starting stay out of it.
    for (int i = 0; i < 2; ++i)
        for (const auto& comp : cars[i]->gameObject().components())
            if (auto* d = dynamic_cast<Doubles*>(comp.get())) d->journal = &heard[i];
    const int left = GameManager::leftSurvivorCount;

    for (Car* car : cars) car->BeHit(1, 9);
    EXPECT_EQ(GameManager::leftSurvivorCount, left - 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(cars[i]->beDestroy);
        EXPECT_EQ(cars[i]->carCore->transform().position().y, 10000.0f);
        // Compares the whole journal, so it checks the order, fire control before marker, and also
        // that no explosion has been heard yet. The feed line is missing because the broadcast
        // double still writes to the shared journal.
        EXPECT_EQ(heard[i], (Journal{"Fire.BeDestroy", "Flag.Recycle"})) << i;
    }
    auto fires = [&](int i) { return cars[i]->ignitionPoint->transform().childCount(); };
    // Car 0 is due in frame 1 and car 1 in frame 2, which is what `frame > i` says: after frame 1
    // the counts are 1 and 0. Frame 3 shows that nothing is played or lit a second time.
    for (int frame = 1; frame <= 3; ++frame) {
        Seconds(0.02);
        for (int i = 0; i < 2; ++i) {
            const bool after = frame > i;
            EXPECT_EQ(std::count(heard[i].begin(), heard[i].end(), "Audio.Explosion"), after ? 1 : 0) << frame << i;
            EXPECT_EQ(fires(i), after ? 1 : 0) << frame << i;
        }
    }
    // The fire burns on the wreck, lit at its ignition point.
    const Transform& point = cars[1]->ignitionPoint->transform();
    // The second car stands at x = 20, so a fire left at the scene's origin instead of at the
    // point would be far outside the tolerance.
    EXPECT_NEAR(Vector3::Distance(point.GetChild(0).position(), point.position()), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace brim
