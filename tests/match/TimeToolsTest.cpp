/*
 * Tests the date helpers with tables of cases: stepping back to a weekday, the difference of two
 * dates as an int, text parsing and the replaceable time source. Parsing and difference work
 * together for the stored gift date, since unreadable text turns into the earliest date and the
 * difference from there is held at INT_MAX. The time source is shared by the whole process, so the
 * test that swaps it must put the system clock back.
 */
#include "game/match/TimeTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>

#include "engine/platform/NetworkTime.h"

namespace brim {
namespace {

TEST(TimeToolsTest, GetLastDayFindsTheLatestMatchingDayAtMidnight) {
    struct Case {
        DateTime from;
        DayOfWeek day;
        DateTime expected;
    };
    // The search goes back zero to six days and drops the time of day. From Tuesday the 22nd,
    // Tuesday gives the 22nd itself and Wednesday gives the 16th. A step that would pass the first
    // day stops there, as with Sunday asked from that Monday.
    const Case cases[] = {
        // A Monday is its own last Monday, whatever the time of day.
        {DateTime(2026, 12, 21), DayOfWeek::Monday, DateTime(2026, 12, 21)},
        {DateTime(2026, 12, 21, 23, 59, 59), DayOfWeek::Monday, DateTime(2026, 12, 21)},
        // A Sunday goes back six days.
        {DateTime(2026, 12, 27, 8, 0, 0), DayOfWeek::Monday, DateTime(2026, 12, 21)},
        {DateTime(2026, 12, 20), DayOfWeek::Monday, DateTime(2026, 12, 14)},
        {DateTime(2026, 12, 22, 0, 0, 1), DayOfWeek::Monday, DateTime(2026, 12, 21)},
        // Across a year and a leap day.
        {DateTime(2017, 1, 1), DayOfWeek::Monday, DateTime(2016, 12, 26)},
        {DateTime(2016, 3, 1), DayOfWeek::Monday, DateTime(2016, 2, 29)},
        {DateTime(2016, 3, 5), DayOfWeek::Sunday, DateTime(2016, 2, 28)},
        // Other target days.
        {DateTime(2026, 12, 22), DayOfWeek::Saturday, DateTime(2026, 12, 19)},
        {DateTime(2026, 12, 22), DayOfWeek::Tuesday, DateTime(2026, 12, 22)},
        {DateTime(2026, 12, 22), DayOfWeek::Wednesday, DateTime(2026, 12, 16)},
        // The first day is a Monday; nothing lies before it.
        {DateTime::MinValue(), DayOfWeek::Monday, DateTime::MinValue()},
        {DateTime(1, 1, 3, 12, 0, 0), DayOfWeek::Monday, DateTime::MinValue()},
        {DateTime::MinValue(), DayOfWeek::Sunday, DateTime::MinValue()},
        {DateTime::MaxValue(), DayOfWeek::Monday, DateTime(9999, 12, 27)},
    };
    for (const auto& c : cases) {
        const DateTime got = TimeTools::GetLastDay(c.from, c.day);
        EXPECT_EQ(got, c.expected) << c.from.ToString() << " day " << static_cast<int>(c.day) << " -> "
                                   << got.ToString();
    }
}

TEST(TimeToolsTest, PassedSecondsAreSignedTruncatedAndHeldAtTheIntLimits) {
    using std::chrono::microseconds;
    const DateTime last(2026, 12, 22, 10, 0, 0);
    struct Case {
        DateTime target;
        int expected;
    };
    // The sign is positive when the target lies after last. Fractions are cut toward zero, so
    // -1.999999 s gives -1 where rounding down would give -2. The limit cases widen to long long
    // first, because INT_MAX + 1 would overflow in the test itself.
    const Case cases[] = {
        {last, 0},
        {last.AddSeconds(10800), 10800},
        {last.AddSeconds(3600), 3600},
        {last.AddSeconds(-3600), -3600},
        {last.AddDays(1), 86400},
        {last + TimeSpan(microseconds(1'999'999)), 1},
        {last - TimeSpan(microseconds(1'999'999)), -1},
        {last + TimeSpan(microseconds(999'999)), 0},
        {last.AddSeconds(INT_MAX), INT_MAX},
        {last.AddSeconds(static_cast<long long>(INT_MAX) + 1), INT_MAX},
        {last.AddSeconds(static_cast<long long>(INT_MIN) - 1), INT_MIN},
        {DateTime::MaxValue(), INT_MAX},
        {DateTime::MinValue(), INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeTools::GetTheLastDateTimeToTargetDateTimePassedSecond(c.target, last), c.expected)
            << c.target.ToString();
    }
    // An unreadable stored gift date reads as the earliest one: a gift is due at once.
    const DateTime stored = TimeTools::StringToDateTime("not a date");
    EXPECT_EQ(stored, DateTime::MinValue());
    // Year 1 to 2026 is about 64 billion seconds, far beyond an int, so the result is the limit
    // and not a wrapped number.
    EXPECT_EQ(TimeTools::GetTheLastDateTimeToTargetDateTimePassedSecond(last, stored), INT_MAX);
}

TEST(TimeToolsTest, StringToDateTimeUsesTheLenientParser) {
    EXPECT_EQ(TimeTools::StringToDateTime("01/01/2016 00:00:00"), DateTime(2016, 1, 1));
    EXPECT_EQ(TimeTools::StringToDateTime("2016-02-29T13:14:15"), DateTime(2016, 2, 29, 13, 14, 15));
    // A well-formed date that does not exist gives the same result as unreadable text; callers
    // cannot tell the two apart.
    EXPECT_EQ(TimeTools::StringToDateTime("02/30/2016"), DateTime::MinValue());
    EXPECT_EQ(TimeTools::StringToDateTime(""), DateTime::MinValue());
}

class FixedTime final : public NetworkTime {
public:
    explicit FixedTime(DateTime t) : t_(t) {}
    DateTime FetchUtcNow() override { return t_; }

private:
    DateTime t_;
};

TEST(TimeToolsTest, GetNistTimeAsksTheInstalledSource) {
    FixedTime fixed(DateTime(1234, 5, 6, 7, 8, 9));
    // The source is installed by pointer and this object is local, so it must be uninstalled
    // before the test returns.
    TimeTools::SetTimeSource(&fixed);
    EXPECT_EQ(TimeTools::GetNistTime(), DateTime(1234, 5, 6, 7, 8, 9));
    // Back on the system clock, which is not in the thirteenth century.
    TimeTools::SetTimeSource(nullptr);
    EXPECT_GT(TimeTools::GetNistTime(), DateTime(1234, 5, 6, 7, 8, 9));
}

}  // namespace
}  // namespace brim
