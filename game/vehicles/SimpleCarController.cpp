/*
 * Drives the car in two stages: Drive stores motor, braking and steering, and FixedUpdate measures
 * the speed, works out the steering angle and writes the results to the wheel colliders. Update
 * watches for a car that is stuck or overturned. Its autoBackUp flag overrides the forward command
 * in Drive, while a rollover is righted by torque on the body. Once beDestroy is set, the motor
 * wheels stay braked and both recovery checks stop.
 */
#include "game/vehicles/SimpleCarController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/TurboEffect.h"
#include "game/vehicles/Wheel.h"

namespace brim {

namespace {
// Brake torque of every driven wheel while braking or wrecked.
constexpr float kBrakeTorque = 3000.0f;
// The steering limit at standstill, whatever the car's own maxSteerAngle.
constexpr float kStandstillSteerAngle = 28.0f;
// Speed (40 km/h) at which the limit has fallen to maxSteerAngle.
constexpr float kFullSteerSpeed = 11.11f;
// In m/s, so 72 km/h backwards.
constexpr float kReverseSpeedLimit = -20.0f;
}  // namespace

void SimpleCarController::Start() {
    currentMotorTorque_ = maxMotorTorque;
    beDestroy = false;
    rigidbody_ = gameObject().GetComponent<Rigidbody>();
    if (rigidbody_) rigidbody_->SetCenterOfMass(centerOfMass);
}

void SimpleCarController::Drive(bool forward, float input) {
    if (beDestroy) {
        motor = 0.0f;
        steerInput = 0.0f;
        return;
    }
    const bool pushing = forward && !autoBackUp;
    if (pushing) {
        // Half power backwards at the top speed holds the car near it.
        motor = currentSpeed_ < maxSpeed ? currentMotorTorque_ : -0.5f * currentMotorTorque_;
    } else {
        // At the reverse limit the torque drops to zero and the car coasts.
        motor = currentSpeed_ > kReverseSpeedLimit ? -currentMotorTorque_ : 0.0f;
    }
    // Brakes while the car still rolls against the command. Asked to reverse at 10 m/s, it brakes
    // down to 1 m/s before the negative motor torque reaches the wheels. The band of 1 m/s either
    // way keeps brakes off near standstill, where they would stop it pulling away.
    isBraking = (currentSpeed_ > 1.0f && !pushing) || (currentSpeed_ < -1.0f && pushing);
    steerInput = input;
}

void SimpleCarController::StartTurbo() {
    // Adds twice the normal torque, three times in total: 400 becomes 1200.
    currentMotorTorque_ = maxMotorTorque + maxMotorTorque / 500.0f * 1000.0f;
    if (turboEffect) turboEffect->Play();
}

void SimpleCarController::StopTurbo() {
    currentMotorTorque_ = maxMotorTorque;
    if (turboEffect) {
        turboEffect->StopMainTurboParticle();
        turboEffect->StopTurboSound();
    }
}

void SimpleCarController::BeDestroy() {
    beDestroy = true;
    for (AxleInfo& axle : axleInfos) {
        if (axle.leftWheel) axle.leftWheel->BeDestroy();
        if (axle.rightWheel) axle.rightWheel->BeDestroy();
    }
}

void SimpleCarController::StopAutoBackUp() { autoBackUp = false; }

void SimpleCarController::FixedUpdate() {
    if (!rigidbody_) return;
    const float dt = time().deltaTime;
    currentSpeed_ = transform().InverseTransformDirection(rigidbody_->velocity()).z;
    // A maxSpeed of zero counts as full speed, which avoids the division.
    speedFactor_ = maxSpeed > 0.0f ? Mathf::Clamp01(std::fabs(currentSpeed_) / maxSpeed) : 1.0f;
    // Rises quickly at first: half of maxSpeed already gives 1 - 0.5 * 0.5 = 0.75.
    curvedSpeedFactor = 1.0f - (1.0f - speedFactor_) * (1.0f - speedFactor_);

    rigidbody_->AddForce({0.0f, -static_cast<float>(downForce), 0.0f});
    UpdateSteering(dt);

    for (AxleInfo& axle : axleInfos) {
        for (Wheel* wheel : {axle.leftWheel.get(), axle.rightWheel.get()}) {
            WheelCollider* wc = wheel ? wheel->wheelCollider.get() : nullptr;
            if (!wc) continue;
            if (axle.steering) wc->steerAngle = currentSteerAngle_;
            if (axle.motor) {
                if (beDestroy || isBraking) {
                    wc->brakeTorque = kBrakeTorque;
                } else {
                    // The collider keeps its brake torque between steps, so it has to be cleared
                    // before the motor can turn the wheel.
                    wc->brakeTorque = 0.0f;
                    wc->motorTorque = motor;
                }
            }
        }
        if (axle.leftWheel) axle.leftWheel->UpdateWheel(isBraking, currentSpeed_, currentSteerAngle_);
        if (axle.rightWheel) axle.rightWheel->UpdateWheel(isBraking, currentSpeed_, currentSteerAngle_);
    }
}

void SimpleCarController::UpdateSteering(float dt) {
    currentSteerSpeed = Mathf::Lerp(steeringResponseSpeed, steeringResponseSpeed * maxSpeedSteerResponse,
                                    curvedSpeedFactor);
    minSteerAngleDifference = kStandstillSteerAngle - maxSteerAngle;
    steerAngleRadio = minSteerAngleDifference / kFullSteerSpeed;
    // With maxSteerAngle 20 the difference is 8: at 5.555 m/s the limit drops by 4 to 24, and from
    // 11.11 m/s it stays at 20. Rolling backwards takes nothing off.
    const float v = steerAngleRadio * currentSpeed_;
    float reduction;
    if (v > minSteerAngleDifference) reduction = minSteerAngleDifference;
    else if (v >= 0.0f) reduction = v;
    else reduction = 0.0f;
    const float base = kStandstillSteerAngle - reduction;
    // A second reduction follows the curved speed: a base of 20 shrinks to 20 * 0.23 = 4.6 degrees
    // at maxSpeed.
    currentMaxAngle = Mathf::Lerp(base, base * maxSpeedSteerAngle, curvedSpeedFactor);
    // The two factors multiply. From 200 degrees a second, releasing the steering gives 400 with
    // the wheels turned right and 1600 with them turned left.
    if (steerInput == 0.0f) currentSteerSpeed *= 2.0f;
    // Sign of 0 counts as +1: letting go with the wheels turned left straightens fastest.
    if (Mathf::Sign(steerInput) != Mathf::Sign(currentSteerAngle_)) currentSteerSpeed *= 4.0f;
    currentSteerAngle_ = Mathf::MoveTowards(currentSteerAngle_, steerInput * currentMaxAngle, dt * currentSteerSpeed);
}

void SimpleCarController::Update() {
    if (beDestroy) return;
    const float dt = time().deltaTime;
    BackUpCheck(dt);
    RolloverCheck(dt);
}

void SimpleCarController::BackUpCheck(float dt) {
    // No counting during a back-up, so the next one needs a fresh second of near standstill after
    // StopAutoBackUp.
    if (autoBackUp) return;
    if (currentSpeed_ > -1.0f && currentSpeed_ < 1.0f) {
        cantForwardTime += dt;
        if (cantForwardTime > 1.0f) {
            autoBackUp = true;
            cantForwardTime = 0.0f;
            if (!IsInvoking("StopAutoBackUp")) Invoke("StopAutoBackUp", 2.0, [this] { StopAutoBackUp(); });
        }
    } else {
        cantForwardTime = 0.0f;
    }
}

void SimpleCarController::RolloverCheck(float dt) {
    // 0 degrees is upright, 90 on its side, 180 on the roof.
    nowRolloverAngle = Vector3::Angle(Vector3::down(), transform().TransformDirection(Vector3::down()));
    if (autoRollover) {
        const Vector3 d = transform().InverseTransformDirection(Vector3::down());
        // The torque grows until the car turns: with downForce 45000 it gains 180000 a second.
        rolloverForce += dt * static_cast<float>(downForce) * 4.0f;
        // World down seen from the car tells which side is lower, and its sign picks the direction
        // of roll.
        if (rigidbody_) rigidbody_->AddRelativeTorque({0.0f, 0.0f, d.x >= 0.0f ? rolloverForce : -rolloverForce});
        if (nowRolloverAngle < 90.0f) autoRollover = false;
    } else if (nowRolloverAngle > 90.0f) {
        // The time is cleared by a frame at 90 degrees or less outside a recovery, so brief
        // tumbles don't add up.
        rolloverTime += dt;
        if (rolloverTime > 3.0f) {
            rolloverForce = 0.0f;
            autoRollover = true;
        }
    } else {
        rolloverTime = 0.0f;
    }
}

}  // namespace brim
