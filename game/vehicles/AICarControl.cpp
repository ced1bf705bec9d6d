/*
 * Steers a computer's car by letting timers set flags that Update turns into a throttle and
 * steering call in every frame. CalculateAngle writes the turn flags, CheckFront the avoidance
 * flags, and isAvoidObstacles decides which pair Update reads. CalculateDistance and CheckFront
 * both write the controller's maxSpeed, so the first one holds back during avoidance.
 */
#include "game/vehicles/AICarControl.h"

#include <array>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/SimpleCarController.h"

namespace brim {

void AICarControl::Start() {
    simpleCarController = gameObject().GetComponent<SimpleCarController>();
    target = scene().FindWithTag("GameCamera");
    if (Car* car = gameObject().GetComponent<Car>()) checkFrontPoint = car->checkFrontPoint;
    // Each driver draws its own delay, so cars with the same target do not all correct their
    // course at the same moment.
    maxReactionTime = Random::Range(0.0f, MaxReactionTime);
    reactionTime = 0.0f;
    Invoke("CalculateAngle", 0.0, [this] { CalculateAngle(); });
    InvokeRepeating("CalculateDistance", 1.0, 1.0, [this] { CalculateDistance(); });
    InvokeRepeating("CheckFront", 0.1, 0.1, [this] { CheckFront(); });
}

void AICarControl::Update() {
    forward = true;
    const bool left = isAvoidObstacles ? avoidTurnLeft : turnLeft;
    const bool right = isAvoidObstacles ? avoidTurnRight : turnRight;
    if (left && !right) steerInput = -1.0f;
    else if (right && !left) steerInput = 1.0f;
    else if (!left && !right) steerInput = 0.0f;
    if (simpleCarController) simpleCarController->Drive(forward, steerInput);
}

// Books its own next run: with a zero delay while the target is more than 20 degrees off,
// otherwise after maxReactionTime. Without a target it keeps polling.
void AICarControl::CalculateAngle() {
    turnLeft = false;
    turnRight = false;
    double next = reactionTime;
    if (target) {
        const Transform& me = transform();
        const Vector3 goal = target->transform().position();
        const float theta = Vector3::Angle(me.forward(), goal - me.position());
        if (theta > TurnAngle) {
            reactionTime = 0.0f;
            // Straight behind (x = 0) counts as right.
            if (me.InverseTransformPoint(goal).x < 0.0f) turnLeft = true;
            else turnRight = true;
        } else {
            reactionTime = maxReactionTime;
        }
        next = reactionTime;
    }
    Invoke("CalculateAngle", next, [this] { CalculateAngle(); });
}

void AICarControl::CalculateDistance() {
    // Returning here keeps AvoidSpeed in force. Once the way is clear, the old limit lasts until
    // this timer's next tick, up to a second.
    if (isAvoidObstacles || !target || !simpleCarController) return;
    const float d2 = (target->transform().position() - transform().position()).sqrMagnitude();
    // The limit is a squared distance: 2500 means 50 units.
    simpleCarController->maxSpeed = d2 > NearDistanceSqr ? FarSpeed : NearSpeed;
}

bool AICarControl::IsGroundOrHarmless(const GameObject& obj) {
    static constexpr std::array<std::string_view, 5> kThrough = {"Lawn", "Desert", "Mountain", "Road", "QiPaoTrigger"};
    for (std::string_view tag : kThrough)
        if (obj.CompareTag(tag)) return true;
    return false;
}

bool AICarControl::DeflectsRight(const Vector3& d, const Vector3& normal) {
    // Mirrors d at the surface; the sign below tells the side. For d (0, 0, 1) and normal (0.6, 0,
    // -0.8), r is (0.96, 0, -0.28) and the result 0.96, so right.
    const Vector3 r = d - normal * (2.0f * Vector3::Dot(d, normal));
    return d.z * r.x - d.x * r.z >= 0.0f;
}

void AICarControl::CheckFront() {
    // Cleared before the cast, so each early return below means a free way.
    avoidTurnRight = false;
    isAvoidObstacles = false;
    avoidTurnLeft = false;
    auto* physics = scene().Get<PhysicsWorld>();
    if (!physics || !checkFrontPoint) return;
    const Transform& eye = checkFrontPoint->transform();
    // Trees are trigger-only scenery, so triggers count here.
    hit = physics->SphereCast(eye.position(), CheckRadius, eye.forward(), CheckDistance, layer, true);
    if (!hit || !hit->collider) return;
    if (IsGroundOrHarmless(hit->collider->gameObject())) return;
    if (DeflectsRight(hit->point - eye.position(), hit->normal)) avoidTurnRight = true;
    else avoidTurnLeft = true;
    isAvoidObstacles = true;
    if (simpleCarController) simpleCarController->maxSpeed = AvoidSpeed;
}

}  // namespace brim
