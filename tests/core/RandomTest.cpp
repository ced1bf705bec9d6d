/*
 * Pins down the contract of the shared Random generator: which bounds it may return, how evenly it
 * draws, and that a seed fixes the sequence. The state is shared by all callers, so each test
 * seeds it first and sees the same draws on every run. The range tests sample in bulk and check
 * limits and spread, while the replay test compares whole sequences gathered by Draws().
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "engine/core/Random.h"

namespace brim {
namespace {

TEST(RandomTest, IntRangeExcludesTheSecondBound) {
    struct Case {
        int a, b;
        int lo, hi;  // every value in [lo, hi] must appear, nothing outside
    } cases[] = {
        {0, 10, 0, 9}, {-5, 5, -5, 4}, {3, 4, 3, 3}, {7, 7, 7, 7}, {10, 0, 1, 10}, {-2, -6, -5, -2},
    };
    Random::Seed(1234);
    for (const auto& c : cases) {
        std::map<int, int> seen;
        for (int i = 0; i < 4000; ++i) {
            int n = Random::Range(c.a, c.b);
            ASSERT_GE(n, c.lo) << c.a << ".." << c.b;
            ASSERT_LE(n, c.hi) << c.a << ".." << c.b;
            ++seen[n];
        }
        // The asserts above keep each draw inside [lo, hi], so a matching number of distinct
        // values means none was missed: for -5..5 that is 4 - (-5) + 1 = 10.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.hi - c.lo + 1)) << c.a << ".." << c.b;
        // Loosely even: a biased or stuck draw shows up long before this fails by chance.
        const double expected = 4000.0 / static_cast<double>(seen.size());
        // With ten values the expected count is 400, so each may lie between 300 and 500.
        for (auto [value, count] : seen) EXPECT_NEAR(count, expected, expected * 0.25) << value;
    }
}

TEST(RandomTest, IntRangeCoversTheFullIntSpan) {
    Random::Seed(99);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The distance between these bounds does not fit in an int, so computing it with plain int
        // subtraction would overflow.
        int n = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(n, INT_MAX);
        negative |= n < 0;
        positive |= n > 0;
        int m = Random::Range(INT_MAX, INT_MIN);
        ASSERT_GT(m, INT_MIN);
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

TEST(RandomTest, FloatRangeStaysWithinBothBoundsInEitherOrder) {
    Random::Seed(5);
    struct Case {
        float a, b;
    } cases[] = {{0.0f, 1.0f}, {-3.5f, 2.0f}, {10.0f, -10.0f}, {2.5f, 2.5f}, {1e-6f, 2e-6f}};
    for (const auto& c : cases) {
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        // Each extreme starts at the opposite end, so the first draw replaces both.
        float minSeen = hi, maxSeen = lo;
        for (int i = 0; i < 5000; ++i) {
            float r = Random::Range(c.a, c.b);
            ASSERT_GE(r, lo);
            ASSERT_LE(r, hi);
            minSeen = std::min(minSeen, r);
            maxSeen = std::max(maxSeen, r);
        }
        // Spread over the whole interval, not bunched at one end.
        EXPECT_LE(minSeen, lo + (hi - lo) * 0.01f);
        // For 10 and -10 a draw of at least 9.8 must turn up; for equal bounds both limits
        // collapse to 2.5.
        EXPECT_GE(maxSeen, hi - (hi - lo) * 0.01f);
    }
    for (int i = 0; i < 1000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

std::vector<double> Draws() {
    std::vector<double> out;
    for (int i = 0; i < 40; ++i) {
        // Each draw advances the same state, so mixing the kinds in a fixed order checks that they
        // replay together, not just one by one.
        out.push_back(Random::Range(0, 1000));
        out.push_back(Random::Range(-1.0f, 1.0f));
        out.push_back(Random::value());
        out.push_back(Random::NextUInt());
    }
    return out;
}

TEST(RandomTest, SameSeedReplaysTheSameSequence) {
    Random::Seed(2024);
    auto first = Draws();
    Random::Seed(2024);
    auto second = Draws();
    EXPECT_EQ(first, second);
    Random::Seed(2025);
    EXPECT_NE(Draws(), first);
    // The high half of a 64-bit seed matters too.
    Random::Seed(2024ull | (1ull << 40));
    EXPECT_NE(Draws(), first);
}

}  // namespace
}  // namespace brim
