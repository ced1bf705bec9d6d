/*
 * Drives a complete car, loaded from a JSON rig, over a tiled road and checks its friction curve,
 * suspension load, speed, cornering, braking, repeatability and airborne wheels. The fixture loads
 * the rig once per test and then builds the road and car. Tests write torque, brake and steering
 * to the wheel colliders, step the physics, and read results from the body and the wheels' ground
 * hits. Those inputs stay in force until the next write. Rebuilding replaces the car, body and
 * wheel pointers, so a copy taken earlier must not be used afterwards.
 */
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/VehicleRig.h"
#include "engine/physics/WheelCollider.h"
#include "tests/physics/PhysicsFixture.h"

namespace brim {
namespace {

// Climbs from this source file through tests/physics and tests to the project root, so the asset
// is located relative to the source path the compiler recorded.
std::string TestCarPath() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets/cars/test_car.json")
        .string();
}

TEST(WheelFrictionCurveTest, RisesToTheExtremumThenSettlesOnTheAsymptote) {
    const WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
    struct Case {
        float slip, value;
    };
    // The curve peaks at slip 0.4 and levels out at 0.8, with both heights doubled by the last
    // value: 1.0 becomes 2.0 and 0.5 becomes 1.0. Slip 0.2 is halfway up, giving 1.0, and 0.6 is
    // halfway down, giving 1.5. A negative slip gives the same positive value as its magnitude.
    const Case cases[] = {{0, 0}, {0.2f, 1.0f}, {0.4f, 2.0f}, {-0.4f, 2.0f}, {0.6f, 1.5f}, {0.8f, 1.0f}, {5, 1.0f}};
    for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.slip), k.value, 1e-5f) << k.slip;
}

TEST(VehicleRigTest, ParsesTheTestCarAndRejectsIncompleteData) {
    auto rig = VehicleRig::Load(TestCarPath());
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->axles.size(), 2u);
    EXPECT_GT(rig->motorTorque, 0.0f);
    // Bad data is reported through an empty result. The last input has all three top-level keys,
    // so it is the empty axle entry that must be refused.
    EXPECT_FALSE(VehicleRig::Parse("{\"mass\": 10}"));
    EXPECT_FALSE(VehicleRig::Parse("not json"));
    EXPECT_FALSE(VehicleRig::Parse(R"({"mass": 1, "parts": [], "axles": [{}]})"));
}

class CarTest : public testkit::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        auto loaded = VehicleRig::Load(TestCarPath());
        // A fatal failure here leaves SetUp before anything is built, and GoogleTest then skips
        // the test body, so the null car and body are not used.
        ASSERT_TRUE(loaded);
        rig = *loaded;
        Rebuild();
    }
    // A fresh road and car, for tests that try several runs.
    void Rebuild() {
        // The root list is walked while its objects are destroyed, which relies on Destroy leaving
        // the list alone for now. The zero-length tick runs before anything new is created.
        for (const auto& root : scene.roots()) scene.Destroy(*root);
        scene.Tick(0.0);
        // A 300 m wide strip of 100 m tiles, 2 km long.
        for (int i = -1; i <= 1; ++i)
            for (int k = -1; k < 20; ++k) {
                GameObject& tile = scene.CreateObject("Tile");
                tile.SetTag("Road");
                // A 1 m thick box centred at -0.5 has its top at y = 0, the height the tests take
                // as the road. Tiles for k = -1 and k = 0 meet at z = 0, so the car starts on a
                // seam with 100 m of road behind it.
                tile.transform().SetPosition({i * 100.0f, -0.5f, k * 100.0f + 50.0f});
                tile.AddComponent<BoxCollider>().size = {100, 1, 100};
            }
        car = &rig.Build(scene, {0, 0.2f, 0}, Quaternion::identity());
        body = car->GetComponent<Rigidbody>();
        wheels = car->GetComponentsInChildren<WheelCollider>();
        // Drive finds the axle of wheel i as i / 2, so it needs two wheels for each axle, listed
        // in axle order.
        ASSERT_EQ(wheels.size(), 4u);
    }
    // Motor axles take torque and brake, steering axles take the angle, and other wheels keep what
    // they had. The defaults matter: Drive(torque) also releases the brake and straightens the
    // steering.
    void Drive(float torque, float brake = 0.0f, float steer = 0.0f) {
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            const VehicleRig::Axle& axle = rig.axles[i / 2];
            if (axle.motor) {
                wheels[i]->motorTorque = torque;
                wheels[i]->brakeTorque = brake;
            }
            if (axle.steering) wheels[i]->steerAngle = steer;
        }
    }
    // Signed speed along the car's own heading: sideways sliding adds nothing, and rolling
    // backwards is negative.
    float Speed() const { return Vector3::Dot(body->velocity(), car->transform().forward()); }
    // An up.y of 0.8 corresponds to a tilt of about 37 degrees.
    bool Upright() const { return car->transform().up().y > 0.8f; }
    // Drives flat out until `speed`; the seconds it took, or a negative value.
    float TimeTo(float speed, float limit) {
        Drive(rig.motorTorque);
        for (int i = 0; i < static_cast<int>(limit / 0.02f); ++i) {
            Steps(1);
            // i counts the steps before this one, so reaching the speed on the first step returns
            // 0. Callers that demand a result above 0 need at least two steps. The throttle stays
            // on after the return.
            if (Speed() >= speed) return i * 0.02f;
        }
        return -1.0f;
    }

    VehicleRig rig;
    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
};

TEST_F(CarTest, SettlesOnItsSpringsWithEveryWheelOnTheRoad) {
    Steps(250);
    float load = 0.0f;
    for (WheelCollider* w : wheels) {
        ASSERT_TRUE(w->isGrounded()) << w->gameObject().name;
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->tag(), "Road");
        EXPECT_NEAR(hit.point.y, 0.0f, 5e-3f);
        load += hit.force;
        Vector3 pos;
        Quaternion rot;
        w->GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, w->radius, 0.02f) << "the tyre sits on the road";
    }
    // The four suspension forces together must carry the car's weight, within 2 percent.
    EXPECT_NEAR(load, rig.mass * 9.81f, rig.mass * 9.81f * 0.02f);
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
    EXPECT_TRUE(Upright());
    // No part of the body touches the road.
    auto under = physics.Raycast(car->transform().position() + Vector3(0, 3, 0), Vector3::down(), 10, ~1u);
    EXPECT_FALSE(under);
}

TEST_F(CarTest, ReachesTheDriversTopSpeedsOnTiledGround) {
    Steps(50);
    const float to60 = TimeTo(60.0f, 20.0f);
    EXPECT_GT(to60, 0.0f);
    // Continues from the 60 already reached, so this is the extra time and not a run from
    // standstill.
    const float to90 = TimeTo(90.0f, 20.0f);
    EXPECT_GT(to90, 0.0f);
    EXPECT_TRUE(Upright());
    EXPECT_LT(std::fabs(Mathf::DeltaAngle(0.0f, car->transform().eulerAngles().y)), 1.0f) << "runs straight";
    EXPECT_LT(std::fabs(car->transform().position().x), 5.0f);
    for (WheelCollider* w : wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        // Driving hard, the tyre turns faster than the road by its forward slip.
        EXPECT_GT(hit.forwardSlip, 0.0f);
        // Speed over radius is radians per second, and 60 / 2π turns that into rpm. At 90 with a
        // radius of 0.3 that is 300 rad/s, or about 2865 rpm, and a slip of 0.05 would raise it to
        // about 3008.
        const float rolling = Speed() / w->radius * 60.0f / (2.0f * Mathf::PI);
        EXPECT_NEAR(w->rpm(), rolling * (1.0f + hit.forwardSlip), rolling * 0.02f);
    }
}

TEST_F(CarTest, CornersWithoutFlippingAtNormalSteering) {
    struct Case {
        float speed, steer;
    };
    const Case cases[] = {{20, 28}, {30, 15}, {60, 6.44f}, {90, 6.44f}};
    for (const Case& c : cases) {
        Rebuild();
        Steps(50);
        ASSERT_GT(TimeTo(c.speed, 20.0f), 0.0f);
        const float heading = car->transform().eulerAngles().y;
        Drive(0.0f, 0.0f, c.steer);
        float turned = 0.0f;
        for (int i = 0; i < 150; ++i) {
            Steps(1);
            ASSERT_TRUE(Upright()) << c.speed << " at step " << i;
        }
        // DeltaAngle takes the short way round, so going from 350 to 30 degrees counts as +40. A
        // positive result is a turn to the right.
        turned = Mathf::DeltaAngle(heading, car->transform().eulerAngles().y);
        EXPECT_GT(turned, 30.0f) << c.speed << " turns right";
        for (WheelCollider* w : wheels) EXPECT_TRUE(w->isGrounded());
    }
}

TEST_F(CarTest, BrakeTorqueStopsTheCarStraight) {
    Steps(50);
    ASSERT_GT(TimeTo(30.0f, 20.0f), 0.0f);
    const Vector3 start = car->transform().position();
    Drive(0.0f, rig.brakeTorque);
    int steps = 0;
    // The step cap ends the loop for a car that never stops, and the check below then fails.
    while (Speed() > 0.05f && steps < 1000) {
        Steps(1);
        ++steps;
    }
    EXPECT_LT(steps, 500) << "stops within 10 s";
    // The limit below is v² / 2a plus 5 m of slack: 900 / 9.8 + 5, or about 97 m.
    const float distance = Vector3::Distance(start, car->transform().position());
    // At least half a g, as the locked tyres slide on their asymptote.
    EXPECT_LT(distance, 30.0f * 30.0f / (2.0f * 4.9f) + 5.0f);
    EXPECT_NEAR(car->transform().position().x, start.x, 0.5f);
    EXPECT_TRUE(Upright());
    Steps(50);
    EXPECT_LT(body->velocity().magnitude(), 0.1f) << "stays stopped under brake";
}

TEST_F(CarTest, SameDrivingGivesTheSameRun) {
    auto run = [&] {
        Rebuild();
        Steps(50);
        Drive(rig.motorTorque, 0.0f, 6.0f);
        Steps(300);
        Drive(0.0f, rig.brakeTorque, -3.0f);
        Steps(100);
        const Vector3 p = car->transform().position();
        const Quaternion q = car->transform().rotation();
        return std::vector<float>{p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    };
    const std::vector<float> first = run();
    EXPECT_GT(std::fabs(first[0]), 1.0f) << "it turned";
    // Compared without tolerance, so state left over from the first run would show up. The check
    // above rules out two equal runs in which the car never turned.
    EXPECT_EQ(run(), first);
}

TEST_F(CarTest, ShortSlowMotionStepsDriveLikeNormalOnes) {
    // Settles and accelerates for two seconds of game time at each step length.
    auto run = [&](float step) {
        Rebuild();
        scene.time().fixedDeltaTime = step;
        // Rounding keeps a quotient just below a whole number from losing a step: 0.02 gives 50
        // steps a second and 0.005 gives 200, so both runs cover the same game time.
        const int perSecond = static_cast<int>(std::lround(1.0f / step));
        Steps(2 * perSecond);
        Drive(rig.motorTorque);
        Steps(2 * perSecond);
        return Speed();
    };
    const float normal = run(0.02f);
    const float slow = run(0.005f);
    EXPECT_GT(normal, 8.0f);
    EXPECT_NEAR(slow, normal, normal * 0.05f);
    EXPECT_TRUE(Upright());
}

TEST_F(CarTest, WheelsInTheAirHangFreeAndSpinOnTheirOwnInertia) {
    car->transform().SetPosition({0, 20, 0});
    body->useGravity = false;
    Drive(100.0f);
    Steps(10);
    for (WheelCollider* w : wheels) {
        EXPECT_FALSE(w->isGrounded());
        WheelHit hit;
        EXPECT_FALSE(w->GetGroundHit(hit));
        Vector3 pos;
        Quaternion rot;
        w->GetWorldPose(pos, rot);
        // With no ground contact the wheel hangs at the full suspension length below its collider.
        EXPECT_NEAR(pos.y, w->transform().position().y - w->suspensionDistance, 1e-3f);
    }
    // Only the driven front-left wheel is also steered: its pose turns with the steering.
    EXPECT_GT(wheels[0]->rpm(), 100.0f);
    Drive(0.0f, 0.0f, 20.0f);
    Vector3 pos;
    Quaternion rot;
    wheels[0]->GetWorldPose(pos, rot);
    // The wheel spins about its own right axis, so spin leaves this vector unchanged and only
    // steering turns it. Projecting onto the ground plane removes any tilt.
    const Vector3 axis = rot * Vector3::right();
    EXPECT_NEAR(Vector3::Angle(Vector3::ProjectOnPlane(axis, Vector3::up()), Vector3::right()), 20.0f, 0.5f);
    Drive(0.0f, rig.brakeTorque);
    Steps(5);
    EXPECT_EQ(wheels[0]->rpm(), 0.0f);
}

TEST_F(CarTest, SuspensionRaysLookThroughTriggersAndTheCarItself) {
    GameObject& zone = scene.CreateObject("Zone");
    zone.transform().SetPosition({0, 0.3f, 0});
    auto& box = zone.AddComponent<BoxCollider>();
    // The zone spans y = 0 to 0.6 around the car's start, so the suspension rays must pass through
    // it to reach the road.
    box.size = {10, 0.6f, 10};
    box.isTrigger = true;
    // A sensor on the car reaching below its wheels.
    GameObject& sensor = scene.CreateObject("Sensor", car);
    auto& s = sensor.AddComponent<SphereCollider>();
    s.radius = 3.0f;
    s.isTrigger = true;
    Steps(150);
    for (WheelCollider* w : wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->tag(), "Road");
    }
}

}  // namespace
}  // namespace brim
