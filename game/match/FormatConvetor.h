#pragma once
#include <string>

namespace brim {

// Small text helpers: the match duration, the free-gift countdown, the car-ownership string.
class FormatConvetor {
public:
    // "m:ss" from seconds. t is rounded to hundredths first, then cut to whole
    // seconds, so 59.996 already reads "1:00". Minutes have no upper limit.
    // Negative and NaN give "0:00"; anything past INT_MAX seconds (incl. +inf)
    // reads as INT_MAX seconds.
    static std::string TimeFormatTo_mm_ss(float t);

    // "h:mm:ss" from whole seconds; hours have no upper limit.
    // Negative gives "0:00:00".
    static std::string TimeFormatTo_hh_mm_ss(int sceond);

    // res with the character at `index` replaced by str (str may be any length).
    // An index outside [0, res.size()) returns res unchanged.
    static std::string ReplaceIndex(const std::string& res, int index, const std::string& str);
};

}  // namespace brim
