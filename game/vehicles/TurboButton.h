#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace brim {

class SimpleCarController;

// The turbo button of the match screen: offered while the player's car is below 40 m/s,
// it triples the torque until the car passes 58 m/s. Key Q presses it.
class TurboButton : public Behaviour<TurboButton> {
public:
    static constexpr float ShowBelowSpeed = 40.0f;
    static constexpr float StopAboveSpeed = 58.0f;
    static constexpr double CheckPeriod = 0.1;

    Ref<SimpleCarController> mySimpleCarController;
    bool isShow = true;
    bool isTurboing = false;

    void Awake() override;
    void Update() override;

    void Active();
    void StartTurbo();
    void StopTurbo();
    void ShowButton();
    void HideButton();
    void FindPlayer();
    void CheckCurrentSpeed();
};

}  // namespace brim
