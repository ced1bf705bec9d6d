// Where the autopilot steers: off the water first, around scenery next, then toward a
// pickup or the island's middle.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/GameItem.h"
#include "game/match/AutopilotSteering.h"
#include "game/match/GameResetSystem.h"
#include "game/spawning/SpawnServices.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/SimpleCarController.h"

namespace brim {
namespace {

using Steer = AutopilotSteering::Steer;

// The player's car at the origin facing +z, on ground pieces laid out per test.
class AutopilotSteeringTest : public ::testing::Test {
protected:
    // Both the random seed and GameResetSystem's item list are shared by the whole process, so
    // each test resets them before it builds the car. The car gets no Rigidbody, collider or
    // controller here; a test that needs speed adds them itself.
    void SetUp() override {
        Random::Seed(13);
        GameResetSystem::gameItems.clear();
        GameObject& obj = scene.CreateObject("PlayerCar");
        car = &obj.AddComponent<Car>();
        // A child of the car, so the point moves and turns with it: 1 m up and 2.5 m ahead of the
        // car's origin, above ground whose top is at height 0.
        GameObject& eye = scene.CreateObject("CheckFrontPoint", &obj);
        eye.transform().SetLocalPosition({0, 1, 2.5f});
        car->checkFrontPoint = &eye;
    }
    // The item list outlives the scene, so it is emptied before this test's objects go.
    void TearDown() override {
        GameResetSystem::gameItems.clear();
    }

    // A 20 x 20 m ground piece centred at (x, z), top at height 0.
    GameObject& Ground(float x, float z, const std::string& tag, bool trigger = false) {
        GameObject& g = scene.CreateObject("Ground");
        g.SetTag(tag);
        g.layer = AutopilotSteering::GroundLayer;
        // The box is 1 m thick, so a solid piece centred at -0.5 spans -1 to 0 and its top is at
        // 0. A trigger is centred at 0.5 and spans 0 to 1, which lets it lie on a solid piece at
        // the same (x, z) without overlapping it.
        g.transform().SetPosition({x, trigger ? 0.5f : -0.5f, z});
        auto& box = g.AddComponent<BoxCollider>();
        box.size = {20, 1, 20};
        box.isTrigger = trigger;
        return g;
    }
    // Lawn on a 5 x 5 grid of pieces around the car, but `sea` pieces are sea bed.
    std::vector<GameObject*> Field(const std::vector<std::pair<int, int>>& sea = {}) {
        // Indices run from -2 to 2, i along x and k along z, so piece (0, 1) covers z from 10 to
        // 30 and the whole field spans -50 to 50 each way. The pieces are returned so that a test
        // with several layouts can remove one before laying the next.
        std::vector<GameObject*> pieces;
        for (int i = -2; i <= 2; ++i)
            for (int k = -2; k <= 2; ++k) {
                bool wet = false;
                // A `sea` pair outside -2 to 2 matches no piece and is ignored.
                for (auto [si, sk] : sea) wet = wet || (si == i && sk == k);
                // Untagged ground on the ground layer is what the land test below treats as sea
                // bed.
                pieces.push_back(&Ground(i * 20.0f, k * 20.0f, wet ? "Untagged" : "Lawn"));
            }
        return pieces;
    }

    Scene scene;
    // Built from the scene, so it is declared after it and destroyed before it.
    PhysicsWorld physics{scene};
    // Owned by its game object in the scene.
    Car* car = nullptr;
};

// The pieces are 20 m wide and 40 m apart, so each probe meets one place: x = 40 falls on the road
// piece covering 30 to 50, and x = 300 is past everything. At x = 120 the lawn alone would count
// as land; the river trigger over it must turn the answer to false.
TEST_F(AutopilotSteeringTest, LandIsAGroundSurfaceNotSeaBedRiverOrNothing) {
    Ground(0, 0, "Lawn");
    Ground(40, 0, "Road");
    Ground(80, 0, "Untagged");  // the sea bed
    Ground(120, 0, "Lawn");
    Ground(120, 0, "River", true);
    struct Case {
        float x;
        bool land;
    };
    for (const Case c : {Case{0, true}, Case{40, true}, Case{80, false}, Case{120, false}, Case{300, false}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(AutopilotSteering::IsLand(physics, {c.x, 0, 0}), c.land);
    }
}

TEST_F(AutopilotSteeringTest, TurnsTowardTheGoalOnlyBeyondItsCourseAngle) {
    struct Case {
        float degreesRight;
        Steer steer;
    };
    for (const Case c : {Case{30, Steer::Right}, Case{-30, Steer::Left}, Case{8, Steer::Straight},
                         Case{-8, Steer::Straight}, Case{170, Steer::Right}}) {
        SCOPED_TRACE(c.degreesRight);
        const float a = c.degreesRight * Mathf::Deg2Rad;
        // Sine goes to x and cosine to z, so positive angles lie to the right of +z: 30 degrees
        // puts the goal at about (50, 0, 87). At 170 degrees it is at about (17, 0, -98), nearly
        // behind, and the car must still turn to the nearer side.
        EXPECT_EQ(AutopilotSteering::Toward({}, {0, 0, 1}, {100 * std::sin(a), 0, 100 * std::cos(a)}), c.steer);
    }
}

// Where the car heads in small fixed scenes without physics in the way. Headings are
// compared by their angle from the wanted direction.
TEST_F(AutopilotSteeringTest, HeadsForGasSafetyThenMedicineWhenHurtThenAcrossTheGunsThenPickups) {
    using Pickup = AutopilotSteering::Surroundings::Pickup;
    struct Case {
        const char* name;
        int hp;  // of 3
        std::vector<Vector3> enemies;
        std::vector<Pickup> pickups;
        std::optional<Vector3> gasCentre;
        float gasRadius;
        Vector3 wanted;  // direction from the car
        float within;    // degrees
        bool across = false;  // square to `wanted` (either side) instead of along it
    };
    // With a radius of 2000 the car is 1000 m inside the edge, so the gas stays out of the
    // decision. Its middle lies along +z, which is why the case with a pickup out of reach expects
    // that heading.
    const Vector3 farGas{0, 0, 1000};
    const std::vector<Case> cases = {
        {"nothing around: the island's middle", 3, {}, {}, std::nullopt, 0, AutopilotSteering::IslandMiddle, 1},
        {"nothing around in a closing circle: its middle", 3, {}, {}, Vector3{-800, 0, 0}, 1000, {-1, 0, 0}, 1},
        {"healthy: the nearest pickup of any kind", 3, {}, {{{60, 0, 0}, false}, {{0, 0, 90}, true}}, farGas, 2000,
         {1, 0, 0}, 1},
        {"a pickup out of reach is passed by", 3, {}, {{{AutopilotSteering::PickupReach + 20, 0, 0}, false}},
         farGas, 2000, {0, 0, 1}, 1},
        {"a pickup in the gas is passed by", 3, {}, {{{-100, 0, 0}, false}}, Vector3{400, 0, 0}, 420, {1, 0, 0}, 1},
        {"hurt: medicine before a nearer weapon", 2, {}, {{{30, 0, 0}, false}, {{-120, 0, 0}, true}}, farGas, 2000,
         {-1, 0, 0}, 1},
        {"hurt, medicine and an enemy both near: the medicine", 1, {{20, 0, 5}}, {{{25, 0, 0}, true}}, farGas, 2000,
         {1, 0, 0}, 1},
        {"an enemy ahead: across its line of fire, not at it", 3, {{0, 0, 30}}, {}, farGas, 2000, {0, 0, 1}, 25, true},
        {"an enemy behind: across, not straight away", 3, {{0, 0, -30}}, {}, farGas, 2000, {0, 0, 1}, 25, true},
        {"an enemy to the left: on across it", 3, {{-30, 0, 0}}, {}, farGas, 2000, {-1, 0, 0}, 25, true},
        {"near the gas edge: inward, whatever else", 1, {{0, 0, 20}}, {{{30, 0, 0}, true}}, Vector3{0, 0, -900},
         950, {0, 0, -1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car->maxHp = 3;
        car->nowHp = c.hp;
        AutopilotSteering::Surroundings around;
        around.enemies = c.enemies;
        around.pickups = c.pickups;
        around.gasCentre = c.gasCentre;
        around.gasRadius = c.gasRadius;
        const Vector3 heading = AutopilotSteering::Heading(*car, around);
        // IslandMiddle is a position, not a direction. The car stands at the origin, so
        // normalizing it gives the direction to it; the other wanted vectors already have length
        // 1.
        const Vector3 wanted = c.wanted == AutopilotSteering::IslandMiddle ? c.wanted.normalized() : c.wanted;
        EXPECT_NEAR(heading.magnitude(), 1.0f, 1e-4f);
        // For an `across` case the error is the distance from a right angle. With the enemy along
        // +z, a heading of +x is 90 degrees away and gives 0; a limit of 25 accepts 65 to 115
        // degrees, on either side.
        const float off = c.across ? std::fabs(Vector3::Angle(heading, wanted) - 90.0f) : Vector3::Angle(heading, wanted);
        EXPECT_LT(off, c.within) << heading.x << ", " << heading.z;
    }
}

// Piece (0, 1) starts 10 m ahead of the car. In the two one-sided cases the column of pieces on
// the other side stays lawn, so there is one way to turn. In the last case both rows ahead and the
// pieces right beside the car are sea, while the ground behind it stays dry.
TEST_F(AutopilotSteeringTest, WaterAheadTurnsToTheSideWithLandOrBacksOff) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> sea;
        Steer steer;
    };
    // The goal lies straight ahead, so only the water decides.
    const std::vector<Case> cases = {
        {"dry ahead: straight on", {}, Steer::Straight},
        {"sea ahead and to the right: left", {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}, Steer::Left},
        {"sea ahead and to the left: right", {{0, 1}, {0, 2}, {-1, 0}, {-1, 1}, {-1, 2}}, Steer::Right},
        {"sea all round ahead: back off", {{-2, 1}, {-1, 1}, {0, 1}, {1, 1}, {2, 1}, {-2, 2}, {-1, 2}, {0, 2},
                                             {1, 2}, {2, 2}, {-1, 0}, {1, 0}}, Steer::Reverse},
    };
    AutopilotSteering::Surroundings around;
    around.pickups.push_back({{0, 0, 100}, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pieces = Field(c.sea);
        EXPECT_EQ(AutopilotSteering::Decide(*car, around).steer, c.steer);
        // The old pieces must be gone before the next case lays its own on the same spots, or
        // leftover lawn would lie where that case wants sea.
        for (GameObject* piece : pieces) scene.Destroy(*piece);
        scene.Tick(0.02);
    }
}

// The field is all lawn, so water has no say. With a radius of 500, a centre 480 m to the side
// leaves the car 20 m from the edge, while a centre 200 m ahead leaves it 300 m inside. The turbo
// is expected in that last case too, so it does not depend on being near the edge.
TEST_F(AutopilotSteeringTest, AtTheGasEdgeItTurnsInwardAndPressesTheTurbo) {
    Field();
    AutopilotSteering::Surroundings around;
    around.gasRadius = 500;
    struct Case {
        const char* name;
        Vector3 centre;
        Steer steer;
        bool turbo;
    };
    // The car faces +z along the circle's edge.
    for (const Case c : {Case{"centre to the left", {-480, 0, 0}, Steer::Left, true},
                         Case{"centre to the right", {480, 0, 0}, Steer::Right, true},
                         Case{"well inside: on to the middle", {0, 0, 200}, Steer::Straight, true}}) {
        SCOPED_TRACE(c.name);
        around.gasCentre = c.centre;
        const auto d = AutopilotSteering::Decide(*car, around);
        EXPECT_EQ(d.steer, c.steer);
        EXPECT_EQ(d.turbo, c.turbo);
    }
}

TEST_F(AutopilotSteeringTest, AWallAheadWithAnEnemyBehindSwervesOnTheTurbo) {
    Field();
    GameObject& wall = scene.CreateObject("Wall");
    wall.transform().SetPosition({0, 1, 15});
    // The wall spans x from -4 to 4 and its near face is at z = 14, squarely between the car and
    // the pickup and 11.5 m from the front check point.
    wall.AddComponent<BoxCollider>().size = {8, 4, 2};
    AutopilotSteering::Surroundings around;
    around.pickups.push_back({{0, 0, 100}, false});
    const auto alone = AutopilotSteering::Decide(*car, around);
    EXPECT_EQ(alone.steer, Steer::Right) << "head-on deflects right, as the computer does";
    // Added to the same surroundings, so the enemy 25 m behind is the one difference between the
    // two decisions.
    around.enemies.push_back({0, 0, -25});
    const auto chased = AutopilotSteering::Decide(*car, around);
    EXPECT_NE(chased.steer, Steer::Straight);
    EXPECT_TRUE(chased.turbo);
}

// The button shows below 40 m/s; a standing or slowed car presses it every time, guns
// near or not, and a car past the band leaves it alone.
TEST_F(AutopilotSteeringTest, PressesTheTurboWheneverTheButtonShows) {
    Field();
    auto& body = car->gameObject().AddComponent<Rigidbody>();
    auto& controller = car->gameObject().AddComponent<SimpleCarController>();
    // The controller is linked by hand, since the fixture creates the car without one.
    car->simpleCarController = &controller;
    AutopilotSteering::Surroundings around;
    around.pickups.push_back({{0, 0, 100}, false});
    struct Case {
        float speed;
        bool turbo;
    };
    for (const Case c : {Case{0, true}, Case{25, true}, Case{39, true}, Case{45, false}, Case{59, false}}) {
        SCOPED_TRACE(c.speed);
        // The velocity points along the car's own forward axis. The cases at 39 and 45 stand on
        // either side of the 40 m/s limit.
        body.SetVelocity({0, 0, c.speed});
        scene.Tick(0.02);
        EXPECT_EQ(AutopilotSteering::Decide(*car, around).turbo, c.turbo);
    }
}

// The same box is judged twice with nothing moved in between. Untagged it is an obstacle and the
// car deflects right; tagged "Item" it no longer turns the car from the goal straight ahead.
TEST_F(AutopilotSteeringTest, SceneryAheadIsPassedOnTheSideItDeflectsPickupsAreDrivenInto) {
    Field();
    AutopilotSteering::Surroundings around;
    around.pickups.push_back({{0, 0, 100}, false});
    GameObject& rock = scene.CreateObject("Rock");
    rock.transform().SetPosition({0, 1, 15});
    rock.AddComponent<BoxCollider>().size = {8, 4, 2};
    EXPECT_EQ(AutopilotSteering::Decide(*car, around).steer, Steer::Right);
    rock.SetTag("Item");
    EXPECT_EQ(AutopilotSteering::Decide(*car, around).steer, Steer::Straight);
}

// Each extra car breaks one condition: the second is near but destroyed, the third is alive but 10
// m beyond SightRange. The player's own car is in the list as well and must not appear among its
// enemies.
TEST_F(AutopilotSteeringTest, SurroundingsAreTheLiveComputerCarsPickupsAndTheRunningGas) {
    auto computer = [&](const Vector3& at, bool dead) {
        GameObject& obj = scene.CreateObject("Computer");
        obj.transform().SetPosition(at);
        Car& c = obj.AddComponent<Car>();
        c.isAI = true;
        c.beDestroy = dead;
        GameResetSystem::cars.emplace_back(&c);
    };
    // The car list is shared by the process like the item list, but SetUp and TearDown leave it
    // alone, so this test empties it before filling it.
    GameResetSystem::cars.clear();
    GameResetSystem::cars.emplace_back(car);
    computer({30, 0, 0}, false);
    computer({0, 0, 40}, true);
    computer({AutopilotSteering::SightRange + 10, 0, 0}, false);
    GameObject& item = scene.CreateObject("Heart");
    item.transform().SetPosition({0, 0, 50});
    GameResetSystem::AddNewGameItem(item.AddComponent<GameItem>());
    const auto around = AutopilotSteering::Surroundings::Of(*car);
    ASSERT_EQ(around.enemies.size(), 1u);
    EXPECT_EQ(around.enemies[0], (Vector3{30, 0, 0}));
    ASSERT_EQ(around.pickups.size(), 1u);
    EXPECT_TRUE(around.pickups[0].heart);
    EXPECT_FALSE(around.gasCentre) << "no match manager, no gas";
    // Drops the entries for this scene's cars before the scene is destroyed.
    GameResetSystem::cars.clear();
}

}  // namespace
}  // namespace brim
