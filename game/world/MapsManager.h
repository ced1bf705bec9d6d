#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "game/world/Map2DArray.h"

namespace brim {

class Map;

// The island's tile grid: map2DArray[row].maps[column], row from z and column from x.
// Prepares the birth tile and its neighbours in the same column at every reset.
class MapsManager : public Behaviour<MapsManager> {
public:
    // The reset's plant-placement step, called once the birth tile's objects exist.
    using DelegatePresetPlant = std::function<void()>;

    std::vector<Map2DArray> map2DArray;

    // x is the row, y the column.
    void ShowMap(int x, int y, DelegatePresetPlant delegatePresetPlant);
    void ResetNearMapsCheckDistanceTime(int x, int y, DelegatePresetPlant delegatePresetPlant);
    void ResetMapsCheckDistanceTime(int x, int y, bool showNow);
    void ResetMapsCheckDistanceTime(int x, int y, DelegatePresetPlant delegatePresetPlant, bool showNow);
    // Pre-builds the whole island, one object per frame per tile.
    void InstantiateAll();

    // The tile at (row, column), or null outside the grid.
    Map* TileAt(int x, int y) const;
};

}  // namespace brim
