/*
 * Leans the car's body model by easing its local angles towards targets taken from the
 * controller's speed and steering. A check once a second switches the component on or off by
 * screen position.
 */
#include "game/vehicles/CarPhysicsSimulationAnimation.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/vehicles/SimpleCarController.h"

namespace brim {

void CarPhysicsSimulationAnimation::Awake() {
    controller_ = gameObject().GetComponent<SimpleCarController>();
    InvokeRepeating("CheckVisible", 1.0, 1.0, [this] { CheckVisible(); });
}

void CarPhysicsSimulationAnimation::FixedUpdate() {
    if (!controller_ || !carBodyModel) return;
    const float k = time().deltaTime * 5.0f;
    const float speed = controller_->CurrentSpeed();
    // Speed change per physics step, not divided by the step time. A gain of 0.3 m/s gives 0.3 * 2
    // * 5 = 3 degrees, applied as -3.
    speedFluctuationDifference = speed - lastSpeed;
    lastSpeed = speed;
    const float pitch = Mathf::Clamp(speedFluctuationDifference * 2.0f * maxX, minX, maxX);
    carBodyModelLocalEulerAngles.x = Mathf::LerpAngle(carBodyModelLocalEulerAngles.x, -pitch, k);
    const float roll = Mathf::Clamp(controller_->CurrentSteerAngle() * 2.0f * maxZ, minZ, maxZ);
    carBodyModelLocalEulerAngles.z = Mathf::LerpAngle(carBodyModelLocalEulerAngles.z, roll, k);
    carBodyModelLocalEulerAngles.y = 0.0f;
    carBodyModel->transform().SetLocalEulerAngles(carBodyModelLocalEulerAngles);
}

void CarPhysicsSimulationAnimation::CheckVisible() {
    Camera* cam = Camera::Main(scene());
    if (!cam) return;
    const Vector3 p = cam->WorldToScreenPoint(transform().position());
    visible = p.x >= 0.0f && p.x < static_cast<float>(cam->pixelWidth()) && p.y >= 0.0f &&
              p.y < static_cast<float>(cam->pixelHeight());
    // Disabling halts the tilting; the repeating check must go on regardless, since it is what
    // enables the component again.
    SetEnabled(visible);
}

}  // namespace brim
