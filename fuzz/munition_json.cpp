// Any bytes as a weapon, pickup or projectile file: a ContentError or the data, never a
// crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/ContentError.h"
#include "game/content/MunitionReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        brim::MunitionReader::ParseWeapon(text, "Pistol.json");
    } catch (const brim::ContentError&) {
    }
    try {
        brim::MunitionReader::ParseItem(text, "heart.json");
    } catch (const brim::ContentError&) {
    }
    try {
        brim::MunitionReader::ParseProjectiles(text, "projectiles.json");
    } catch (const brim::ContentError&) {
    }
    return 0;
}
