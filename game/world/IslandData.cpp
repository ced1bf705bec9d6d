/*
 * Builds the path of the island's data file below the assets root.
 */
#include "game/world/IslandData.h"

#include "engine/platform/AssetsDir.h"

namespace brim {

std::string IslandData::DefaultPath() { return AssetsDir::Root() + "/island/island.json"; }

}  // namespace brim
