/*
 * Draws points on circles, rings and square rings from a seeded generator and holds them to their
 * bounds, their lean and their order of draws. The generator is shared state, so a test seeds it
 * before drawing and its outcome repeats whatever ran earlier. Two tests reseed with the same
 * value, repeat the Random::Range calls by hand and demand an equal point, so a change in the
 * number, order or limits of the draws breaks them even while the points stay in bounds.
 */
#include "game/world/MyRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace brim {
namespace {

float Flat(const Vector3& p) { return std::sqrt(p.x * p.x + p.z * p.z); }

TEST(MyRandom, CircleOfZeroRadiusIsTheOrigin) {
    Random::Seed(1);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(MyRandom::SpheresSideRandomPoint2D(0.0f), Vector3::zero());
}

TEST(MyRandom, PointsOnACircleSitAtItsRadius) {
    Random::Seed(2);
    for (float radius : {1.0f, 100.0f, 350.5f}) {
        for (int i = 0; i < 500; ++i) {
            Vector3 p = MyRandom::SpheresSideRandomPoint2D(radius);
            EXPECT_EQ(p.y, 0.0f);
            float d = Flat(p);
            if (d == 0.0f) continue;  // both direction draws hit zero
            // The tolerance grows with the radius because float rounding does: at 350.5 it is
            // about 0.0035.
            EXPECT_NEAR(d, radius, radius * 1e-5f);
        }
    }
}

TEST(MyRandom, RingDistancesReachOnePastTheOuterRadius) {
    Random::Seed(3);
    float lo = 1e9f, hi = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        Vector3 p = MyRandom::BetweenTwoSpheresRandomPoint2D(90.0f, 300.0f);
        float d = Flat(p);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    EXPECT_GE(lo, 90.0f - 1e-3f);
    EXPECT_LE(hi, 301.0f + 1e-3f);
    EXPECT_GT(hi, 300.5f);  // the extra unit is really used
    // An even spread over the 211 units from 90 to 301 puts about 95 of the 20000 draws in the
    // first unit.
    EXPECT_LT(lo, 91.0f);
}

TEST(MyRandom, DirectionsLeanTowardPositiveAxes) {
    // The direction draws run to 1.1 rather than 1, so +x and +z come up more often.
    Random::Seed(4);
    int positiveX = 0, positiveZ = 0;
    const int n = 40000;
    for (int i = 0; i < n; ++i) {
        Vector3 p = MyRandom::SpheresSideRandomPoint2D(1.0f);
        positiveX += p.x > 0.0f;
        positiveZ += p.z > 0.0f;
    }
    // An even draw from -1 to 1.1 is positive 1.1 / 2.1 of the time, about 20950 of 40000, against
    // a bar of 20800.
    EXPECT_GT(positiveX, n / 2 + n / 50);
    EXPECT_GT(positiveZ, n / 2 + n / 50);
}

TEST(MyRandom, SquareRingOfZeroStaysWithinOneUnit) {
    Random::Seed(5);
    for (int i = 0; i < 2000; ++i) {
        Vector3 p = MyRandom::BetweenTwoCubesRandomPoint2D(0.0f, 0.0f);
        EXPECT_GE(p.x, -1.0f);
        EXPECT_LE(p.x, 1.0f);
        EXPECT_GE(p.z, -1.0f);
        EXPECT_LE(p.z, 1.0f);
    }
}

TEST(MyRandom, SquareRingPointsLieBetweenTheSquares) {
    Random::Seed(6);
    const float m = 50.0f, M = 200.0f;
    for (int i = 0; i < 5000; ++i) {
        Vector3 p = MyRandom::BetweenTwoCubesRandomPoint2D(m, M);
        EXPECT_EQ(p.y, 0.0f);
        // The larger coordinate must clear the inner square; the other one may fall anywhere
        // across the width.
        EXPECT_GE(std::max(std::fabs(p.x), std::fabs(p.z)), m);
        EXPECT_GE(p.x, -M - 1.0f);
        EXPECT_LE(p.x, M + 1.0f);
        EXPECT_GE(p.z, -M - 1.0f);
        EXPECT_LE(p.z, M + 1.0f);
    }
}

TEST(MyRandom, SquareRingDrawsInItsFixedOrder) {
    // Replaying the same draws by hand must land on the same point: the order is part
    // of what a seeded run depends on.
    const float m = 10.0f, M = 40.0f;
    for (std::uint64_t seed = 10; seed < 40; ++seed) {
        Random::Seed(seed);
        Vector3 got = MyRandom::BetweenTwoCubesRandomPoint2D(m, M);
        Random::Seed(seed);
        float x, z;
        if (Random::Range(0, 2) == 1) {
            x = Random::Range(-M, M + 1.0f);
            // The near edge is passed first, so the negative side runs from -10 down to -41.
            z = Random::Range(0, 2) == 1 ? Random::Range(-m, -M - 1.0f) : Random::Range(m, M + 1.0f);
        } else {
            x = Random::Range(0, 2) == 1 ? Random::Range(-m, -M - 1.0f) : Random::Range(m, M + 1.0f);
            z = Random::Range(-M, M + 1.0f);
        }
        EXPECT_EQ(got, Vector3(x, 0.0f, z)) << "seed " << seed;
    }
}

TEST(MyRandom, RingDrawsDirectionBeforeDistance) {
    Random::Seed(77);
    Vector3 got = MyRandom::BetweenTwoSpheresRandomPoint2D(5.0f, 9.0f);
    Random::Seed(77);
    // Separate statements fix the order x, z, distance; as arguments of one call their order would
    // be unspecified.
    float dx = Random::Range(-1.0f, 1.1f);
    float dz = Random::Range(-1.0f, 1.1f);
    float r = Random::Range(5.0f, 10.0f);
    Vector3 expected = Vector3(dx, 0.0f, dz).normalized() * r;
    EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace brim
