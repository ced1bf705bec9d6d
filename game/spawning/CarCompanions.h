#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/vehicles/CarServices.h"

namespace brim {

// The scene service a car reaches as it initialises: it registers the car with the match
// reset, and hands the computer driver and the marker to whoever supplies them; a car
// simply goes without one that nobody supplies.
class CarCompanions : public Behaviour<CarCompanions>, public CarCompanionsApi {
public:
    std::function<void(GameObject&)> addComputerDriver;
    std::function<FlagApi*(GameObject&)> addFlag;

    // Serves as the scene's CarCompanionsApi unless another one already does.
    void Awake() override;
    void OnDestroy() override;

    void AddComputerDriver(GameObject& car) override;
    FlagApi* AddFlag(GameObject& car) override;
    void AddNewCar(Car& car) override;
};

}  // namespace brim
