#include "game/match/GameResetSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "game/hud/GameCamera.h"
#include "game/match/GameManager.h"
#include "game/spawning/CarCreater.h"
#include "game/spawning/ItemCreater.h"
#include "game/spawning/PlayerCreater.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/TurboButton.h"
#include "game/world/DistrictName.h"
#include "game/world/DistrictSystem.h"
#include "game/world/MapsManager.h"
#include "game/world/PlantAndStoneCreater.h"

namespace brim {

namespace {
// A draw on the upper bound counts as the last tile, so the birth tile is always on the island.
int TileOf(float v, float size) {
    const int tiles = std::max(1, static_cast<int>(std::ceil(size / GameResetSystem::TileSize)));
    return std::clamp(static_cast<int>(std::floor(v / GameResetSystem::TileSize)), 0, tiles - 1);
}
}  // namespace

void GameResetSystem::RandomMapAndShow() {
    const float cx = Random::Range(0.0f, mapSizeX.y);
    const float cz = Random::Range(0.0f, mapSizeZ.y);
    ChooseBirthPoint(cx, cz);
    if (gameCamera) gameCamera->SetPosition(randomPosition);
    // The map's x is the row (from z), its y the column (from x).
    if (mapsManager)
        mapsManager->ShowMap(TileOf(cz, mapSizeZ.y), TileOf(cx, mapSizeX.y), [this] { PresetPlant(); });
}

void GameResetSystem::ChooseBirthPoint(float cx, float cz) {
    const int column = TileOf(cx, mapSizeX.y);
    const int row = TileOf(cz, mapSizeZ.y);
    centerPosition = {column * TileSize + TileSize * 0.5f, 0.0f, row * TileSize + TileSize * 0.5f};
    randomPosition = centerPosition;
    randomPosition.z += centerPosition.z > mapSizeZ.y * 0.5f ? -BirthOffset : BirthOffset;
}

void GameResetSystem::PresetPlant() {
    if (plantAndStoneCreater) plantAndStoneCreater->PresetPlant(randomPosition, [this] { FindInstantiatePoint(); });
}

void GameResetSystem::FindInstantiatePoint() {
    if (playerCreater)
        playerCreater->FindInstantiatePoint(randomPosition,
                                            [this](const Vector3& point) { MoveCameraAndInstantiatePlayer(point); });
}

void GameResetSystem::MoveCameraAndInstantiatePlayer(const Vector3& point) {
    if (playerCreater) playerCreater->CreatePlayer(point);
    if (auto* gas = poisonGas.get()) gas->SetPosionGasPosition(point);
    CloseLogo();
}

void GameResetSystem::CloseLogo() {
    if (!gameManager) return;
    gameManager->DestroyLogo();
    gameManager->StartGameButtonOpen();
}

void GameResetSystem::ActiveAll() {
    if (auto* gas = poisonGas.get()) gas->Active();
    if (itemCreater) itemCreater->Active();
    if (carCreater) carCreater->Active();
    if (auto* simulation = simulationEventSystem.get()) simulation->Active();
    if (gameCamera) gameCamera->Active();
    if (turboButton) turboButton->Active();
}

void GameResetSystem::ResetAll() {
    ClearAllObj();
    if (auto* gas = poisonGas.get()) gas->Reset();
    // So the first district of the next match is announced.
    if (districtSystem) districtSystem->oldPlayerDistrict = DistrictName::None;
    if (itemCreater) itemCreater->Reset();
    if (carCreater) carCreater->Reset();
    if (auto* simulation = simulationEventSystem.get()) simulation->Reset();
    if (gameCamera) gameCamera->Reset();
    if (auto* feed = broadcastSystem.get()) feed->Reset();
    if (auto* heli = helicopter.get()) heli->Unactive();
}

void GameResetSystem::ClearAllObj() {
    // Emptied before the walk, so nothing removed here can change the lists under it.
    std::vector<Ref<Car>> oldCars = std::move(cars);
    std::vector<ServiceRef<GameItemApi>> oldItems = std::move(gameItems);
    cars.clear();
    gameItems.clear();
    // Entries whose object is already gone read null and are skipped.
    for (auto& car : oldCars)
        if (car) car->ForceDestroyObj();
    for (auto& item : oldItems)
        if (auto* i = item.get()) i->DestroyObj();
}

void GameResetSystem::AddNewCar(Car& car) { cars.emplace_back(&car); }

}  // namespace brim
