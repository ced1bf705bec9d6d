#pragma once
#include "engine/core/Object.h"
#include "game/scene/VehicleAssembly.h"
#include "game/scene/WorldAssembly.h"

namespace brim {

class CarCompanions;
class CarCreater;
class GameCamera;
class GameManager;
class GameResetSystem;
class ItemCreater;
class PlayerCreater;
class Scene;
class TurboButton;

// Creates the three spawners and the match reset, wires them to the manager, the camera
// rig, the island and the car templates, and registers every car with the reset through
// the scene's car companions. Call inside a scene load, after the world and the cars.
// Subsystems built later (gas, simulation, feed, helicopter) set their fields on the
// returned reset system.
class SpawnAssembly {
public:
    struct Spawners {
        Ref<GameResetSystem> gameResetSystem;
        Ref<PlayerCreater> playerCreater;
        Ref<CarCreater> carCreater;
        Ref<ItemCreater> itemCreater;
        Ref<CarCompanions> carCompanions;
    };

    static Spawners Build(Scene& scene, GameManager& manager, GameCamera* gameCamera,
                          const WorldAssembly::World& world, const VehicleAssembly::CarTemplates& cars,
                          TurboButton* turboButton = nullptr);
};

}  // namespace brim
