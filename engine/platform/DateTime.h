#pragma once
#include <chrono>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace brim {

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// The signed distance between two date-times, to the microsecond.
class TimeSpan {
public:
    using Duration = std::chrono::microseconds;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(Duration d) : d_(d) {}

    static constexpr TimeSpan FromSeconds(std::int64_t s) { return TimeSpan(std::chrono::seconds(s)); }

    constexpr Duration ToDuration() const { return d_; }
    double TotalSeconds() const { return static_cast<double>(d_.count()) / 1e6; }
    double TotalDays() const { return static_cast<double>(d_.count()) / 86400e6; }
    // Whole units, truncated toward zero (so -1.5 days is -1).
    std::int64_t Days() const { return d_.count() / 86'400'000'000LL; }
    std::int64_t Seconds() const { return d_.count() / 1'000'000LL; }

    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

private:
    Duration d_{0};
};

// A civil date and time with no zone attached: whatever clock produced it
// (Now() is the device's local time, UtcNow() is UTC) is the caller's business.
// Proleptic Gregorian, 0001-01-01 00:00:00 to 9999-12-31 23:59:59.999999;
// arithmetic that would leave that range stops at its ends.
class DateTime {
public:
    using Duration = std::chrono::microseconds;
    using TimePoint = std::chrono::local_time<Duration>;

    // MinValue, as the game's "no date".
    constexpr DateTime() = default;
    // Fields that name no real moment (month 13, Feb 30, hour 24…) give MinValue.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // Clamped into range.
    static DateTime FromTimePoint(TimePoint tp);

    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue();
    static DateTime Now();
    static DateTime UtcNow();

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Microsecond() const;
    brim::DayOfWeek DayOfWeek() const;
    // The same day at 00:00:00.
    DateTime Date() const;
    TimePoint ToTimePoint() const { return tp_; }

    DateTime AddDays(std::int64_t days) const;
    DateTime AddHours(std::int64_t hours) const;
    DateTime AddSeconds(std::int64_t seconds) const;
    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    friend TimeSpan operator-(const DateTime& a, const DateTime& b) { return TimeSpan(a.tp_ - b.tp_); }

    friend auto operator<=>(const DateTime&, const DateTime&) = default;

    // "MM/dd/yyyy HH:mm:ss", 24-hour; the fraction of a second is not written.
    std::string ToString() const;

    // Reads what ToString writes and the usual variants: one-digit fields,
    // "yyyy-MM-dd", "yyyy/MM/dd", a 'T' before the time, "H:mm" without seconds,
    // a fraction of a second, AM/PM, a two-digit year (00-29 is 20xx, else 19xx),
    // a date alone (midnight). Anything else — empty, garbage, time zones,
    // impossible fields — reads as MinValue.
    static DateTime Parse(std::string_view text);
    // As Parse, but says whether the text was a date-time.
    static bool TryParse(std::string_view text, DateTime& out);

private:
    static constexpr TimePoint kMin{std::chrono::local_days{std::chrono::year{1} / 1 / 1}};

    constexpr explicit DateTime(TimePoint tp) : tp_(tp) {}
    DateTime Shifted(Duration::rep micros) const;

    TimePoint tp_ = kMin;
};

}  // namespace brim
