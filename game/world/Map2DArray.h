#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace brim {

class Map;

// The tiles of one row of the island, in column order.
struct Map2DArray {
    std::vector<Ref<Map>> maps;
};

}  // namespace brim
