/*
 * Finds tiles in a grid of rows and asks them to reset their distance check. ShowMap reaches up to
 * three tiles, and InstantiateAll walks the whole grid. The reset calls go through TileAt, which
 * answers null outside the grid, so callers at an edge need no bounds tests of their own.
 */
#include "game/world/MapsManager.h"

#include "game/world/Map.h"

namespace brim {

Map* MapsManager::TileAt(int x, int y) const {
    // The sign is tested first, because -1 cast to size_t would become a huge index.
    if (x < 0 || x >= static_cast<int>(map2DArray.size())) return nullptr;
    const auto& row = map2DArray[static_cast<std::size_t>(x)].maps;
    // Rows may differ in length, so the column is checked against its own row.
    if (y < 0 || y >= static_cast<int>(row.size())) return nullptr;
    return row[static_cast<std::size_t>(y)].get();
}

void MapsManager::ShowMap(int x, int y, DelegatePresetPlant delegatePresetPlant) {
    ResetNearMapsCheckDistanceTime(x, y, std::move(delegatePresetPlant));
}

void MapsManager::ResetNearMapsCheckDistanceTime(int x, int y, DelegatePresetPlant delegatePresetPlant) {
    // Only the rows around the birth tile; its columns to the sides are left to streaming.
    ResetMapsCheckDistanceTime(x - 1, y, true);
    ResetMapsCheckDistanceTime(x, y, std::move(delegatePresetPlant), true);
    ResetMapsCheckDistanceTime(x + 1, y, true);
}

void MapsManager::ResetMapsCheckDistanceTime(int x, int y, bool showNow) {
    if (Map* map = TileAt(x, y)) map->ResetCheckDistanceTime(false, true, showNow);
}

void MapsManager::ResetMapsCheckDistanceTime(int x, int y, DelegatePresetPlant delegatePresetPlant, bool showNow) {
    if (Map* map = TileAt(x, y)) map->ResetCheckDistanceTime(std::move(delegatePresetPlant), false, showNow);
}

void MapsManager::InstantiateAll() {
    for (const Map2DArray& row : map2DArray)
        for (const Ref<Map>& map : row.maps)
            if (map) map->ResetCheckDistanceTime(true, false, true);
}

}  // namespace brim
