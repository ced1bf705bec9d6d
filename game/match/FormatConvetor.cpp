#include "game/match/FormatConvetor.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace brim {

namespace {

std::string TwoDigits(long long v) {
    std::string out(2, '0');
    out[0] = static_cast<char>('0' + v / 10);
    out[1] = static_cast<char>('0' + v % 10);
    return out;
}

}  // namespace

std::string FormatConvetor::TimeFormatTo_mm_ss(float t) {
    // !(t > 0) also catches NaN; a negative clock has no meaning on the HUD.
    if (!(t > 0.0f)) return "0:00";
    double d = static_cast<double>(t);
    if (d > static_cast<double>(INT_MAX)) d = static_cast<double>(INT_MAX);

    // Go through "%.2f" on purpose so the clock agrees with times shown with
    // two decimals: 59.996 is "60.00" there, so it must be 1:00 here too.
    char buf[32];
    const int len = std::snprintf(buf, sizeof buf, "%.2f", d);
    if (len <= 3 || len >= static_cast<int>(sizeof buf)) return "0:00";
    long long s = 0;
    // The last three characters are the separator and two decimals; whatever
    // the locale's separator, the whole part is everything before them.
    const auto res = std::from_chars(buf, buf + (len - 3), s);
    if (res.ec != std::errc{} || res.ptr != buf + (len - 3) || s < 0) return "0:00";

    return std::to_string(s / 60) + ":" + TwoDigits(s % 60);
}

std::string FormatConvetor::TimeFormatTo_hh_mm_ss(int sceond) {
    if (sceond < 0) return "0:00:00";
    // For non-negative ints integer division equals floor of the real quotient.
    const long long s = sceond;
    const long long hours = s / 3600;
    const long long minutes = (s / 60) % 60;
    const long long seconds = s % 60;
    return std::to_string(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string FormatConvetor::ReplaceIndex(const std::string& res, int index, const std::string& str) {
    if (index < 0 || static_cast<std::size_t>(index) >= res.size()) return res;
    const auto i = static_cast<std::size_t>(index);
    std::string out;
    out.reserve(res.size() - 1 + str.size());
    out.append(res, 0, i);
    out.append(str);
    out.append(res, i + 1, std::string::npos);
    return out;
}

}  // namespace brim
