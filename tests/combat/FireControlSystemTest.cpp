// The gunner of one mount: which enemy it holds, when it first shoots, where it aims, what
// it mounts, and that its sphere sees nothing but car cores.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/FireControlSystem.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponsAndItemsDepot.h"
#include "game/vehicles/SimpleCarController.h"

namespace brim {
namespace {

// The same number goes to SeparateDetectionLayers and onto each core; if the two differed, the
// gunner's sphere would not meet the cores.
constexpr int kCoreLayer = 9;
constexpr double kFrame = 0.02;
constexpr int kRange = 40;

// A flat range: a depot with a pistol and a shotgun, one gunner's car at the origin facing
// +z, and enemy cars made on demand, each a kinematic body with a core.
class Range {
public:
    // The order matters. The gunner is never handed the depot, so the tagged depot and its weapon
    // templates must exist before Initialize, which mounts a weapon at once. The sphere and the
    // turret must be assigned before it too, as it sizes the one and hangs the weapon on the
    // other.
    explicit Range(bool isAI = true, int hitRate = 0) {
        FireControlSystem::SeparateDetectionLayers(physics, kCoreLayer);
        GameObject& depotObj = scene.CreateObject("Depot");
        depotObj.SetTag("WeaponsAndItemsDepot");
        auto& depot = depotObj.AddComponent<WeaponsAndItemsDepot>();
        depot.pistolWeapon = &WeaponTemplate("Pistol", WeaponType::Pistol);
        depot.shotgunWeapon = &WeaponTemplate("Shotgun", WeaponType::Shotgun);

        GameObject& car = scene.CreateObject("Car");
        Body(car);
        core = &Core(car);
        GameObject& mount = scene.CreateObject("FireControl", &car);
        mount.layer = FireControlSystem::SphereLayer;
        auto& sphere = mount.AddComponent<SphereCollider>();
        sphere.isTrigger = true;
        gunner = &mount.AddComponent<FireControlSystem>();
        gunner->sphereCollider = &sphere;
        gunner->turret = &scene.CreateObject("Turret", &mount);
        gunner->Initialize(0, WeaponType::Pistol, WeaponType::None, isAI, hitRate);
    }

    GameObject& WeaponTemplate(const char* name, WeaponType type) {
        GameObject& t = scene.CreateTemplate(name);
        auto& w = t.AddComponent<Weapon>();
        w.weaponType = type;
        w.range = kRange;
        w.shotInterval = 0.1f;
        // Large enough that no test empties it, so a pause between shots is the shot interval and
        // not a reload, and Shots can count by subtraction.
        w.ammunitionQuantityPerBandolier = 100000;
        w.firePoint = &scene.CreateObject("FirePoint", &t);
        return t;
    }

    static void Body(GameObject& car) {
        car.AddComponent<BoxCollider>().size = {2, 1, 4};
        auto& body = car.AddComponent<Rigidbody>();
        // Kinematic bodies are not pushed or pulled by the simulation, so cars stay exactly where
        // a test puts them.
        body.isKinematic = true;
        body.useGravity = false;
    }

    GameObject& Core(GameObject& car) {
        GameObject& c = scene.CreateObject("CarCore", &car);
        c.layer = kCoreLayer;
        c.AddComponent<SphereCollider>().isTrigger = true;
        return c;
    }

    // An enemy car whose core is at `at`.
    GameObject& Enemy(const Vector3& at) {
        GameObject& car = scene.CreateObject("Enemy");
        car.transform().SetPosition(at);
        Body(car);
        car.AddComponent<SimpleCarController>();
        // Returns the core and not the car, because cores are what the gunner keeps in enemyList
        // and target; the car is its parent.
        return Core(car);
    }

    // Moves the whole car. The core sits at the car's origin, so `at` is also where the core ends
    // up.
    static void MoveTo(GameObject& core, const Vector3& at) { core.parent()->transform().SetPosition(at); }

    void Seconds(double s) {
        // The small slack absorbs rounding in the sum of steps: 0.1 s is meant to be five ticks,
        // and a sum just short of 0.1 would otherwise add a sixth.
        for (double t = 0.0; t < s - 1e-9; t += kFrame) scene.Tick(kFrame);
    }
    Weapon& weapon() const { return *gunner->weapon; }
    // Trigger pulls that made a shot so far.
    int Shots() const { return weapon().ammunitionQuantityPerBandolier - weapon().ammunitionQuantity; }

    Scene scene;
    // Declared after the scene it is built on, so it is constructed later and destroyed first.
    PhysicsWorld physics{scene};
    FireControlSystem* gunner = nullptr;
    GameObject* core = nullptr;
};

TEST(FireControlSystem, ArmingMountsTheFirstWeaponAndSizesTheSphere) {
    // The random generator is shared by the whole program, so each test seeds it to get the same
    // draws whatever ran before.
    Random::Seed(1);
    Range r;
    ASSERT_TRUE(r.gunner->weapon);
    EXPECT_EQ(r.weapon().weaponType, WeaponType::Pistol);
    EXPECT_EQ(r.weapon().transform().parent(), &r.gunner->turret->transform());
    EXPECT_EQ(r.gunner->range, 40.0f);
    // Range plus 10: enemies are sighted within 40 and let go beyond 50, so one driving along the
    // edge of the sphere does not flicker in and out.
    EXPECT_EQ(r.gunner->outRange, 50.0f);
    EXPECT_EQ(r.gunner->sphereCollider->radius, 40.0f);
    EXPECT_TRUE(r.gunner->sphereCollider->enabled());

    // A disposable weapon comes first; the default one is what a spent weapon gives way to.
    r.gunner->Initialize(0, WeaponType::Pistol, WeaponType::Shotgun, true, 0);
    EXPECT_EQ(r.weapon().weaponType, WeaponType::Shotgun);
    // Without a weapon type the call falls back to the default weapon given to Initialize, here
    // the pistol.
    r.gunner->GetWeapon(0);
    EXPECT_EQ(r.weapon().weaponType, WeaponType::Pistol);
}

TEST(FireControlSystem, KeepsTheFirstEnemyUntilItIsOutOfRangeOrDestroyed) {
    Random::Seed(2);
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "first destroyed" : "first drives off");
        Range r;
        GameObject& first = r.Enemy({0, 0, 30});
        r.Seconds(0.1);
        GameObject& second = r.Enemy({0, 0, 15});
        r.Seconds(0.1);
        EXPECT_EQ(r.gunner->target.get(), &first) << "a nearer enemy does not take the target's place";
        ASSERT_EQ(r.gunner->enemyList.size(), 2u);

        if (destroy) {
            // Destroys the car, and the core with it, so the gunner has to notice that its target
            // no longer exists.
            r.scene.Destroy(*first.parent());
        } else {
            Range::MoveTo(first, {0, 0, 49.5f});  // out of the sphere, still within range + 10
            r.Seconds(0.1);
            EXPECT_EQ(r.gunner->target.get(), &first);
            // Half a metre past the limit of 50, where 49.5 was still held. The second enemy has
            // been inside the sphere all along and takes over.
            Range::MoveTo(first, {0, 0, 50.5f});
        }
        r.Seconds(0.1);
        EXPECT_EQ(r.gunner->target.get(), &second);
        EXPECT_EQ(r.gunner->enemyList.size(), 1u);
    }
}

TEST(FireControlSystem, AnEnemyComingBackIntoTheSphereIsNotListedTwice) {
    Random::Seed(3);
    Range r;
    GameObject& enemy = r.Enemy({0, 0, 30});
    r.Seconds(0.1);
    // 45 is outside the sphere of 40 but inside the limit of 50, so the enemy stays listed while
    // the sphere loses it and then meets it again.
    Range::MoveTo(enemy, {0, 0, 45});
    r.Seconds(0.1);
    Range::MoveTo(enemy, {0, 0, 30});
    r.Seconds(0.1);
    EXPECT_EQ(r.gunner->enemyList.size(), 1u);
    EXPECT_TRUE(r.gunner->IsSameEnemy(enemy));
}

// Seconds from the enemy's arrival to the first shot, over a few seeds.
TEST(FireControlSystem, FirstShotWaitsAReactionTimeWithinTheGunnersBounds) {
    struct Case {
        bool isAI;
        float most;
    };
    for (const Case c : {Case{true, FireControlSystem::MaxReactionTimeAI},
                         Case{false, FireControlSystem::MaxReactionTimePlayer}}) {
        // Each seed draws another reaction time, so the bounds are tried on several values and not
        // on one lucky draw.
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE((c.isAI ? "computer, seed " : "player, seed ") + std::to_string(seed));
            Random::Seed(seed);
            Range r(c.isAI, 50);
            r.Seconds(0.5);  // idle: the reaction clock follows the game clock
            r.Enemy({0, 0, 20});
            double waited = 0.0;
            // The cap of 3 s ends the loop when no shot ever comes.
            while (r.Shots() == 0 && waited < 3.0) {
                r.Seconds(kFrame);
                waited += kFrame;
            }
            EXPECT_GE(r.gunner->reactionTime, FireControlSystem::MinReactionTime);
            EXPECT_LE(r.gunner->reactionTime, c.most);
            EXPECT_GE(waited, FireControlSystem::MinReactionTime);
            // The sighting lands a physics step after the enemy is placed.
            EXPECT_LE(waited, c.most + 3 * kFrame);
        }
    }
}

TEST(FireControlSystem, APickupMidFightDelaysTheNextShotByANewReaction) {
    Random::Seed(4);
    Range r;
    r.Enemy({0, 0, 20});
    r.Seconds(2.5);
    ASSERT_TRUE(r.gunner->wasReaction);
    ASSERT_GT(r.Shots(), 0);

    // From here on weapon() and Shots() refer to the shotgun, whose count starts from 0 whatever
    // the pistol has fired.
    r.gunner->GetWeapon(0, WeaponType::Shotgun);
    EXPECT_FALSE(r.gunner->wasReaction);
    EXPECT_FALSE(r.gunner->discoverEnemy);
    ASSERT_EQ(r.weapon().weaponType, WeaponType::Shotgun);
    r.Seconds(0.2);
    EXPECT_TRUE(r.gunner->discoverEnemy) << "a new reaction time is drawn for the same target";
    EXPECT_EQ(r.Shots(), 0) << "no shot within the shortest reaction time";
    r.Seconds(2.1);
    EXPECT_GT(r.Shots(), 0);
}

TEST(FireControlSystem, TurretYawsTowardTheTargetAndTheComputerAimsAtTheCore) {
    Random::Seed(5);
    Range r;
    GameObject& enemy = r.Enemy({20, 3, 20});
    r.Seconds(2.5);
    const Vector3 turret = r.gunner->turret->transform().localEulerAngles();
    // The enemy is 20 to the side and 20 ahead, which is a yaw of 45 degrees. The turret must stay
    // level even though the core is 3 higher; the pitch is left to the weapon.
    EXPECT_NEAR(turret.y, 45.0f, 0.5f);
    EXPECT_NEAR(turret.x, 0.0f, 1e-3f);
    EXPECT_NEAR(turret.z, 0.0f, 1e-3f);
    const Transform& muzzle = r.weapon().firePoint->transform();
    const Vector3 toCore = (enemy.transform().position() - muzzle.position()).normalized();
    // A dot product of 0.9999 allows about 0.8 degrees. The core lies about 6 degrees above the
    // horizon (3 up over 28.3 along), so a weapon that only followed the yaw would reach about
    // 0.994 and fail.
    EXPECT_GT(Vector3::Dot(muzzle.forward(), toCore), 0.9999f);
}

TEST(FireControlSystem, BeDestroyDisarmsForGood) {
    Random::Seed(6);
    Range r;
    r.Enemy({0, 0, 20});
    r.Seconds(2.5);
    const int shots = r.Shots();
    ASSERT_GT(shots, 0);
    r.gunner->BeDestroy();
    EXPECT_FALSE(r.gunner->sphereCollider->enabled());
    EXPECT_TRUE(r.weapon().beDestroy);
    // At 20 behind the gunner this car is well within the old radius of 40, so only the disabled
    // sphere keeps it off the list. The one entry left is the first enemy.
    r.Enemy({0, 0, -20});
    r.Seconds(1.0);
    EXPECT_EQ(r.Shots(), shots);
    EXPECT_EQ(r.gunner->enemyList.size(), 1u) << "nobody new is sighted";
}

// Player gunner: each pause after a shot rolls 1..100 against hitRate for the lead.
TEST(FireControlSystem, AccuracyRollFollowsHitRate) {
    struct Case {
        int hitRate;
        int least, most;  // precise rolls out of 100
    };
    // The cases fit a roll that must be below hitRate: 1 never succeeds, 101 always does, and 50
    // succeeds on 49 of the 100 values, the middle of the band 35 to 63. Rolls are random, so the
    // middle cases get a band and only the ends are exact.
    for (const Case c : {Case{1, 0, 0}, Case{50, 35, 63}, Case{80, 67, 90}, Case{101, 100, 100}}) {
        SCOPED_TRACE("hitRate " + std::to_string(c.hitRate));
        Random::Seed(7);
        Range r(false, c.hitRate);
        r.Enemy({0, 0, 20});
        r.Seconds(1.2);
        int rolls = 0, precise = 0;
        bool wasReady = r.weapon().isReady;
        while (rolls < 100) {
            r.Seconds(kFrame);
            const bool ready = r.weapon().isReady;
            // isReady going from true to false marks one shot. The pause of 0.1 s lasts about five
            // frames, so the extra frame below still falls inside it.
            if (wasReady && !ready) {
                // The gunner sees the pause on its next frame and rolls then.
                r.Seconds(kFrame);
                ++rolls;
                precise += r.gunner->isPreciseShot ? 1 : 0;
            }
            // Read again instead of reusing ready, because the extra frame may have run since.
            wasReady = r.weapon().isReady;
        }
        EXPECT_GE(precise, c.least);
        EXPECT_LE(precise, c.most);
    }
}

TEST(FireControlSystem, DetectionSphereMeetsCarCoresOnly) {
    Random::Seed(8);
    Range r;
    // A car body, a pickup volume and a projectile, each on its own layer, all in range.
    GameObject& body = r.scene.CreateObject("OtherCarBody");
    body.transform().SetPosition({10, 0, 0});
    Range::Body(body);
    GameObject& item = r.scene.CreateObject("Item");
    item.layer = 2;
    item.transform().SetPosition({-10, 0, 0});
    item.AddComponent<SphereCollider>().isTrigger = true;
    GameObject& shot = r.scene.CreateObject("Projectile");
    shot.layer = 10;
    shot.transform().SetPosition({0, 0, -10});
    shot.AddComponent<SphereCollider>().isTrigger = true;
    Range::Body(shot);
    r.Seconds(0.2);
    // All three objects are 10 from the gunner, well inside the radius of 40, so distance cannot
    // be why they are missed.
    EXPECT_TRUE(r.gunner->enemyList.empty()) << "its own core and everything but cores stay unseen";
    // The counter-check: a real core at the same distance is found, so the empty list above did
    // not come from a sphere that sees nothing.
    GameObject& enemy = r.Enemy({0, 0, 10});
    r.Seconds(0.1);
    ASSERT_EQ(r.gunner->enemyList.size(), 1u);
    EXPECT_EQ(r.gunner->enemyList.front().get(), &enemy);
}

// ---------------------------------------------------------------- the lead

struct LeadCase {
    const char* name;
    Vector3 targetForward;
    // Signed: a negative speed means the target moves against its forward direction.
    float targetSpeed;
    float bulletSpeed;
    // World position of the meeting point; as the target stands at the origin, it is also the lead
    // itself.
    Vector3 expected;
};

// The shot and the target must reach the point at the same time t. Across the line, (150t)² = 100²
// + (30t)² gives t = 0.680 and a lead of 30t = 20.41. Head on, t = 100 / (150 + 30) and the lead
// is 16.67; straight away, t = 100 / (150 - 30) and the lead is 25. When no positive t exists, as
// for a target fleeing at 200, the answer is the target's own position.
TEST(FireControlSystem, TrajectoryComputationMeetsTheTargetOnItsPath) {
    // The target stands at the origin, the muzzle 100 m behind it on -z.
    const std::vector<LeadCase> cases = {
        {"across the line of fire", {1, 0, 0}, 30, 150, {20.41f, 0, 0}},
        {"straight at the muzzle: between the two", {0, 0, -1}, 30, 150, {0, 0, -100.0f / 6.0f}},
        {"straight away: beyond the target", {0, 0, 1}, 30, 150, {0, 0, 25}},
        {"reversing across: led the way it moves", {1, 0, 0}, -30, 150, {-20.41f, 0, 0}},
        {"outrunning the shot (negative disc): straight at it", {1, 0, 0}, 200, 150, {0, 0, 0}},
        {"fleeing faster than the shot: straight at it", {0, 0, 1}, 200, 150, {0, 0, 0}},
        {"standing still: straight at it", {1, 0, 0}, 0, 150, {0, 0, 0}},
        {"as fast as the shot, coming closer", {0, 0, -1}, 150, 150, {0, 0, -50}},
    };
    Scene scene;
    GameObject& target = scene.CreateObject("Target");
    GameObject& muzzle = scene.CreateObject("Muzzle");
    muzzle.transform().SetPosition({0, 0, -100});
    for (const LeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        target.transform().SetRotation(Quaternion::LookRotation(c.targetForward));
        const Vector3 p = FireControlSystem::TrajectoryComputation(target.transform(), muzzle.transform(),
                                                                   c.targetSpeed, c.bulletSpeed);
        EXPECT_NEAR(p.x, c.expected.x, 0.01f);
        EXPECT_NEAR(p.y, c.expected.y, 0.01f);
        EXPECT_NEAR(p.z, c.expected.z, 0.01f);
        // At equal speeds the squared term, 150² - 150², is zero, and the usual quadratic formula
        // would divide by it. The equation is then linear: t = 100 / 300, which gives the lead of
        // 50.
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
    }
}

}  // namespace
}  // namespace brim
