#include "game/spawning/PlayerCreater.h"

#include "engine/core/Scene.h"
#include "game/match/PlayerInformation.h"
#include "game/spawning/GroundSearch.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarChangeColor.h"

namespace brim {

void PlayerCreater::FindInstantiatePoint(const Vector3& centerPosition,
                                         DelegateMoveCameraAndInstantiatePlayer callback) {
    // A chain started anew replaces the one still waiting, so only one car is placed.
    StopCoroutine("FindInstantiatePoint");
    StartCoroutine("FindInstantiatePoint", FindInstantiatePoint2(centerPosition, std::move(callback)));
}

Routine PlayerCreater::FindInstantiatePoint2(Vector3 centerPosition, DelegateMoveCameraAndInstantiatePlayer callback) {
    // The birth tile is built over several frames: keep casting at the same spot until
    // its ground is there.
    for (;;) {
        std::optional<Vector3> point = GroundSearch::Try(scene().Get<PhysicsWorld>(), centerPosition.x,
                                                         centerPosition.z, GroundSearch::RayOnly,
                                                         GroundSearch::PlayerSurfaces, layer, rayHit);
        co_await NextFrame();
        if (point) {
            if (callback) callback(*point);
            co_return;
        }
    }
}

void PlayerCreater::CreatePlayer(const Vector3& position) {
    instantiatePoint = position;
    RemoveNowCar();
    InstantiateCar();
}

void PlayerCreater::InstantiateCar() {
    const int index = PlayerInformation::usingCarIndex;
    if (index < 0 || index >= static_cast<int>(car_Templates.size())) return;
    GameObject* carTemplate = car_Templates[static_cast<std::size_t>(index)].get();
    if (!carTemplate) return;
    GameObject& made = scene().Instantiate(*carTemplate, instantiatePoint + Vector3{0.0f, 1.0f, 0.0f},
                                           Quaternion::identity());
    nowCar = made.GetComponent<Car>();
    if (nowCar) nowCar->Initialize(false, 100.0f);
    // The colour the player picked with the car in the garage.
    if (auto* paint = made.GetComponent<CarChangeColor>()) paint->ChangeColor(PlayerInformation::usingCarColor);
}

void PlayerCreater::PlayerCarChange() {
    RemoveNowCar();
    InstantiateCar();
}

void PlayerCreater::RemoveNowCar() {
    if (nowCar) nowCar->ForceDestroyObj();
    nowCar = nullptr;
}

void PlayerCreater::ActivePlayerControl() {
    if (nowCar) nowCar->ActivePlayerControl();
}

PlayerCarApi* PlayerCreater::NowCar() { return nowCar.get(); }

}  // namespace brim
