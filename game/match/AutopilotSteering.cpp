#include "game/match/AutopilotSteering.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/match/GameResetSystem.h"
#include "game/spawning/GroundSearch.h"
#include "game/vehicles/AICarControl.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/SimpleCarController.h"

namespace brim {

namespace {
Vector3 Flat(const Vector3& v) { return Vector3{v.x, 0.0f, v.z}.normalized(); }
}  // namespace

bool AutopilotSteering::IsLand(PhysicsWorld& physics, const Vector3& at) {
    // River volumes lie on the ground layer as triggers, so the ray stops on them.
    const auto hit = physics.Raycast({at.x, at.y + ProbeHeight, at.z}, Vector3::down(), ProbeLength, 1u << GroundLayer,
                                     true);
    return hit && hit->collider && GroundSearch::IsSurface(hit->collider->tag(), GroundSearch::SpawnSurfaces);
}

Vector3 AutopilotSteering::Goal(const Vector3& from) {
    float best = PickupReach * PickupReach;
    std::optional<Vector3> goal;
    for (const auto& item : GameResetSystem::gameItems) {
        const auto* pickup = dynamic_cast<const Component*>(item.get());
        if (!pickup || !pickup->gameObject().activeInHierarchy()) continue;
        const Vector3 p = pickup->transform().position();
        if (const float d = (p - from).sqrMagnitude(); d < best) {
            best = d;
            goal = p;
        }
    }
    return goal ? *goal : IslandMiddle;
}

AutopilotSteering::Steer AutopilotSteering::Toward(const Vector3& position, const Vector3& forward,
                                                   const Vector3& goal) {
    const Vector3 to = Flat(goal - position);
    if (to == Vector3::zero()) return Steer::Straight;
    const float angle = Vector3::SignedAngle(Flat(forward), to, Vector3::up());
    if (angle > OnCourseAngle) return Steer::Right;
    if (angle < -OnCourseAngle) return Steer::Left;
    return Steer::Straight;
}

std::optional<AutopilotSteering::Steer> AutopilotSteering::AvoidWater(PhysicsWorld& physics, const Vector3& position,
                                                                     const Vector3& forward, const Vector3& goal) {
    const Vector3 f = Flat(forward);
    if (IsLand(physics, position + f * GroundProbeAhead) && IsLand(physics, position + f * GroundProbeFar))
        return std::nullopt;
    auto landToward = [&](float degrees) {
        return IsLand(physics, position + Quaternion::AngleAxis(degrees, Vector3::up()) * f * GroundProbeAhead);
    };
    const bool leftLand = landToward(-EscapeAngle);
    const bool rightLand = landToward(EscapeAngle);
    if (leftLand && rightLand) return Toward(position, forward, goal) == Steer::Left ? Steer::Left : Steer::Right;
    if (leftLand) return Steer::Left;
    if (rightLand) return Steer::Right;
    return Steer::Reverse;
}

std::optional<AutopilotSteering::Steer> AutopilotSteering::AvoidObstacle(PhysicsWorld& physics, const Car& car) {
    const Transform& eye = car.checkFrontPoint ? car.checkFrontPoint->transform() : car.transform();
    // A second and a half ahead at speed: the car turns slowly when it is fast.
    const float speed = car.simpleCarController ? std::fabs(car.simpleCarController->CurrentSpeed()) : 0.0f;
    const float reach = Mathf::Clamp(speed * ObstacleLookAheadTime, ObstacleLookAhead, ObstacleLookAheadMost);
    const auto hit = physics.SphereCast(eye.position(), ObstacleRadius, eye.forward(), reach,
                                        AICarControl::DefaultLayerMask, true);
    if (!hit || !hit->collider) return std::nullopt;
    const GameObject& obj = hit->collider->gameObject();
    // Pickups are what it came for; anything else, cars included, stops a car dead.
    if (AICarControl::IsGroundOrHarmless(obj) || obj.CompareTag("Item")) return std::nullopt;
    return AICarControl::DeflectsRight(hit->point - eye.position(), hit->normal) ? Steer::Right : Steer::Left;
}

AutopilotSteering::Steer AutopilotSteering::Decide(const Car& car) {
    const Transform& t = car.transform();
    const Vector3 goal = Goal(t.position());
    auto* physics = car.scene().Get<PhysicsWorld>();
    if (!physics) return Toward(t.position(), t.forward(), goal);
    if (auto steer = AvoidWater(*physics, t.position(), t.forward(), goal)) return *steer;
    if (auto steer = AvoidObstacle(*physics, car)) return *steer;
    return Toward(t.position(), t.forward(), goal);
}

}  // namespace brim
