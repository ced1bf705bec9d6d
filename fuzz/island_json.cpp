// Any bytes as the island file: a ContentError or an island, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/ContentError.h"
#include "game/content/IslandReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        brim::IslandReader::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "island.json");
    } catch (const brim::ContentError&) {
    }
    return 0;
}
