#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "game/world/IslandData.h"

namespace brim {

// Reads assets/island/island.json (written by tools/island). Throws a ContentError naming
// the file, the place and the reason when it is missing, garbled, of the wrong kinds or
// larger than the game can hold.
class IslandReader {
public:
    // Bounds of what the game can use: 4 x 4 tiles of 40 x 40 cells today.
    static constexpr int kMaxTilesAcross = 16;
    static constexpr int kMaxCellsAcross = 400;
    static constexpr std::size_t kMaxObjectsPerTile = 100000;
    static constexpr std::size_t kMaxTemplates = 10000;

    static IslandData Read(const std::string& path);
    static IslandData Parse(std::string_view text, const std::string& file);

private:
    static IslandData FromDocument(const nlohmann::json& doc, const std::string& file);
};

}  // namespace brim
