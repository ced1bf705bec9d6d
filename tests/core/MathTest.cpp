/*
 * Checks the angle, stepping and rotation helpers of the math header, mostly through tables of
 * inputs and expected results. Angles are in degrees and positive about +y from forward (+z)
 * towards right (+x). Results that may differ by whole turns are compared through DeltaAngle, so
 * the first test also supports those that follow.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace brim {
namespace {

TEST(MathTest, DeltaAngleIsTheShortestSignedTurn) {
    // Half turns come out as +180 whichever way they are written, so 0 to -180 gives 180. Going
    // from -720 to 719 is a difference of 1439, which is one degree short of four turns and gives
    // -1.
    struct Case {
        float from, to, expected;
    } cases[] = {
        {0, 90, 90},    {90, 0, -90},   {350, 10, 20},   {10, 350, -20}, {-30, 30, 60},
        {720, 10, 10},  {0, 540, 180},  {0, 180, 180},   {180, 0, 180},  {0, -180, 180},
        {0, 181, -179}, {45, 45, 0},    {-720, 719, -1},
    };
    for (const auto& c : cases) {
        const float d = Mathf::DeltaAngle(c.from, c.to);
        EXPECT_NEAR(d, c.expected, 1e-3f) << c.from << " -> " << c.to;
        // The range is open at -180 and closed at 180, so every turn has just one answer.
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

TEST(MathTest, LerpAngleTakesTheShortWayAndClampsT) {
    struct Case {
        float a, b, t, expected;  // expected modulo 360
    } cases[] = {
        {350, 10, 0.5f, 0}, {10, 350, 0.5f, 0}, {0, 270, 0.5f, 315}, {0, 90, 2.0f, 90}, {0, 90, -1.0f, 0},
        {0, 90, 0.25f, 22.5f},
    };
    for (const auto& c : cases) {
        const float r = Mathf::LerpAngle(c.a, c.b, c.t);
        // Compared as a turn, since halfway from 350 to 10 may come back as 0 or as 360. From 0 to
        // 270 the short way is -90, so half of it is -45, the same heading as 315.
        EXPECT_NEAR(Mathf::DeltaAngle(r, c.expected), 0.0f, 1e-3f) << c.a << " " << c.b << " " << c.t;
    }
}

TEST(MathTest, MoveTowardsStepsWithoutOvershooting) {
    struct Case {
        float current, target, maxDelta, expected;
    } cases[] = {
        {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, -10, 3, -3}, {0, 10, 10, 10},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " " << c.target << " " << c.maxDelta;

    // The turn from 350 to 10 is 20 degrees: a step of 5 reaches 355, and a step of 30 must stop
    // at the target.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(Mathf::MoveTowardsAngle(350, 10, 30), 10), 0, 1e-3f);

    // The target is 5 away, so a step of 2.5 goes exactly half the way.
    Vector3 v = Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 2.5f);
    EXPECT_NEAR(v.x, 1.5f, 1e-5f);
    EXPECT_NEAR(v.y, 2.0f, 1e-5f);
    // Equality is exact here: a step longer than the distance must land on the target without
    // rounding.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 9.0f), (Vector3{3, 4, 0}));
}

TEST(MathTest, SignedAngleIsPositiveForARightTurnAboutUp) {
    struct Case {
        Vector3 from, to, axis;
        float expected;
    } cases[] = {
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90},
        {Vector3::forward(), Vector3::left(), Vector3::up(), -90},
        {Vector3::right(), Vector3::forward(), Vector3::up(), -90},
        {Vector3::forward(), {1, 0, 1}, Vector3::up(), 45},
        {Vector3::forward(), Vector3::right(), Vector3::down(), -90},
        {Vector3::forward(), {2, 5, 2}, Vector3::up(), 45},  // only the sign comes from the axis
        {Vector3::forward(), Vector3::forward() * 3.0f, Vector3::up(), 0},
    };
    for (const auto& c : cases) {
        float expectedUnsigned = Vector3::Angle(c.from, c.to);
        float got = Vector3::SignedAngle(c.from, c.to, c.axis);
        // The size must match the unsigned angle whatever the axis is; the sign is checked apart
        // from it.
        EXPECT_NEAR(std::fabs(got), expectedUnsigned, 1e-3f);
        EXPECT_EQ(got > 0, c.expected > 0) << c.expected;
        // The tilted row is left out: its real angle in space is about 70 degrees, and the 45 in
        // the table serves only for the sign.
        if (c.to.y == 0) {
            EXPECT_NEAR(got, c.expected, 1e-3f);
        }
    }
    // A car steering right by turning about +y reads a positive heading change.
    Vector3 heading = Quaternion::Euler(0, 30, 0) * Vector3::forward();
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), heading, Vector3::up()), 30, 1e-3f);
}

TEST(MathTest, RepeatWrapsIntoHalfOpenRange) {
    struct Case {
        float t, length, expected;
    } cases[] = {
        {370, 360, 10}, {-10, 360, 350}, {720, 360, 0}, {0, 360, 0}, {5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f},
        {-1e-6f, 360, 0},  // a hair below zero rounds up to the length itself: must wrap to 0
        {-1e-9f, 1, 0},
    };
    for (const auto& c : cases) {
        const float r = Mathf::Repeat(c.t, c.length);
        EXPECT_NEAR(r, c.expected, 1e-4f) << c.t << " in " << c.length;
        // The tolerance above would let a tiny negative result through, so both ends of the range
        // are checked on their own.
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, c.length);
    }
}

TEST(MathTest, QuaternionHelpersAgreeWithEachOther) {
    Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 100, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-2f);
    Quaternion mid = Quaternion::Slerp(a, b, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(a, mid), 45.0f, 1e-2f);
    // Limited to 30 of the 90 degrees between the two; the call with 500 must stop at b and not
    // turn past it.
    Quaternion step = Quaternion::RotateTowards(a, b, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(a, step), 30.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(a, b, 500.0f), b), 0.0f, 1e-2f);

    Quaternion ft = Quaternion::FromToRotation(Vector3::forward(), Vector3::up());
    Vector3 up = ft * Vector3::forward();
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
    // Opposite directions leave the axis undefined, as their cross product is zero, yet the result
    // must still be a half turn.
    Vector3 back = Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::forward();
    EXPECT_NEAR(back.z, -1.0f, 1e-5f);

    Vector3 f = Quaternion::LookRotation({0, 0, -1}) * Vector3::forward();
    EXPECT_NEAR(f.z, -1.0f, 1e-5f);
    // Looking straight up is the degenerate case, with the view parallel to the up direction;
    // forward must still end on +y.
    Vector3 straightUp = Quaternion::LookRotation(Vector3::up()) * Vector3::forward();
    EXPECT_NEAR(straightUp.y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace brim
