// Where the autopilot steers: off the water first, around scenery next, then toward a
// pickup or the island's middle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/match/AutopilotSteering.h"
#include "game/match/GameResetSystem.h"
#include "game/spawning/SpawnServices.h"
#include "game/vehicles/Car.h"

namespace brim {
namespace {

using Steer = AutopilotSteering::Steer;

class Pickup : public Behaviour<Pickup>, public GameItemApi {
public:
    void DestroyObj() override {}
};

// The player's car at the origin facing +z, on ground pieces laid out per test.
class AutopilotSteeringTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(13);
        GameResetSystem::gameItems.clear();
        GameObject& obj = scene.CreateObject("PlayerCar");
        car = &obj.AddComponent<Car>();
        GameObject& eye = scene.CreateObject("CheckFrontPoint", &obj);
        eye.transform().SetLocalPosition({0, 1, 2.5f});
        car->checkFrontPoint = &eye;
    }
    void TearDown() override {
        GameResetSystem::gameItems.clear();
    }

    // A 20 x 20 m ground piece centred at (x, z), top at height 0.
    GameObject& Ground(float x, float z, const std::string& tag, bool trigger = false) {
        GameObject& g = scene.CreateObject("Ground");
        g.SetTag(tag);
        g.layer = AutopilotSteering::GroundLayer;
        g.transform().SetPosition({x, trigger ? 0.5f : -0.5f, z});
        auto& box = g.AddComponent<BoxCollider>();
        box.size = {20, 1, 20};
        box.isTrigger = trigger;
        return g;
    }
    // Lawn on a 5 x 5 grid of pieces around the car, but `sea` pieces are sea bed.
    std::vector<GameObject*> Field(const std::vector<std::pair<int, int>>& sea = {}) {
        std::vector<GameObject*> pieces;
        for (int i = -2; i <= 2; ++i)
            for (int k = -2; k <= 2; ++k) {
                bool wet = false;
                for (auto [si, sk] : sea) wet = wet || (si == i && sk == k);
                pieces.push_back(&Ground(i * 20.0f, k * 20.0f, wet ? "Untagged" : "Lawn"));
            }
        return pieces;
    }
    void PickupAt(const Vector3& at) {
        GameObject& obj = scene.CreateObject("Item");
        obj.transform().SetPosition(at);
        GameResetSystem::AddNewGameItem(obj.AddComponent<Pickup>());
    }

    Scene scene;
    PhysicsWorld physics{scene};
    Car* car = nullptr;
};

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
        EXPECT_EQ(AutopilotSteering::Toward({}, {0, 0, 1}, {100 * std::sin(a), 0, 100 * std::cos(a)}), c.steer);
    }
}

TEST_F(AutopilotSteeringTest, GoalIsTheNearestPickupInReachElseTheMiddle) {
    EXPECT_EQ(AutopilotSteering::Goal({}), AutopilotSteering::IslandMiddle);
    PickupAt({0, 0, AutopilotSteering::PickupReach + 10});
    EXPECT_EQ(AutopilotSteering::Goal({}), AutopilotSteering::IslandMiddle) << "a pickup out of reach is ignored";
    PickupAt({50, 0, 0});
    PickupAt({-30, 0, 0});
    EXPECT_EQ(AutopilotSteering::Goal({}), (Vector3{-30, 0, 0}));
}

TEST_F(AutopilotSteeringTest, WaterAheadTurnsToTheSideWithLandOrBacksOff) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> sea;
        Steer steer;
    };
    // A pickup lies straight ahead, so only the water decides.
    const std::vector<Case> cases = {
        {"dry ahead: straight on", {}, Steer::Straight},
        {"sea ahead and to the right: left", {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}, Steer::Left},
        {"sea ahead and to the left: right", {{0, 1}, {0, 2}, {-1, 0}, {-1, 1}, {-1, 2}}, Steer::Right},
        {"sea all round ahead: back off", {{-2, 1}, {-1, 1}, {0, 1}, {1, 1}, {2, 1}, {-2, 2}, {-1, 2}, {0, 2},
                                             {1, 2}, {2, 2}, {-1, 0}, {1, 0}}, Steer::Reverse},
    };
    PickupAt({0, 0, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pieces = Field(c.sea);
        EXPECT_EQ(AutopilotSteering::Decide(*car), c.steer);
        for (GameObject* piece : pieces) scene.Destroy(*piece);
        scene.Tick(0.02);
    }
}

TEST_F(AutopilotSteeringTest, SceneryAheadIsPassedOnTheSideItDeflectsPickupsAreDrivenInto) {
    Field();
    PickupAt({0, 0, 100});
    GameObject& rock = scene.CreateObject("Rock");
    rock.transform().SetPosition({0, 1, 15});
    rock.AddComponent<BoxCollider>().size = {8, 4, 2};
    EXPECT_EQ(AutopilotSteering::Decide(*car), Steer::Right) << "head-on deflects right, as the computer does";
    rock.SetTag("Item");
    EXPECT_EQ(AutopilotSteering::Decide(*car), Steer::Straight);
}

}  // namespace
}  // namespace brim
