#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/match/MatchServices.h"
#include "game/match/ServiceRef.h"
#include "game/spawning/SpawnServices.h"

namespace brim {

class Car;
class CarCreater;
class DistrictSystem;
class GameCamera;
class GameManager;
class ItemCreater;
class MapsManager;
class PlantAndStoneCreater;
class PlayerCreater;
class TurboButton;

// The match manager's hand on the scene: prepares each match around a random birth point,
// switches the match's subsystems on at the start, and clears and stops them at the end.
// It keeps the registry of the match's cars and pickups that the end-of-match sweep walks.
class GameResetSystem : public Behaviour<GameResetSystem>, public GameResetSystemApi {
public:
    static constexpr float TileSize = 1000.0f;
    // The birth point sits this far from the tile centre toward the island's middle.
    static constexpr float BirthOffset = 450.0f;

    using DelegatePresetPlant = std::function<void()>;
    using DelegateFindInstantiatePoint = std::function<void()>;
    using DelegateMoveCameraAndInstantiatePlayer = std::function<void(const Vector3&)>;

    static inline std::vector<Ref<Car>> cars;
    static inline std::vector<ServiceRef<GameItemApi>> gameItems;

    ServiceRef<PoisonGasControlApi> poisonGas;
    Ref<DistrictSystem> districtSystem;
    Ref<ItemCreater> itemCreater;
    Ref<CarCreater> carCreater;
    Ref<PlayerCreater> playerCreater;
    ServiceRef<SimulationEventSystemApi> simulationEventSystem;
    Ref<GameCamera> gameCamera;
    ServiceRef<BroadcastResetApi> broadcastSystem;
    Ref<TurboButton> turboButton;
    ServiceRef<HelicopterResetApi> helicopter;
    Ref<MapsManager> mapsManager;
    Ref<PlantAndStoneCreater> plantAndStoneCreater;
    Ref<GameManager> gameManager;

    // Only the second value of each is read: the upper bound of the birth draw.
    Vector2 mapSizeX{0.0f, 4000.0f};
    Vector2 mapSizeZ{0.0f, 4000.0f};
    Vector3 centerPosition;
    Vector3 randomPosition;

    void RandomMapAndShow() override;
    void PresetPlant();
    void FindInstantiatePoint();
    void MoveCameraAndInstantiatePlayer(const Vector3& randomPosition);
    void CloseLogo();
    void ActiveAll() override;
    void ResetAll() override;
    void ClearAllObj();

    static void AddNewCar(Car& car);
    template <class Item>
    static void AddNewGameItem(Item& gameItem) {
        gameItems.emplace_back(&gameItem);
    }

    // The birth point for a draw (cx, cz); sets centerPosition and randomPosition.
    void ChooseBirthPoint(float cx, float cz);
};

}  // namespace brim
