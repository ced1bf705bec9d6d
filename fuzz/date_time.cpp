// Any text through the lenient date-time parser; what it accepts must print and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/DateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    brim::DateTime parsed;
    if (!brim::DateTime::TryParse(text, parsed)) return 0;
    brim::DateTime again;
    // The written form drops the fraction of a second and nothing else.
    if (!brim::DateTime::TryParse(parsed.ToString(), again) || again.Microsecond() != 0 ||
        again.Year() != parsed.Year() || again.Month() != parsed.Month() || again.Day() != parsed.Day() ||
        again.Hour() != parsed.Hour() || again.Minute() != parsed.Minute() || again.Second() != parsed.Second())
        std::abort();
    return 0;
}
