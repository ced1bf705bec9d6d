#include <cmath>

#include "engine/core/Math.h"
#include "tests/vehicles/CarFixture.h"

namespace brim {
namespace {

using testkit::CarFixture;

// A car floating in empty space, so its speed is exactly what the test gives it.
class FloatingCarTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        Car({0, 50, 0});
        controller->downForce = 0;
        body->useGravity = false;
        body->drag = 0.0f;
        Steps(1);
    }
    void MoveAt(float speed) {
        body->SetVelocity({0, 0, speed});
        body->SetAngularVelocity(Vector3::zero());
        Steps(1);
    }
};

TEST_F(FloatingCarTest, DriveCommandPicksMotorAndBrakeFromTheSpeed) {
    const float t = rig.motorTorque;
    struct Case {
        float speed;
        bool forward;
        float maxSpeedOffset;  // maxSpeed = speed + offset, for the top-speed edge
        float motor;
        bool braking;
    };
    const Case cases[] = {
        {60.0f, true, 0.0f, -0.5f * t, false},    // at maxSpeed: half power back
        {60.0f, true, 0.01f, t, false},           // just below it: full power
        {-20.0f, false, 100.0f, 0.0f, false},     // reverse limit reached
        {-19.9f, false, 100.0f, -t, false},
        {-1.5f, true, 100.0f, t, true},           // rolling back against the wish to go forward
        {-0.5f, true, 100.0f, t, false},
        {5.0f, false, 100.0f, -t, true},
        {5.0f, true, 100.0f, t, false},
    };
    for (const Case& c : cases) {
        MoveAt(c.speed);
        ASSERT_FLOAT_EQ(controller->CurrentSpeed(), c.speed);
        controller->maxSpeed = controller->CurrentSpeed() + c.maxSpeedOffset;
        controller->Drive(c.forward, 0.3f);
        EXPECT_FLOAT_EQ(controller->motor, c.motor) << c.speed << " " << c.forward;
        EXPECT_EQ(controller->isBraking, c.braking) << c.speed << " " << c.forward;
        EXPECT_FLOAT_EQ(controller->steerInput, 0.3f);
    }
}

TEST_F(FloatingCarTest, AutomaticBackUpAndWreckOverrideTheDriver) {
    MoveAt(10.0f);
    controller->autoBackUp = true;
    controller->Drive(true, 0.0f);
    EXPECT_FLOAT_EQ(controller->motor, -rig.motorTorque);
    EXPECT_TRUE(controller->isBraking);
    controller->autoBackUp = false;
    controller->BeDestroy();
    controller->Drive(true, 1.0f);
    EXPECT_EQ(controller->motor, 0.0f);
    EXPECT_EQ(controller->steerInput, 0.0f);
    EXPECT_TRUE(controller->isBraking) << "keeps its last value";
    Steps(1);
    for (AxleInfo& axle : controller->axleInfos) {
        if (axle.motor) {
            EXPECT_EQ(axle.leftWheel->wheelCollider->brakeTorque, 3000.0f);
        }
    }
}

TEST_F(FloatingCarTest, SteeringMovesAtItsRateTowardTheSpeedLimit) {
    MoveAt(0.0f);
    struct Case {
        float input;
        float angleAfterOneStep;
    };
    // 200 degrees a second at rest; x2 when released, x4 against the current side (0 counts as +).
    const Case cases[] = {
        {1.0f, 4.0f},    // toward 28 at 200/s
        {0.0f, 0.0f},    // released on the right: x2, back to 0 in one step
        {-1.0f, -16.0f}, // from 0 (a plus side) to the left: x4
        {-1.0f, -20.0f},
        {0.0f, 0.0f},    // released on the left: x8, 32 in a step
    };
    for (const Case& c : cases) {
        controller->Drive(true, c.input);
        Steps(1);
        EXPECT_NEAR(controller->CurrentSteerAngle(), c.angleAfterOneStep, 1e-3f) << c.input;
    }
    controller->Drive(true, 1.0f);
    Steps(50);
    EXPECT_NEAR(controller->currentMaxAngle, 28.0f, 1e-4f);
    EXPECT_NEAR(controller->CurrentSteerAngle(), 28.0f, 1e-4f);
    // At top speed only 23 % of the angle is left, reached at half the rate.
    controller->maxSpeed = 60.0f;
    MoveAt(60.0f);
    controller->Drive(false, -1.0f);
    controller->Drive(true, -1.0f);
    Steps(50);
    EXPECT_NEAR(controller->currentMaxAngle, 28.0f * 0.23f, 1e-3f);
    EXPECT_NEAR(controller->CurrentSteerAngle(), -6.44f, 1e-3f);
    EXPECT_NEAR(controller->currentSteerSpeed, 100.0f, 1e-3f);
    // The steering axle's wheel colliders follow the angle; the rear ones do not steer.
    EXPECT_NEAR(WheelAt(0, true).wheelCollider->steerAngle, -6.44f, 1e-3f);
    EXPECT_EQ(rig.axles[1].steering, false);
    EXPECT_EQ(WheelAt(1, true).wheelCollider->steerAngle, 0.0f);
}

TEST_F(FloatingCarTest, TurboTriplesTheTorqueUntilStopped) {
    EXPECT_FLOAT_EQ(controller->CurrentMotorTorque(), rig.motorTorque);
    controller->StartTurbo();
    EXPECT_FLOAT_EQ(controller->CurrentMotorTorque(), rig.motorTorque * 3.0f);
    MoveAt(5.0f);
    controller->Drive(true, 0.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(WheelAt(0, true).wheelCollider->motorTorque, rig.motorTorque * 3.0f);
    controller->StopTurbo();
    EXPECT_FLOAT_EQ(controller->CurrentMotorTorque(), rig.motorTorque);
}

class DrivingCarTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        Road();
        Car();
        // Switched off while it settles, as a car waits for the start, so no back-up begins.
        controller->SetEnabled(false);
        Steps(50);
        controller->SetEnabled(true);
    }
    bool Upright() const { return car->transform().up().y > 0.8f; }
};

TEST_F(DrivingCarTest, ReachesAndHoldsTheTopSpeedTheDriverSets) {
    for (float top : {60.0f, 90.0f}) {
        controller->maxSpeed = top;
        float reached = -1.0f;
        for (int i = 0; i < 1500 && reached < 0; ++i) {
            Hold(true, 0.0f, 0.02f);
            if (controller->CurrentSpeed() >= top) reached = i * 0.02f;
        }
        ASSERT_GE(reached, 0.0f) << top;
        float low = 1e9f, high = -1e9f;
        for (int i = 0; i < 150; ++i) {
            Hold(true, 0.0f, 0.02f);
            low = std::min(low, controller->CurrentSpeed());
            high = std::max(high, controller->CurrentSpeed());
        }
        EXPECT_GT(low, top - 2.0f) << top;
        EXPECT_LT(high, top + 2.0f) << top;
        EXPECT_TRUE(Upright());
    }
}

TEST_F(DrivingCarTest, ReversesToAboutTwentyMetresPerSecond) {
    Hold(false, 0.0f, 8.0f);
    EXPECT_NEAR(controller->CurrentSpeed(), -20.0f, 2.0f);
    EXPECT_FALSE(controller->isBraking);
    // Forward again: it brakes until it rolls no faster than 1 m/s backwards.
    controller->Drive(true, 0.0f);
    EXPECT_TRUE(controller->isBraking);
    Hold(true, 0.0f, 6.0f);
    EXPECT_GT(controller->CurrentSpeed(), 5.0f);
}

TEST_F(DrivingCarTest, CornersAtFullSteeringWithoutFlipping) {
    controller->maxSpeed = 60.0f;
    Hold(true, 0.0f, 12.0f);
    const float heading = car->transform().eulerAngles().y;
    for (int i = 0; i < 200; ++i) {
        Hold(true, 1.0f, 0.02f);
        ASSERT_TRUE(Upright()) << "step " << i;
    }
    EXPECT_GT(std::fabs(Mathf::DeltaAngle(heading, car->transform().eulerAngles().y)), 45.0f);
}

TEST_F(DrivingCarTest, BacksOutAfterASecondAgainstAWall) {
    GameObject& wall = scene.CreateObject("Wall");
    wall.transform().SetPosition({0, 2, 6});
    wall.AddComponent<BoxCollider>().size = {20, 4, 1};
    Hold(true, 0.0f, 1.5f);  // hits the wall almost at once and stops
    float seenBackUp = -1.0f;
    for (int i = 0; i < 200 && seenBackUp < 0; ++i) {
        Hold(true, 0.0f, 0.02f);
        if (controller->autoBackUp) seenBackUp = i * 0.02f;
    }
    ASSERT_GE(seenBackUp, 0.0f);
    EXPECT_TRUE(controller->IsInvoking("StopAutoBackUp"));
    Hold(true, 0.0f, 1.5f);
    EXPECT_LT(controller->CurrentSpeed(), -1.0f) << "backing away whatever the driver wants";
    Hold(true, 0.0f, 0.6f);
    EXPECT_FALSE(controller->autoBackUp) << "over after 2 s";
}

TEST_F(DrivingCarTest, RightsItselfFromTheRoofAfterJustOverThreeSeconds) {
    car->transform().SetPositionAndRotation({0, 2.5f, 0}, Quaternion::Euler(0, 0, 180));
    float started = -1.0f;
    for (int frame = 1; frame <= 200 && started < 0; ++frame) {
        Hold(true, 0.0f, 0.02f);
        if (controller->autoRollover) started = frame * 0.02f;
    }
    // The frame whose time takes the count past 3 s starts it.
    EXPECT_GE(started, 3.0f - 1e-4f);
    EXPECT_LE(started, 3.02f + 1e-4f);
    Hold(true, 0.0f, 4.0f);
    EXPECT_FALSE(controller->autoRollover);
    EXPECT_LT(controller->nowRolloverAngle, 90.0f);
    Hold(true, 0.0f, 3.0f);
    EXPECT_TRUE(Upright()) << "back on its wheels";
    EXPECT_EQ(controller->rolloverTime, 0.0f);
}

TEST_F(DrivingCarTest, SwitchedOffItNeitherDrivesNorChecks) {
    controller->SetEnabled(false);
    Hold(true, 0.0f, 3.0f);
    EXPECT_FALSE(controller->autoBackUp);
    EXPECT_EQ(controller->cantForwardTime, 0.0f);
    EXPECT_LT(body->velocity().magnitude(), 0.1f);
}

}  // namespace
}  // namespace brim
