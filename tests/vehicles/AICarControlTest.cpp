// The computer's driver: full lock beyond 20 degrees, top speed by distance, and the swerve
// around what its thick ray meets ahead.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/vehicles/AICarControl.h"
#include "game/vehicles/SimpleCarController.h"

namespace brim {
namespace {

// The fixed step in seconds. Seconds() runs whole steps, so a span that is no multiple of it is
// rounded up: Seconds(0.15) makes 8 ticks, which is 0.16 s.
constexpr double kFrame = 0.02;

// A car at the origin facing +z (no wheels, so it stays put) and the camera rig as its goal.
class AICarControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the random draws repeat from run to run, which the test comparing two
        // cars' delays relies on.
        Random::Seed(11);
        rig.SetTag("GameCamera");
        rig.transform().SetPosition({0, 0, 200});
    }

    // Builds the controller and the eye before the driver and then hands both over, so the
    // references are in place before a test runs its first Tick. A test that loops over cases
    // destroys the car itself.
    AICarControl& Driver(const Vector3& at = {}) {
        GameObject& car = scene.CreateObject("Car");
        car.transform().SetPosition(at);
        auto& controller = car.AddComponent<SimpleCarController>();
        GameObject& eye = scene.CreateObject("CheckFrontPoint", &car);
        eye.transform().SetLocalPosition({0, 1, 2.5f});
        auto& ai = car.AddComponent<AICarControl>();
        ai.checkFrontPoint = &eye;
        ai.simpleCarController = &controller;
        return ai;
    }

    // A wall across the road 15 m ahead of the car's eye, turned by `yaw`.
    GameObject& Wall(float yaw, const std::string& tag = "Untagged", bool trigger = false, int layer = 0) {
        GameObject& wall = scene.CreateObject("Wall");
        wall.SetTag(tag);
        wall.layer = layer;
        // The centre at z 18 less half the 1 m depth puts the near face at 17.5; the eye sits at z
        // 2.5, which leaves the 15 m.
        wall.transform().SetPosition({0, 1, 18});
        wall.transform().SetEulerAngles({0, yaw, 0});
        auto& box = wall.AddComponent<BoxCollider>();
        box.size = {30, 6, 1};
        box.isTrigger = trigger;
        return wall;
    }

    void Seconds(double s) {
        // The 1e-9 slack keeps rounding in the summed t from adding a step: 0.1 s stays 5 ticks.
        for (double t = 0.0; t < s - 1e-9; t += kFrame) scene.Tick(kFrame);
    }

    // Must come before physics and rig, whose initializers use it; members are built in this order
    // and destroyed in reverse.
    Scene scene;
    PhysicsWorld physics{scene};
    GameObject& rig = scene.CreateObject("GameCamera");
};

struct AngleCase {
    const char* name;
    float degreesRight;  // where the rig lies, seen from the car
    float steer;
};

TEST_F(AICarControlTest, SteersFullLockOnlyBeyondTwentyDegrees) {
    for (const AngleCase c : {AngleCase{"19 left: straight", -19, 0}, AngleCase{"21 left: full left", -21, -1},
                              AngleCase{"21 right: full right", 21, 1}, AngleCase{"19 right: straight", 19, 0},
                              AngleCase{"straight behind counts as right", 180, 1}}) {
        SCOPED_TRACE(c.name);
        const float a = c.degreesRight * Mathf::Deg2Rad;
        // Exactly behind stays exactly behind, not a rounding error to one side.
        const float x = std::fabs(c.degreesRight) == 180 ? 0.0f : 100 * std::sin(a);
        // Puts the rig on a circle of 100 m: 21 degrees to the right gives about (35.8, 0, 93.4).
        rig.transform().SetPosition({x, 0, 100 * std::cos(a)});
        AICarControl& ai = Driver();
        Seconds(0.1);
        EXPECT_EQ(ai.steerInput, c.steer);
        EXPECT_EQ(ai.simpleCarController->steerInput, c.steer) << "the command reaches the controller";
        EXPECT_TRUE(ai.forward);
        // A car off course has its delay at 0, while a car on course still holds the full delay it
        // drew.
        EXPECT_EQ(ai.reactionTime, c.steer == 0 ? ai.maxReactionTime : 0.0f);
        scene.Destroy(ai.gameObject());
        Seconds(kFrame);
    }
}

TEST_F(AICarControlTest, TopSpeedIsSixtyWithinFiftyMetresAndNinetyBeyond) {
    for (const auto& [distance, speed] : {std::pair{50.0f, 60.0f}, std::pair{50.1f, 90.0f}, std::pair{10.0f, 60.0f}}) {
        SCOPED_TRACE(distance);
        rig.transform().SetPosition({0, 0, distance});
        AICarControl& ai = Driver();
        // Zero is neither of the two expected speeds, so it shows whether the distance check has
        // run yet: 45 ticks reach 0.9 s and leave it, 10 more pass the 1 s mark and replace it.
        ai.simpleCarController->maxSpeed = 0.0f;
        Seconds(0.9);
        EXPECT_EQ(ai.simpleCarController->maxSpeed, 0.0f) << "the first distance check comes after 1 s";
        Seconds(0.2);
        EXPECT_EQ(ai.simpleCarController->maxSpeed, speed);
        scene.Destroy(ai.gameObject());
        Seconds(kFrame);
    }
}

struct WallCase {
    const char* name;
    // At 30 the near face's normal turns from (0, 0, -1) to about (-0.5, 0, -0.87), so the wall
    // faces left of the car; -30 mirrors that.
    float yaw;
    float steer;
};

TEST_F(AICarControlTest, SwervesToTheSideTheWallDeflectsItsLineOfSight) {
    for (const WallCase c : {WallCase{"head-on swerves right", 0, 1}, WallCase{"facing left swerves left", 30, -1},
                             WallCase{"facing right swerves right", -30, 1}}) {
        SCOPED_TRACE(c.name);
        // The rig far to the left: avoidance must win over the angle decision.
        rig.transform().SetPosition({-200, 0, 0});
        // The rig lies 90 degrees to the left, which alone would give -1. The two cases that
        // expect 1 therefore prove that the wall decides; in the one that expects -1, the flag and
        // the speed show it.
        GameObject& wall = Wall(c.yaw);
        AICarControl& ai = Driver();
        Seconds(0.15);
        EXPECT_TRUE(ai.isAvoidObstacles);
        EXPECT_EQ(ai.steerInput, c.steer);
        EXPECT_EQ(ai.simpleCarController->maxSpeed, AICarControl::AvoidSpeed);
        scene.Destroy(wall);
        scene.Destroy(ai.gameObject());
        Seconds(kFrame);
    }
}

struct HitCase {
    const char* name;
    std::string tag;
    bool trigger;
    int layer;
    bool avoids;
};

TEST_F(AICarControlTest, GroundAndHarmlessHitsAreIgnoredTreesAndRocksAvoided) {
    // The wall stands in the same place for each row, so only tag, trigger flag and layer decide.
    // A trigger on layer 0 is avoided but one on layer 2 is not, and a solid wall counts on layer
    // 11 but not on 8.
    const std::vector<HitCase> cases = {
        {"road", "Road", false, 0, false},         {"lawn", "Lawn", false, 0, false},
        {"desert", "Desert", false, 0, false},     {"mountain", "Mountain", false, 0, false},
        {"bubbles", "QiPaoTrigger", true, 0, false},
        {"tree (trigger only)", "Untagged", true, 0, true},
        {"rock", "Untagged", false, 0, true},      {"blocker on layer 11", "Untagged", false, 11, true},
        {"ground tile layer", "Untagged", false, 8, false},
        {"volume layer", "Untagged", true, 2, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& wall = Wall(0, c.tag, c.trigger, c.layer);
        AICarControl& ai = Driver();
        // A marker that differs from the distance speeds 60 and 90. The wait ends well before the
        // first distance check at 1 s, so only avoidance could change it.
        ai.simpleCarController->maxSpeed = 77.0f;
        Seconds(0.15);
        EXPECT_EQ(ai.isAvoidObstacles, c.avoids);
        EXPECT_EQ(ai.simpleCarController->maxSpeed, c.avoids ? AICarControl::AvoidSpeed : 77.0f);
        scene.Destroy(wall);
        scene.Destroy(ai.gameObject());
        Seconds(kFrame);
    }
}

TEST_F(AICarControlTest, AfterTheObstacleTheNextDistanceCheckRestoresTheTopSpeed) {
    GameObject& wall = Wall(0);
    AICarControl& ai = Driver();
    Seconds(0.5);
    ASSERT_EQ(ai.simpleCarController->maxSpeed, AICarControl::AvoidSpeed);
    scene.Destroy(wall);
    // The clock now stands at 0.7 s, still short of the first distance check. The last wait takes
    // it to 1.7 s, past the check, and the rig 200 m away makes the result the far speed.
    Seconds(0.2);
    EXPECT_FALSE(ai.isAvoidObstacles);
    EXPECT_EQ(ai.simpleCarController->maxSpeed, AICarControl::AvoidSpeed) << "until the distance check";
    Seconds(1.0);
    EXPECT_EQ(ai.simpleCarController->maxSpeed, AICarControl::FarSpeed);
}

TEST_F(AICarControlTest, EachCarDrawsItsOwnOnCourseDelay) {
    AICarControl& a = Driver({-10, 0, 0});
    AICarControl& b = Driver({10, 0, 0});
    // One step is run before the delays are read, so both cars have started.
    Seconds(kFrame);
    EXPECT_NE(a.maxReactionTime, b.maxReactionTime);
    for (const AICarControl* ai : {&a, &b}) {
        EXPECT_GE(ai->maxReactionTime, 0.0f);
        EXPECT_LE(ai->maxReactionTime, AICarControl::MaxReactionTime);
    }
}

}  // namespace
}  // namespace brim
