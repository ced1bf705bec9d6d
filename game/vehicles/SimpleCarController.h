#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/vehicles/AxleInfo.h"

namespace brim {

class Rigidbody;
class TurboEffect;

// Turns a drive command into motor torque, brake torque and a steering angle for the wheel
// colliders, once per physics step; presses the car down, backs it out when stuck and rolls
// it back onto its wheels.
class SimpleCarController : public Behaviour<SimpleCarController> {
public:
    int downForce = 45000;
    std::vector<AxleInfo> axleInfos;
    float maxMotorTorque = 0.0f;
    float maxSteerAngle = 28.0f;
    float steeringResponseSpeed = 200.0f;
    float maxSpeedSteerAngle = 0.23f;
    float maxSpeedSteerResponse = 0.5f;
    float maxSpeed = 60.0f;
    Vector3 centerOfMass{0.0f, 0.0f, 0.5f};
    Ref<TurboEffect> turboEffect;
    bool autoBackUp = false;
    float rolloverForce = 0.0f;

    // Working values, recomputed every physics step.
    float currentSteerSpeed = 0.0f;
    float minSteerAngleDifference = 0.0f;
    float steerAngleRadio = 0.0f;
    float currentMaxAngle = 0.0f;
    float curvedSpeedFactor = 0.0f;
    bool beDestroy = false;
    // The last drive command.
    float motor = 0.0f;
    float steerInput = 0.0f;
    bool isBraking = false;
    float cantForwardTime = 0.0f;
    float rolloverTime = 0.0f;
    float nowRolloverAngle = 0.0f;
    bool autoRollover = false;

    float CurrentMotorTorque() const { return currentMotorTorque_; }
    // Forward speed in m/s, negative rolling backwards.
    float CurrentSpeed() const { return currentSpeed_; }
    // Degrees, negative to the left.
    float CurrentSteerAngle() const { return currentSteerAngle_; }
    float SpeedFactor() const { return speedFactor_; }

    void Drive(bool forward, float steerInput);
    void StartTurbo();
    void StopTurbo();
    void BeDestroy();
    void StopAutoBackUp();

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void UpdateSteering(float dt);
    void BackUpCheck(float dt);
    void RolloverCheck(float dt);

    float currentMotorTorque_ = 0.0f;
    float currentSpeed_ = 0.0f;
    float currentSteerAngle_ = 0.0f;
    float speedFactor_ = 0.0f;
    Ref<Rigidbody> rigidbody_;
};

}  // namespace brim
