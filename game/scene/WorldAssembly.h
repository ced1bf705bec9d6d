#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace brim {

class DistrictSystem;
class GameCamera;
class IslandData;
class Map;
class MapsManager;
class PlantAndStoneCreater;
class Scene;

// Builds the island from its data: the templates, one tile object with its creation list
// per tile, the tile grid, the scatter and the district volumes. Call inside a scene load
// so that everything wakes with its references set.
class WorldAssembly {
public:
    struct World {
        Ref<MapsManager> mapsManager;
        Ref<PlantAndStoneCreater> plantAndStoneCreater;
        Ref<DistrictSystem> districtSystem;
        std::vector<Ref<Map>> tiles;  // row by row
        std::map<std::string, Ref<GameObject>, std::less<>> templates;
    };

    // The island of the content folder; a ContentError when it cannot be used.
    static void Build(Scene& scene, GameCamera* gameCamera, World& out);
    static World Build(Scene& scene, const IslandData& island, GameCamera* gameCamera,
                       const std::string& soundsDir = {});
};

}  // namespace brim
