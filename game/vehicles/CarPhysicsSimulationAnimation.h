#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace brim {

class SimpleCarController;

// Tilts the visible body: nose up or down with acceleration, sideways with steering.
// Only while the car is on screen.
class CarPhysicsSimulationAnimation : public Behaviour<CarPhysicsSimulationAnimation> {
public:
    Ref<GameObject> carBodyModel;
    Vector3 carBodyModelLocalEulerAngles;
    float lastSpeed = 0.0f;
    float speedFluctuationDifference = 0.0f;
    float maxX = 5.0f;
    float minX = -5.0f;
    float maxZ = 10.0f;
    float minZ = -10.0f;
    bool visible = true;

    void Awake() override;
    void FixedUpdate() override;
    void CheckVisible();

private:
    Ref<SimpleCarController> controller_;
};

}  // namespace brim
