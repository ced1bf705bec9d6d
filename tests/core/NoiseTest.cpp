#include "engine/core/Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace brim {
namespace {

// Steps are powers of two so x +/- h is exact in float and the differences
// below measure the noise, not coordinate rounding.
constexpr float kStep = 1.0f / 1024.0f;

// Slope bound in output units: half of (1 + max fade' * max corner-dot gap),
// i.e. 0.5 * (1 + 1.875 * 3). Measured peak is about 1.23.
constexpr float kMaxSlope = 3.35f;
// Curvature bound: 0.5 * (max |fade''| * 3 + 2 * max fade' * 2). Measured peak is about 4.6.
constexpr float kMaxCurvature = 12.5f;

TEST(NoiseTest, StaysWithinUnitRangeOnDenseGrid) {
    for (int i = -300; i <= 300; ++i) {
        for (int j = -300; j <= 300; ++j) {
            const float x = static_cast<float>(i) * 0.037f;
            const float y = static_cast<float>(j) * 0.043f;
            const float n = PerlinNoise2D(x, y);
            ASSERT_GE(n, 0.0f) << x << "," << y;
            ASSERT_LE(n, 1.0f) << x << "," << y;
        }
    }
}

TEST(NoiseTest, IsExactlyHalfOnLatticePoints) {
    for (int i = -20; i <= 20; ++i) {
        for (int j = -20; j <= 20; ++j) {
            EXPECT_EQ(PerlinNoise2D(static_cast<float>(i), static_cast<float>(j)), 0.5f) << i << "," << j;
        }
    }
    const float far[] = {255.0f, 256.0f, -256.0f, 1e6f, -1e6f, 16777216.0f, -3e38f, 3e38f};
    for (float x : far) {
        EXPECT_EQ(PerlinNoise2D(x, 7.0f), 0.5f) << x;
        EXPECT_EQ(PerlinNoise2D(-3.0f, x), 0.5f) << x;
    }
}

// Small steps give small changes everywhere, including across cell edges
// and across zero where floor and truncation differ.
TEST(NoiseTest, ChangesBoundedByStepSize) {
    const float bound = kMaxSlope * kStep;
    for (int i = -6 * 64; i <= 6 * 64; ++i) {
        for (int j = -6 * 8; j <= 6 * 8; ++j) {
            const float a = static_cast<float>(i) / 64.0f;
            const float b = static_cast<float>(j) / 8.0f + 1.0f / 128.0f;
            const float here = PerlinNoise2D(a, b);
            ASSERT_LE(std::fabs(PerlinNoise2D(a + kStep, b) - here), bound) << a << "," << b;
            ASSERT_LE(std::fabs(PerlinNoise2D(a - kStep, b) - here), bound) << a << "," << b;
            const float swapped = PerlinNoise2D(b, a);
            ASSERT_LE(std::fabs(PerlinNoise2D(b, a + kStep) - swapped), bound) << b << "," << a;
            ASSERT_LE(std::fabs(PerlinNoise2D(b, a - kStep) - swapped), bound) << b << "," << a;
        }
    }
}

// Bounded second differences mean the slope itself has no jumps, so terrain
// has no creases along cell edges.
TEST(NoiseTest, SlopeIsContinuousAcrossCellEdges) {
    const float bound = kMaxCurvature * kStep * kStep;
    for (int i = -6 * 64; i <= 6 * 64; ++i) {
        for (int j = -6 * 8; j <= 6 * 8; ++j) {
            const float a = static_cast<float>(i) / 64.0f;
            const float b = static_cast<float>(j) / 8.0f + 1.0f / 128.0f;
            const float dx = PerlinNoise2D(a + kStep, b) - 2.0f * PerlinNoise2D(a, b) + PerlinNoise2D(a - kStep, b);
            const float dy = PerlinNoise2D(b, a + kStep) - 2.0f * PerlinNoise2D(b, a) + PerlinNoise2D(b, a - kStep);
            ASSERT_LE(std::fabs(dx), bound) << a << "," << b;
            ASSERT_LE(std::fabs(dy), bound) << b << "," << a;
        }
    }
}

TEST(NoiseTest, VariesAcrossTheField) {
    double sum = 0.0;
    double sumSq = 0.0;
    float lo = 1.0f;
    float hi = 0.0f;
    int count = 0;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            const float n = PerlinNoise2D(static_cast<float>(i) * 0.173f - 17.0f, static_cast<float>(j) * 0.191f - 19.0f);
            sum += n;
            sumSq += static_cast<double>(n) * n;
            lo = std::fmin(lo, n);
            hi = std::fmax(hi, n);
            ++count;
        }
    }
    const double mean = sum / count;
    const double variance = sumSq / count - mean * mean;
    EXPECT_GT(variance, 0.008);
    EXPECT_NEAR(mean, 0.5, 0.03);
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
}

// Pinned so a change to the table or the gradients cannot silently reshape
// generated terrain. (0.5, 0.5) works out by hand to 0.25.
TEST(NoiseTest, MatchesPinnedValues) {
    struct Case {
        float x, y, expected;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 0.25f},
        {0.25f, 0.75f, 0.372321129f},
        {1.5f, 2.25f, 0.775878906f},
        {-0.5f, -0.5f, 0.3125f},
        {-3.25f, 12.125f, 0.372976497f},
        {100.125f, -47.875f, 0.377993691f},
        {255.75f, 0.625f, 0.508725896f},
        {7.375f, 3.625f, 0.711964267f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(PerlinNoise2D(c.x, c.y), c.expected, 1e-6f) << c.x << "," << c.y;
    }
}

TEST(NoiseTest, SameInputSameOutputInAnyOrder) {
    std::vector<float> forward;
    for (int i = 0; i < 500; ++i) {
        forward.push_back(PerlinNoise2D(static_cast<float>(i) * 0.731f - 90.0f, static_cast<float>(i) * -0.417f + 33.0f));
    }
    for (int i = 499; i >= 0; --i) {
        EXPECT_EQ(PerlinNoise2D(static_cast<float>(i) * 0.731f - 90.0f, static_cast<float>(i) * -0.417f + 33.0f),
                  forward[static_cast<std::size_t>(i)]);
    }
}

// Far from the origin the lattice must wrap, not overflow: the field repeats
// every 256 cells, here checked up to 2^20 cells away on both signs.
TEST(NoiseTest, LargeAndNegativeCoordinatesWrapCleanly) {
    struct Offset {
        float dx, dy;
    };
    const Offset offsets[] = {
        {256.0f, 0.0f}, {-256.0f, 0.0f}, {0.0f, 512.0f}, {0.0f, -768.0f},
        {1048576.0f, -1048576.0f}, {-1048576.0f, 1048576.0f}, {-65536.0f, -65536.0f},
    };
    const float xs[] = {0.375f, 0.5f, 3.625f, -2.125f};
    const float ys[] = {0.25f, 5.875f, -0.625f};
    for (const auto& o : offsets) {
        for (float x : xs) {
            for (float y : ys) {
                const float shifted = PerlinNoise2D(x + o.dx, y + o.dy);
                EXPECT_EQ(shifted, PerlinNoise2D(x, y)) << x << "+" << o.dx << "," << y << "+" << o.dy;
            }
        }
    }
}

TEST(NoiseTest, NonFiniteInputReadsAsHalf) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const float bad[] = {inf, -inf, nan};
    for (float b : bad) {
        EXPECT_EQ(PerlinNoise2D(b, 0.3f), 0.5f);
        EXPECT_EQ(PerlinNoise2D(0.3f, b), 0.5f);
        EXPECT_EQ(PerlinNoise2D(b, b), 0.5f);
    }
}

}  // namespace
}  // namespace brim
