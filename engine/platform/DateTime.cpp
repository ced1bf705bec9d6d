/*
 * Keeps a civil date and time as one microsecond count and does its parsing, arithmetic and
 * printing on that count. The field constructor and the text parser both build their value through
 * Compose, which refuses impossible fields, and every shift goes through Shifted, which stops at
 * the ends of years 1 to 9999. Readers such as Year and ToString split the count into calendar and
 * clock parts again on each call, so no derived field is stored that could get out of step.
 */
#include "engine/platform/DateTime.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

namespace brim {

namespace {

using namespace std::chrono;

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

constexpr DateTime::TimePoint kMaxPoint =
    DateTime::TimePoint{local_days{year{9999} / 12 / 31}} + days{1} - microseconds{1};
constexpr DateTime::TimePoint kMinPoint{local_days{year{1} / 1 / 1}};
// Any shift longer than the whole range lands on an end; clamping to it first
// keeps the sum from overflowing.
constexpr std::int64_t kSpanMicros = (kMaxPoint - kMinPoint).count();
// Rounded up to whole days: the span is one microsecond short of 3652059 days, so the division
// gives 3652058 and the 1 makes up the rest.
constexpr std::int64_t kSpanDays = kSpanMicros / kMicrosPerDay + 1;

DateTime::TimePoint Clamp(DateTime::TimePoint tp) { return std::clamp(tp, kMinPoint, kMaxPoint); }

// Gives no value for fields that name no real moment. Second 60 is refused too; us is not checked,
// so callers must pass 0 to 999999.
std::optional<DateTime::TimePoint> Compose(int y, int mo, int d, int h, int mi, int s, int us) {
    if (y < 1 || y > 9999 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    // Checked as int before the casts, since a chrono month or day cannot hold every int and a
    // wild number might come out looking valid.
    if (mo < 1 || mo > 12 || d < 1 || d > 31) return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!ymd.ok()) return std::nullopt;
    return DateTime::TimePoint{local_days{ymd}} + hours{h} + minutes{mi} + seconds{s} + microseconds{us};
}

// A small cursor over the text for the parser.
class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    bool AtEnd() const { return i_ >= s_.size(); }
    char Peek() const { return AtEnd() ? '\0' : s_[i_]; }
    // Peek gives '\0' at the end, so eating a real character fails there without a separate test.
    bool Eat(char c) {
        if (Peek() != c) return false;
        ++i_;
        return true;
    }
    std::size_t SkipSpaces() {
        std::size_t n = 0;
        while (!AtEnd() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_, ++n;
        return n;
    }
    // Up to maxDigits digits; the count read goes to `digits` (0 means none).
    int Number(int maxDigits, int& digits) {
        int v = 0;
        digits = 0;
        // The digit cap, 6 at most in the parser, keeps v from overflowing; further digits stay
        // unread for the caller.
        while (digits < maxDigits && !AtEnd() && s_[i_] >= '0' && s_[i_] <= '9') {
            v = v * 10 + (s_[i_] - '0');
            ++i_;
            ++digits;
        }
        return v;
    }
    // Case-insensitive "AM"/"PM"; 0 none, 1 AM, 2 PM.
    int Meridiem() {
        if (i_ + 2 > s_.size()) return 0;
        const char a = static_cast<char>(s_[i_] | 0x20);
        const char m = static_cast<char>(s_[i_ + 1] | 0x20);
        if (m != 'm' || (a != 'a' && a != 'p')) return 0;
        i_ += 2;
        return a == 'a' ? 1 : 2;
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
};

std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<DateTime::TimePoint> ParsePoint(std::string_view text) {
    Reader r(Trim(text));

    // Date: either year first (4 digits) or month/day/year.
    int n1 = 0, n2 = 0, n3 = 0;
    const int a = r.Number(4, n1);
    const char sep = r.Peek();
    if (n1 == 0 || (sep != '/' && sep != '-' && sep != '.')) return std::nullopt;
    r.Eat(sep);
    const int b = r.Number(2, n2);
    // The second separator must repeat the first, so 2024-03/05 is refused.
    if (n2 == 0 || !r.Eat(sep)) return std::nullopt;
    const int c = r.Number(4, n3);
    if (n3 == 0) return std::nullopt;

    int y = 0, mo = 0, d = 0;
    // The digit count, not the value, picks the order: 2024-3-5 is year first, 3/5/24 is month
    // first, and 0024-3-5 is the year 24.
    if (n1 == 4) {
        if (n3 > 2) return std::nullopt;
        y = a, mo = b, d = c;
    } else if (n1 <= 2 && (n3 == 4 || n3 == 2)) {
        mo = a, d = b;
        y = n3 == 4 ? c : (c < 30 ? 2000 + c : 1900 + c);
    } else {
        return std::nullopt;
    }

    int h = 0, mi = 0, s = 0, us = 0;
    const std::size_t gap = r.SkipSpaces();
    if (!r.AtEnd()) {
        // A 'T' counts only directly after the date; after spaces the hour must come next.
        if (gap == 0 && !r.Eat('T')) return std::nullopt;
        int nh = 0, nm = 0, ns = 0;
        h = r.Number(2, nh);
        if (nh == 0 || !r.Eat(':')) return std::nullopt;
        mi = r.Number(2, nm);
        if (nm == 0) return std::nullopt;
        if (r.Eat(':')) {
            s = r.Number(2, ns);
            if (ns == 0) return std::nullopt;
            if (r.Eat('.')) {
                int nf = 0;
                const int f = r.Number(6, nf);
                if (nf == 0) return std::nullopt;
                us = f;
                // ".25" reads as 25 with two digits, so four more tens make it 250000
                // microseconds.
                for (int k = nf; k < 6; ++k) us *= 10;
                // Digits past the microsecond are dropped, not rounded.
                int extra = 0;
                // At most three more digits are skipped, so nine are accepted and a tenth fails
                // the final AtEnd test.
                r.Number(3, extra);
            }
        }
        r.SkipSpaces();
        if (const int ampm = r.Meridiem()) {
            if (h < 1 || h > 12) return std::nullopt;
            // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
            h = (h % 12) + (ampm == 2 ? 12 : 0);
        }
        if (!r.AtEnd()) return std::nullopt;
    }
    return Compose(y, mo, d, h, mi, s, us);
}

struct Civil {
    year_month_day ymd;
    hh_mm_ss<microseconds> tod;
};

// floor rounds toward the past where a cast would truncate, so the time of day is never negative
// before 1970: one microsecond before the epoch is 1969-12-31 at 23:59:59.999999.
Civil Split(DateTime::TimePoint tp) {
    const auto day = floor<days>(tp);
    return {year_month_day{day}, hh_mm_ss<microseconds>{tp - day}};
}

}  // namespace

// When Compose refuses the fields, tp_ keeps its default, the minimum.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
    if (const auto tp = Compose(year, month, day, hour, minute, second, 0)) tp_ = *tp;
}

DateTime DateTime::FromTimePoint(TimePoint tp) { return DateTime(Clamp(tp)); }

DateTime DateTime::MaxValue() { return DateTime(kMaxPoint); }

DateTime DateTime::UtcNow() {
    const auto now = floor<microseconds>(system_clock::now());
    // The UTC count is rewrapped unchanged as a zoneless point.
    return FromTimePoint(TimePoint{now.time_since_epoch()});
}

DateTime DateTime::Now() {
    const auto now = floor<microseconds>(system_clock::now());
    // The zone database of this standard library is not complete everywhere;
    // the C library's offset for this instant is.
    const std::time_t t = system_clock::to_time_t(time_point_cast<system_clock::duration>(now));
    std::tm local{};
    long offset = 0;
    // tm_gmtoff is seconds east of UTC, so UTC+2 adds 7200. If the call fails the offset stays 0
    // and the result is UTC.
    if (localtime_r(&t, &local) != nullptr) offset = local.tm_gmtoff;
    return FromTimePoint(TimePoint{now.time_since_epoch()} + seconds{offset});
}

int DateTime::Year() const { return static_cast<int>(Split(tp_).ymd.year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(Split(tp_).ymd.month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(Split(tp_).ymd.day())); }
int DateTime::Hour() const { return static_cast<int>(Split(tp_).tod.hours().count()); }
int DateTime::Minute() const { return static_cast<int>(Split(tp_).tod.minutes().count()); }
int DateTime::Second() const { return static_cast<int>(Split(tp_).tod.seconds().count()); }
int DateTime::Microsecond() const { return static_cast<int>(Split(tp_).tod.subseconds().count()); }

// c_encoding counts from Sunday as 0, so the cast holds only while the DayOfWeek enumerators keep
// their order.
brim::DayOfWeek DateTime::DayOfWeek() const {
    return static_cast<brim::DayOfWeek>(weekday{floor<days>(tp_)}.c_encoding());
}

// Needs no clamp: the minimum is itself a midnight, so rounding down cannot pass it.
DateTime DateTime::Date() const { return DateTime(TimePoint{floor<days>(tp_)}); }

DateTime DateTime::Shifted(Duration::rep micros) const {
    micros = std::clamp(micros, -kSpanMicros, kSpanMicros);
    return DateTime(Clamp(tp_ + Duration{micros}));
}

// The count is clamped before multiplying, because a huge n times the microseconds in a day would
// overflow; Shifted then trims the result to the range. The hour and second versions do the same
// in their own units.
DateTime DateTime::AddDays(std::int64_t n) const {
    return Shifted(std::clamp(n, -kSpanDays, kSpanDays) * kMicrosPerDay);
}

DateTime DateTime::AddHours(std::int64_t n) const {
    return Shifted(std::clamp(n, -kSpanDays * 24, kSpanDays * 24) * 3600 * kMicrosPerSecond);
}

DateTime DateTime::AddSeconds(std::int64_t n) const {
    return Shifted(std::clamp(n, -kSpanDays * 86400, kSpanDays * 86400) * kMicrosPerSecond);
}

DateTime DateTime::operator+(TimeSpan span) const { return Shifted(span.ToDuration().count()); }

DateTime DateTime::operator-(TimeSpan span) const {
    // Negating INT64_MIN would overflow; clamp first.
    const auto c = std::max(span.ToDuration().count(), -kSpanMicros);
    // Only the low side needs clamping before the minus, as any positive count can be negated;
    // Shifted limits the rest.
    return Shifted(-c);
}

std::string DateTime::ToString() const {
    const Civil c = Split(tp_);
    // The text takes 19 characters plus the terminator, as the year never has more than four
    // digits.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(c.ymd.month()),
                  static_cast<unsigned>(c.ymd.day()), static_cast<int>(c.ymd.year()),
                  static_cast<int>(c.tod.hours().count()), static_cast<int>(c.tod.minutes().count()),
                  static_cast<int>(c.tod.seconds().count()));
    return buf;
}

// out is written only on success, so the caller's earlier value survives bad text.
bool DateTime::TryParse(std::string_view text, DateTime& out) {
    const auto tp = ParsePoint(text);
    if (!tp) return false;
    out = DateTime(*tp);
    return true;
}

DateTime DateTime::Parse(std::string_view text) {
    DateTime out;
    return TryParse(text, out) ? out : MinValue();
}

}  // namespace brim
