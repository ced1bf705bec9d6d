#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "game/match/MatchServices.h"

namespace brim {

class Car;

// Puts the player's car on the birth point, swaps it when the store picks another model,
// and hands it to the player at the start.
class PlayerCreater : public Behaviour<PlayerCreater>, public PlayerCreaterApi {
public:
    // The reset's last step, called with the ground point found under the birth point.
    using DelegateMoveCameraAndInstantiatePlayer = std::function<void(const Vector3&)>;

    // Entry i is the car of store index i.
    std::vector<Ref<GameObject>> car_Templates;
    Ref<Car> nowCar;
    Vector3 instantiatePoint;
    std::uint32_t layer = PhysicsWorld::kDefaultRaycastLayers;
    std::optional<RaycastHit> rayHit;

    void FindInstantiatePoint(const Vector3& centerPosition, DelegateMoveCameraAndInstantiatePlayer callback);
    void CreatePlayer(const Vector3& position);
    void InstantiateCar();
    void PlayerCarChange();
    void ActivePlayerControl() override;
    PlayerCarApi* NowCar() override;

private:
    Routine FindInstantiatePoint2(Vector3 centerPosition, DelegateMoveCameraAndInstantiatePlayer callback);
    void RemoveNowCar();
};

}  // namespace brim
