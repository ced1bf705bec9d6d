/*
 * Offers itself as the scene's CarCompanionsApi and forwards a car's requests: registration goes
 * to GameResetSystem, while the driver and the flag go to callbacks that may be unset.
 */
#include "game/spawning/CarCompanions.h"

#include "engine/core/Scene.h"
#include "game/match/GameResetSystem.h"

namespace brim {

void CarCompanions::Awake() {
    if (!scene().Get<CarCompanionsApi>()) scene().Provide<CarCompanionsApi>(this);
}

// Withdraws only its own registration, so another provider's stays in place.
void CarCompanions::OnDestroy() {
    if (scene().Get<CarCompanionsApi>() == this) scene().Provide<CarCompanionsApi>(nullptr);
}

void CarCompanions::AddComputerDriver(GameObject& car) {
    if (addComputerDriver) addComputerDriver(car);
}

FlagApi* CarCompanions::AddFlag(GameObject& car) { return addFlag ? addFlag(car) : nullptr; }

void CarCompanions::AddNewCar(Car& car) { GameResetSystem::AddNewCar(car); }

}  // namespace brim
