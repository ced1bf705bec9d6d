/*
 * Checks three static text helpers: seconds to minutes and seconds, whole seconds to hours,
 * minutes and seconds, and the swap of one character for a string. Most cases sit in tables of
 * input and expected text that a loop walks, with the input added to the failure message so that
 * the bad row can be found. Two sweeps, over whole seconds and over character positions, cover
 * what hand-picked rows leave open. The tests share no fixture.
 */
#include "game/match/FormatConvetor.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace brim {
namespace {

struct MmSsCase {
    float t;
    const char* expected;
};

// The order of the two steps shows near a full minute: 59.996 rounds to 60.00 and reads 1:00,
// while 59.994 rounds to 59.99 and is cut to 0:59. Minutes do not carry into hours, so 6000
// seconds reads 100:00.
TEST(FormatConvetorTest, MmSsRoundsToHundredthsThenCutsToSeconds) {
    const MmSsCase cases[] = {
        {0.0f, "0:00"},
        {0.004f, "0:00"},
        {0.995f, "0:01"},    // rounds up to 1.00
        {9.999f, "0:10"},
        {59.99f, "0:59"},
        {59.994f, "0:59"},
        {59.996f, "1:00"},
        {60.0f, "1:00"},
        {65.4f, "1:05"},
        {119.5f, "1:59"},
        {599.999f, "10:00"},
        {3599.99f, "59:59"},
        {3600.0f, "60:00"},
        {4500.0f, "75:00"},
        {6000.0f, "100:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatConvetor::TimeFormatTo_mm_ss(c.t), c.expected) << "t=" << c.t;
    }
}

// NaN and negative values read as zero. The upper bound is 2147483647 = 35791394 * 60 + 7, hence
// 35791394:07; converting a larger float to int without a clamp would be undefined behaviour.
TEST(FormatConvetorTest, MmSsOddInputsAreSafe) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const MmSsCase cases[] = {
        {-0.0f, "0:00"},
        {-0.004f, "0:00"},
        {-5.0f, "0:00"},
        {-65.4f, "0:00"},
        {-inf, "0:00"},
        {std::numeric_limits<float>::quiet_NaN(), "0:00"},
        {-std::numeric_limits<float>::quiet_NaN(), "0:00"},
        {std::numeric_limits<float>::denorm_min(), "0:00"},
        // Clamped to INT_MAX seconds.
        {inf, "35791394:07"},
        {std::numeric_limits<float>::max(), "35791394:07"},
        {1e30f, "35791394:07"},
        {2147483648.0f, "35791394:07"},
        // Largest float below INT_MAX is kept as is.
        {2147483520.0f, "35791392:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatConvetor::TimeFormatTo_mm_ss(c.t), c.expected) << "t=" << c.t;
    }
}

TEST(FormatConvetorTest, MmSsAgreesWithIntegerSecondsOverAnHour) {
    // Every whole second must land on its own minute and second.
    for (int s = 0; s <= 3700; ++s) {
        const std::string expected = std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") +
                                     std::to_string(s % 60);
        EXPECT_EQ(FormatConvetor::TimeFormatTo_mm_ss(static_cast<float>(s)), expected);
        // The half second has to be dropped, not rounded up: 59.5 still reads 0:59.
        EXPECT_EQ(FormatConvetor::TimeFormatTo_mm_ss(static_cast<float>(s) + 0.5f), expected);
    }
}

struct HhMmSsCase {
    int seconds;
    const char* expected;
};

// Hours are neither padded nor wrapped at a day: 90061 = 25 * 3600 + 60 + 1 gives 25:01:01.
TEST(FormatConvetorTest, HhMmSs) {
    const HhMmSsCase cases[] = {
        {0, "0:00:00"},
        {1, "0:00:01"},
        {59, "0:00:59"},
        {60, "0:01:00"},
        {61, "0:01:01"},
        {599, "0:09:59"},
        {600, "0:10:00"},
        {3599, "0:59:59"},
        {3600, "1:00:00"},
        {3661, "1:01:01"},
        {10800, "3:00:00"},
        {86399, "23:59:59"},
        {90061, "25:01:01"},
        {360000, "100:00:00"},
        {INT_MAX, "596523:14:07"},
        // Negative reads as zero.
        {-1, "0:00:00"},
        {-3600, "0:00:00"},
        {INT_MIN, "0:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatConvetor::TimeFormatTo_hh_mm_ss(c.seconds), c.expected) << "s=" << c.seconds;
    }
}

struct ReplaceCase {
    const char* res;
    int index;
    const char* str;
    const char* expected;
};

// The index counts from zero and the new text may have another length than the one character it
// replaces: an empty string deletes it, "XYZ" makes the result two longer.
TEST(FormatConvetorTest, ReplaceIndex) {
    const ReplaceCase cases[] = {
        {"abc", 0, "X", "Xbc"},
        {"abc", 1, "X", "aXc"},
        {"abc", 2, "X", "abX"},
        {"abc", 1, "XYZ", "aXYZc"},
        {"abc", 1, "", "ac"},
        {"a", 0, "", ""},
        {"a", 0, "bc", "bc"},
        // Out of range leaves the text alone.
        {"abc", 3, "X", "abc"},
        {"abc", 4, "X", "abc"},
        {"abc", -1, "X", "abc"},
        {"abc", INT_MAX, "X", "abc"},
        {"abc", INT_MIN, "X", "abc"},
        {"", 0, "X", ""},
        {"", -1, "X", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatConvetor::ReplaceIndex(c.res, c.index, c.str), c.expected)
            << "res=\"" << c.res << "\" index=" << c.index << " str=\"" << c.str << "\"";
    }
}

TEST(FormatConvetorTest, ReplaceIndexEveryPositionOfFortyCharacters) {
    const std::string res = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
    ASSERT_EQ(res.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        const std::string out = FormatConvetor::ReplaceIndex(res, i, "#");
        // This has to stop the test on failure, because the loop below indexes out up to 39.
        ASSERT_EQ(out.size(), 40u) << "index=" << i;
        for (int j = 0; j < 40; ++j) {
            EXPECT_EQ(out[j], j == i ? '#' : res[j]) << "index=" << i << " pos=" << j;
        }
    }
    EXPECT_EQ(FormatConvetor::ReplaceIndex(res, 39, "#"), "0123456789abcdefghijklmnopqrstuvwxyzABC#");
}

TEST(FormatConvetorTest, ReplaceIndexKeepsEmbeddedNulls) {
    // The explicit lengths are needed: built from the bare literal, the string would end at the
    // first null and hold just "a".
    const std::string res("a\0c", 3);
    EXPECT_EQ(FormatConvetor::ReplaceIndex(res, 2, std::string("\0z", 2)), std::string("a\0\0z", 4));
}

}  // namespace
}  // namespace brim
