/*
 * Creates the player, car and item spawners under one root and ties them to the match reset. The
 * car templates are split between two of them: store cars go to the player's spawner, computer
 * cars to the other. The reset then gets pointers to the three spawners and to the world, camera
 * and button passed in. Markers and the zone follow, because they take the companions, the reset
 * and the item spawner as arguments, and the same components go back to the caller.
 */
#include "game/scene/SpawnAssembly.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/hud/BroadcastSystem.h"
#include "game/hud/GameCamera.h"
#include "game/match/GameManager.h"
#include "game/match/GameResetSystem.h"
#include "game/scene/MarkerAssembly.h"
#include "game/scene/ZoneAssembly.h"
#include "game/spawning/CarCompanions.h"
#include "game/spawning/CarCreater.h"
#include "game/spawning/ItemCreater.h"
#include "game/spawning/PlayerCreater.h"
#include "game/spawning/SafePoint.h"
#include "game/vehicles/AICarControl.h"
#include "game/vehicles/TurboButton.h"
#include "game/world/DistrictSystem.h"
#include "game/world/MapsManager.h"
#include "game/world/PlantAndStoneCreater.h"

namespace brim {

SpawnAssembly::Spawners SpawnAssembly::Build(Scene& scene, GameManager& manager, GameCamera* gameCamera,
                                             const WorldAssembly::World& world,
                                             const VehicleAssembly::CarTemplates& cars, TurboButton* turboButton) {
    Spawners out;
    GameObject& root = scene.CreateObject("Spawners");

    auto& player = scene.CreateObject("PlayerCreater", &root).AddComponent<PlayerCreater>();
    // Keeps the order of cars.store, so a store index picks the same car here as in the store.
    for (GameObject* t : cars.store) player.car_Templates.emplace_back(t);

    auto& carCreater = scene.CreateObject("CarCreater", &root).AddComponent<CarCreater>();
    for (GameObject* t : cars.computer) carCreater.cars.emplace_back(t);

    auto& itemCreater = scene.CreateObject("ItemCreater", &root).AddComponent<ItemCreater>();
    // Birth tiles cover the whole island, so cars and pickups may appear anywhere inside its
    // sea ring; the surface test keeps them off the water.
    const Vector2 land{100.0f, 3900.0f};
    // Both axes get the same span, so the birth area is a square 3800 units on a side, 100 in from
    // zero.
    carCreater.instantiateRangeX = carCreater.instantiateRangeZ = land;
    itemCreater.instantiateRangeX = itemCreater.instantiateRangeZ = land;

    GameObject& resetObj = scene.CreateObject("GameResetSystem", &root);
    auto& reset = resetObj.AddComponent<GameResetSystem>();
    reset.gameManager = &manager;
    reset.gameCamera = gameCamera;
    reset.mapsManager = world.mapsManager;
    reset.plantAndStoneCreater = world.plantAndStoneCreater;
    reset.districtSystem = world.districtSystem;
    reset.playerCreater = &player;
    reset.carCreater = &carCreater;
    reset.itemCreater = &itemCreater;
    reset.turboButton = turboButton;
    // The feed is built on its tagged object before the spawners (HudAssembly).
    if (GameObject* feed = scene.FindWithTag("BroadcastSystem"))
        reset.broadcastSystem = feed->GetComponent<BroadcastSystem>();

    // Cars register themselves with the reset as they initialise.
    auto& companions = resetObj.AddComponent<CarCompanions>();
    companions.addComputerDriver = [](GameObject& car) { car.AddComponent<AICarControl>(); };
    // This has to run before the safe point is wired below: addFlag is copied there as it stands
    // at that moment, and a callback set later would not reach the safe point.
    MarkerAssembly::Build(scene, companions);

    // The manager gets its links before the zone is built, because ZoneAssembly is handed the
    // manager and the reset together.
    manager.gameResetSystem = &reset;
    manager.playerCreater = &player;
    const ZoneAssembly::Zone zone = ZoneAssembly::Build(scene, manager, reset, &itemCreater);
    if (zone.safePoint) zone.safePoint->addFlag = companions.addFlag;

    out.gameResetSystem = &reset;
    out.playerCreater = &player;
    out.carCreater = &carCreater;
    out.itemCreater = &itemCreater;
    out.carCompanions = &companions;
    return out;
}

}  // namespace brim
