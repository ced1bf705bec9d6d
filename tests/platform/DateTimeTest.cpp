/*
 * Pins down a calendar date-time that runs from the start of year 1 to the last microsecond of
 * year 9999. The tests cover building from fields, writing and parsing text, arithmetic,
 * differences, weekdays and conversion to time points. Two rules run through them: impossible
 * fields or unreadable text give MinValue, and results outside the range stop at its nearer end.
 * Since MinValue is also a real date, only TryParse's return value tells a failed parse from a
 * genuine 01/01/0001.
 */
#include "engine/platform/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

namespace brim {
namespace {

// The expected calendar parts, largest first, ending in microseconds within the second.
struct Fields {
    int y, mo, d, h, mi, s, us;
};

// Uses non-fatal checks, so one wrong date reports each differing field, with the label saying
// which case it was.
void ExpectFields(const DateTime& t, const Fields& f, const std::string& what) {
    EXPECT_EQ(t.Year(), f.y) << what;
    EXPECT_EQ(t.Month(), f.mo) << what;
    EXPECT_EQ(t.Day(), f.d) << what;
    EXPECT_EQ(t.Hour(), f.h) << what;
    EXPECT_EQ(t.Minute(), f.mi) << what;
    EXPECT_EQ(t.Second(), f.s) << what;
    EXPECT_EQ(t.Microsecond(), f.us) << what;
}

TEST(DateTimeTest, MinValueIsYearOneAndTheDefault) {
    ExpectFields(DateTime::MinValue(), {1, 1, 1, 0, 0, 0, 0}, "MinValue");
    EXPECT_EQ(DateTime(), DateTime::MinValue());
    EXPECT_EQ(DateTime::MinValue().ToString(), "01/01/0001 00:00:00");
    ExpectFields(DateTime::MaxValue(), {9999, 12, 31, 23, 59, 59, 999999}, "MaxValue");
    EXPECT_EQ(DateTime::MaxValue().ToString(), "12/31/9999 23:59:59");
}

TEST(DateTimeTest, ImpossibleFieldsGiveMinValue) {
    struct Case {
        int y, mo, d, h, mi, s;
    };
    // Each row breaks one field and keeps the others valid. 1900 has no February 29 because a
    // century year is a leap year only when divisible by 400. Hour 24 and second 60 are refused
    // rather than carried into the next day or minute.
    const Case cases[] = {
        {2016, 13, 1, 0, 0, 0}, {2016, 0, 1, 0, 0, 0},  {2015, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0},
        {2016, 4, 31, 0, 0, 0}, {2016, 1, 0, 0, 0, 0},  {2016, 1, 1, 24, 0, 0}, {2016, 1, 1, 0, 60, 0},
        {2016, 1, 1, 0, 0, 60}, {2016, 1, 1, -1, 0, 0}, {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), DateTime::MinValue())
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
    }
    // The leap days that do exist.
    ExpectFields(DateTime(2016, 2, 29), {2016, 2, 29, 0, 0, 0, 0}, "2016-02-29");
    ExpectFields(DateTime(2000, 2, 29), {2000, 2, 29, 0, 0, 0, 0}, "2000-02-29");
}

TEST(DateTimeTest, ToStringWritesTwoDigitFieldsIn24HourForm) {
    struct Case {
        DateTime t;
        const char* text;
    };
    // The year is padded to four digits. Year 99 given as a number means the year 99 itself,
    // unlike a two-digit year in parsed text.
    const Case cases[] = {
        {DateTime(2016, 1, 1), "01/01/2016 00:00:00"},
        {DateTime(2026, 12, 22, 21, 5, 9), "12/22/2026 21:05:09"},
        {DateTime(2016, 2, 29, 13, 0, 0), "02/29/2016 13:00:00"},
        {DateTime(99, 7, 4, 1, 2, 3), "07/04/0099 01:02:03"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.t.ToString(), c.text);
}

TEST(DateTimeTest, ParseReadsWhatToStringWrites) {
    // These samples have whole seconds because ToString writes no fraction. MaxValue, with its
    // 999999 microseconds, would not come back equal.
    const DateTime samples[] = {
        DateTime::MinValue(),           DateTime(2016, 1, 1),          DateTime(2016, 2, 29, 23, 59, 59),
        DateTime(1999, 12, 31, 12, 0, 0), DateTime(2026, 7, 8, 0, 0, 1), DateTime(9999, 12, 31, 23, 59, 59),
    };
    for (const auto& t : samples) {
        // Starts from an unrelated date, so a TryParse that returned true without writing its
        // result would be caught.
        DateTime back = DateTime(2000, 6, 6);
        EXPECT_TRUE(DateTime::TryParse(t.ToString(), back)) << t.ToString();
        EXPECT_EQ(back, t) << t.ToString();
    }
}

TEST(DateTimeTest, ParseAcceptsCommonVariants) {
    struct Case {
        const char* text;
        Fields f;
    };
    // Text beginning with a four-digit year is read year first; otherwise the month comes first.
    // Fractions are cut to microseconds, so .1234567 gives 123456. 12 AM is hour 0 and 12 PM is
    // hour 12. Two-digit years split between 29 and 30: 29 means 2029 and 30 means 1930.
    const Case cases[] = {
        {"01/01/2016 00:00:00", {2016, 1, 1, 0, 0, 0, 0}},
        {"1/2/2016 3:04:05", {2016, 1, 2, 3, 4, 5, 0}},
        {"12/31/2016 23:59:59", {2016, 12, 31, 23, 59, 59, 0}},
        {"  12/31/2016   7:08:09  ", {2016, 12, 31, 7, 8, 9, 0}},
        {"12/31/2016", {2016, 12, 31, 0, 0, 0, 0}},
        {"12/31/2016 7:08", {2016, 12, 31, 7, 8, 0, 0}},
        {"2016-03-04 05:06:07", {2016, 3, 4, 5, 6, 7, 0}},
        {"2016-03-04T05:06:07", {2016, 3, 4, 5, 6, 7, 0}},
        {"2016-3-4", {2016, 3, 4, 0, 0, 0, 0}},
        {"2016/03/04 05:06", {2016, 3, 4, 5, 6, 0, 0}},
        {"2016-03-04T05:06:07.5", {2016, 3, 4, 5, 6, 7, 500000}},
        {"2016-03-04 05:06:07.1234567", {2016, 3, 4, 5, 6, 7, 123456}},
        {"3/4/2016 12:00:00 AM", {2016, 3, 4, 0, 0, 0, 0}},
        {"3/4/2016 12:30:00 PM", {2016, 3, 4, 12, 30, 0, 0}},
        {"3/4/2016 1:30:00 pm", {2016, 3, 4, 13, 30, 0, 0}},
        {"3/4/2016 11:59:59PM", {2016, 3, 4, 23, 59, 59, 0}},
        {"3/4/2016 9:15 am", {2016, 3, 4, 9, 15, 0, 0}},
        {"3/4/16", {2016, 3, 4, 0, 0, 0, 0}},
        {"3/4/29", {2029, 3, 4, 0, 0, 0, 0}},
        {"3/4/30", {1930, 3, 4, 0, 0, 0, 0}},
        {"02/29/2016 00:00:00", {2016, 2, 29, 0, 0, 0, 0}},
        {"01/01/0001 00:00:00", {1, 1, 1, 0, 0, 0, 0}},
        {"12/31/9999 23:59:59", {9999, 12, 31, 23, 59, 59, 0}},
    };
    for (const auto& c : cases) {
        DateTime t;
        EXPECT_TRUE(DateTime::TryParse(c.text, t)) << c.text;
        ExpectFields(t, c.f, c.text);
        EXPECT_EQ(DateTime::Parse(c.text), t) << c.text;
    }
}

TEST(DateTimeTest, ParseReadsEverythingElseAsMinValue) {
    // Beyond impossible dates, these fix how strict the format is. An hour needs its minutes, a
    // trailing separator or other leftover text fails the whole parse, and the two date separators
    // must match. Zone suffixes are refused instead of ignored. With AM or PM the hour must be 1
    // to 12, so both 13:00 PM and 0:00 AM fail. A year may not have three digits, nor a month or
    // day more than two.
    const char* cases[] = {
        "",
        "   ",
        "garbage",
        "13/01/2016 00:00:00",  // month 13
        "00/10/2016",
        "02/30/2016 00:00:00",  // Feb 30
        "02/29/2015",           // not a leap year
        "02/29/1900",
        "04/31/2016",
        "01/00/2016",
        "01/01/2016 24:00:00",
        "01/01/2016 23:60:00",
        "01/01/2016 23:59:60",
        "01/01/0000 00:00:00",
        "01/01/10000",
        "01/01/2016 00:00:00 junk",
        "01/01/2016 00:00:00Z",
        "2016-01-01T00:00:00+02:00",
        "01/01/2016 13:00 PM",
        "01/01/2016 0:00 AM",
        "01/01/2016 PM",
        "01/01/2016T",
        "01/01/2016 10",
        "01/01/2016 10:",
        "01/01/2016 10:00:",
        "01/01/2016 10:00:00.",
        "01-01/2016",
        "1/1/123",
        "1/1/2016/",
        "2016-01-01 2016-01-01",
        "20160101",
        "-1/1/2016",
        "1/1",
        "123/1/2016",
        "2016-001-01",
        "2016-01-011",
    };
    for (const char* text : cases) {
        DateTime t = DateTime(2000, 6, 6);
        EXPECT_FALSE(DateTime::TryParse(text, t)) << '"' << text << '"';
        // Parse has no other way to signal failure than MinValue. What TryParse leaves in its
        // output after failing is not checked here.
        EXPECT_EQ(DateTime::Parse(text), DateTime::MinValue()) << '"' << text << '"';
    }
}

TEST(DateTimeTest, ArithmeticCrossesMonthYearAndLeapBoundaries) {
    struct Case {
        DateTime from;
        std::int64_t days, seconds;
        const char* expected;
    };
    // The same February 28 plus one day lands on the 29th in 2016 and 2000 but on March 1 in 2015
    // and 1900. A full year is 366 days from the start of 2016 and 365 from the start of 2015.
    const Case cases[] = {
        {DateTime(2016, 1, 31), 1, 0, "02/01/2016 00:00:00"},
        {DateTime(2016, 2, 28), 1, 0, "02/29/2016 00:00:00"},
        {DateTime(2015, 2, 28), 1, 0, "03/01/2015 00:00:00"},
        {DateTime(1900, 2, 28), 1, 0, "03/01/1900 00:00:00"},
        {DateTime(2000, 2, 28), 1, 0, "02/29/2000 00:00:00"},
        {DateTime(2016, 12, 31), 1, 0, "01/01/2017 00:00:00"},
        {DateTime(2017, 1, 1), -1, 0, "12/31/2016 00:00:00"},
        {DateTime(2016, 3, 1), -1, 0, "02/29/2016 00:00:00"},
        {DateTime(2016, 1, 1), 366, 0, "01/01/2017 00:00:00"},
        {DateTime(2015, 1, 1), 365, 0, "01/01/2016 00:00:00"},
        {DateTime(2016, 12, 31, 23, 59, 59), 0, 1, "01/01/2017 00:00:00"},
        {DateTime(2017, 1, 1), 0, -1, "12/31/2016 23:59:59"},
        {DateTime(2016, 1, 1), 0, 10800, "01/01/2016 03:00:00"},
        {DateTime(2016, 2, 28, 22, 0, 0), 0, 7200, "02/29/2016 00:00:00"},
        {DateTime(1, 1, 1), 0, 86399, "01/01/0001 23:59:59"},
        {DateTime(1, 12, 31), 1, 0, "01/01/0002 00:00:00"},
        {DateTime(9999, 12, 30), 1, 0, "12/31/9999 00:00:00"},
    };
    for (const auto& c : cases) {
        const DateTime got = c.from.AddDays(c.days).AddSeconds(c.seconds);
        EXPECT_EQ(got.ToString(), c.expected) << c.from.ToString() << " + " << c.days << "d " << c.seconds << "s";
        // The difference undoes the addition.
        EXPECT_EQ((got - c.from).Seconds(), c.days * 86400 + c.seconds) << c.from.ToString();
    }
    EXPECT_EQ(DateTime(2016, 1, 1, 10, 0, 0).AddHours(-11).ToString(), "12/31/2015 23:00:00");
    // Years 1 to 9999 hold 9999 * 365 + 2424 leap days = 3652059 days, and the last one lies
    // 3652058 days after the first.
    EXPECT_EQ((DateTime(9999, 12, 31) - DateTime::MinValue()).Days(), 3652058);
}

TEST(DateTimeTest, DifferencesTruncateTowardZero) {
    const DateTime a(2016, 1, 1);
    // 36 hours and half a second is 129600.5 s, or just over 1.5 days. The whole-number getters
    // drop the fraction in both directions, giving 1 and -1 days, where rounding down would give
    // -2.
    const DateTime b = a + TimeSpan(std::chrono::hours(36) + std::chrono::microseconds(500000));
    EXPECT_EQ((b - a).Days(), 1);
    EXPECT_EQ((a - b).Days(), -1);
    EXPECT_EQ((b - a).Seconds(), 129600);
    EXPECT_EQ((a - b).Seconds(), -129600);
    EXPECT_DOUBLE_EQ((b - a).TotalSeconds(), 129600.5);
    EXPECT_DOUBLE_EQ((a - b).TotalDays(), -(129600.5 / 86400.0));
    EXPECT_EQ(b - TimeSpan(std::chrono::microseconds(500000)), a.AddHours(36));
}

TEST(DateTimeTest, ArithmeticStopsAtTheEndsOfTheRange) {
    // Converting this many days or hours to microseconds would overflow 64 bits, so the range
    // limit must take effect without relying on a wrapped product.
    constexpr auto big = std::numeric_limits<std::int64_t>::max();
    constexpr auto small = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddSeconds(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime(2016, 1, 1).AddDays(big), DateTime::MaxValue());
    EXPECT_EQ(DateTime(2016, 1, 1).AddDays(small), DateTime::MinValue());
    EXPECT_EQ(DateTime(2016, 1, 1).AddHours(big), DateTime::MaxValue());
    EXPECT_EQ(DateTime(2016, 1, 1).AddSeconds(small), DateTime::MinValue());
    EXPECT_EQ(DateTime(2016, 1, 1) + TimeSpan(std::chrono::microseconds(big)), DateTime::MaxValue());
    // The smallest 64-bit value has no positive counterpart, so subtraction cannot simply negate
    // the span and add it. Taking away a hugely negative span must end at MaxValue.
    EXPECT_EQ(DateTime(2016, 1, 1) - TimeSpan(std::chrono::microseconds(small)), DateTime::MaxValue());
    EXPECT_EQ(DateTime(2016, 1, 1) - TimeSpan(std::chrono::microseconds(big)), DateTime::MinValue());
}

TEST(DateTimeTest, DayOfWeekOfKnownDates) {
    struct Case {
        DateTime t;
        DayOfWeek expected;
    };
    // Today's calendar rules are extended back to year 1, with no gap for the 1582 changeover. The
    // row at 23:59:59 shows that the time of day does not shift the weekday.
    const Case cases[] = {
        {DateTime(1, 1, 1), DayOfWeek::Monday},
        {DateTime(1582, 10, 15), DayOfWeek::Friday},
        {DateTime(1900, 1, 1), DayOfWeek::Monday},
        {DateTime(1970, 1, 1), DayOfWeek::Thursday},
        {DateTime(2000, 1, 1), DayOfWeek::Saturday},
        {DateTime(2000, 2, 29), DayOfWeek::Tuesday},
        {DateTime(2016, 1, 1, 23, 59, 59), DayOfWeek::Friday},
        {DateTime(2016, 2, 29), DayOfWeek::Monday},
        {DateTime(2026, 12, 20), DayOfWeek::Sunday},
        {DateTime(2026, 12, 21), DayOfWeek::Monday},
        {DateTime(2026, 12, 26), DayOfWeek::Saturday},
        {DateTime(9999, 12, 31), DayOfWeek::Friday},
    };
    for (const auto& c : cases) EXPECT_EQ(c.t.DayOfWeek(), c.expected) << c.t.ToString();
    // Fixes the numbering, Sunday 0 to Saturday 6, for code that converts the enum to an integer.
    EXPECT_EQ(static_cast<int>(DayOfWeek::Sunday), 0);
    EXPECT_EQ(static_cast<int>(DayOfWeek::Saturday), 6);
}

TEST(DateTimeTest, DateDropsTheTimeOfDayAndComparisonFollowsTime) {
    // The last microsecond of a leap day: Date must cut the time off, since rounding would reach
    // March 1.
    const DateTime t = DateTime(2016, 2, 29, 23, 59, 59) + TimeSpan(std::chrono::microseconds(999999));
    EXPECT_EQ(t.Date(), DateTime(2016, 2, 29));
    EXPECT_EQ(DateTime(2016, 2, 29).Date(), DateTime(2016, 2, 29));
    EXPECT_EQ(DateTime::MaxValue().Date(), DateTime(9999, 12, 31));
    EXPECT_LT(DateTime(2016, 2, 29), t);
    EXPECT_LT(t, DateTime(2016, 3, 1));
    EXPECT_GT(DateTime(2017, 1, 1), DateTime(2016, 12, 31, 23, 59, 59));
    EXPECT_NE(t, t.Date());
}

TEST(DateTimeTest, TimePointsOutsideTheRangeAreClamped) {
    using namespace std::chrono;
    // Years -5 and 12000 are valid for the chrono calendar but lie outside 1 to 9999, one on each
    // side.
    const auto before = local_days{year{-5} / 1 / 1};
    const auto after = local_days{year{12000} / 1 / 1};
    EXPECT_EQ(DateTime::FromTimePoint(DateTime::TimePoint{before}), DateTime::MinValue());
    EXPECT_EQ(DateTime::FromTimePoint(DateTime::TimePoint{after}), DateTime::MaxValue());
    const DateTime t(2016, 5, 6, 7, 8, 9);
    // An in-range value must survive the round trip unchanged, so the clamping touches only what
    // lies outside.
    EXPECT_EQ(DateTime::FromTimePoint(t.ToTimePoint()), t);
}

}  // namespace
}  // namespace brim
