// Any bytes as a car model file: a ContentError or a model, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/ContentError.h"
#include "game/content/CarReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        brim::CarReader::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "Taxi.json");
    } catch (const brim::ContentError&) {
    }
    return 0;
}
