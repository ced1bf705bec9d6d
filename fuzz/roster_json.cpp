// Any bytes as the car roster: a ContentError or a roster of safe model names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/ContentError.h"
#include "game/content/CarReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const brim::CarRoster roster =
            brim::CarReader::ParseRoster(std::string_view(reinterpret_cast<const char*>(data), size), "roster.json");
        // A name becomes a file name: one that could leave the cars folder is a bug.
        for (const auto* names : {&roster.computer, &roster.store})
            for (const std::string& name : *names)
                if (name.empty() || name.find('/') != std::string::npos || name.find('.') != std::string::npos) std::abort();
    } catch (const brim::ContentError&) {
    }
    return 0;
}
