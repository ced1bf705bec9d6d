// Any bytes as a language table: a ContentError or a table, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/ui/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (brim::Log::SetSink([](std::string_view, std::string_view) {}), true);
    (void)quiet;
    try {
        brim::Localization::ParseTable(std::string_view(reinterpret_cast<const char*>(data), size), "en.json");
    } catch (const brim::ContentError&) {
    }
    return 0;
}
