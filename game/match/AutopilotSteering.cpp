/*
 * Picks one steering command and a turbo flag for the player's car from a snapshot of the cars,
 * pickups and gas around it. Surroundings::Of takes the snapshot, Heading turns it into a
 * direction, and Decide sets a goal 100 units out along it. Water is tested first, then obstacles,
 * and whichever answers first overrides the goal; Toward steers for the goal only when both return
 * nullopt. Nothing is kept between decisions.
 */
#include "game/match/AutopilotSteering.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/GameItem.h"
#include "game/match/GameManager.h"
#include "game/match/GameResetSystem.h"
#include "game/spawning/GroundSearch.h"
#include "game/spawning/PoisonGas.h"
#include "game/vehicles/AICarControl.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/SimpleCarController.h"
#include "game/vehicles/TurboButton.h"

namespace brim {

namespace {
// Callers compare the result with zero, so a vector with no horizontal length must normalize to
// zero.
Vector3 Flat(const Vector3& v) { return Vector3{v.x, 0.0f, v.z}.normalized(); }
float FlatDistance(const Vector3& a, const Vector3& b) { return Vector3{a.x - b.x, 0.0f, a.z - b.z}.magnitude(); }
// Reversing counts as speed too, and a car without a controller reads as 0.
float SpeedOf(const Car& car) {
    return car.simpleCarController ? std::fabs(car.simpleCarController->CurrentSpeed()) : 0.0f;
}
}  // namespace

AutopilotSteering::Surroundings AutopilotSteering::Surroundings::Of(const Car& player) {
    Surroundings s;
    const Vector3 at = player.transform().position();
    for (const auto& ref : GameResetSystem::cars) {
        const Car* car = ref.get();
        if (!car || car == &player || car->beDestroy || !car->isAI) continue;
        const Vector3 p = car->transform().position();
        // SightRange (150) is wider than ThreatRange (70), so this cut drops no car that Threat
        // would count.
        if (FlatDistance(p, at) < SightRange) s.enemies.push_back(p);
    }
    for (const auto& ref : GameResetSystem::gameItems) {
        const auto* item = dynamic_cast<const GameItem*>(ref.get());
        if (!item || item->beDestroy || !item->gameObject().activeInHierarchy()) continue;
        const Vector3 p = item->transform().position();
        // HeartReach is the longer of the two pickup reaches, so one list serves both searches;
        // NearestPickup narrows it to 250 for the general one.
        if (FlatDistance(p, at) < HeartReach) s.pickups.push_back({p, item->gameItemType == GameItemType::Heart});
    }
    const auto* gas = player.gameManager ? dynamic_cast<const PoisonGas*>(player.gameManager->poisonGas.get())
                                         : nullptr;
    // Without active gas the centre stays empty, and InsideGas then accepts every point.
    if (gas && gas->active && gas->gameObject().activeInHierarchy()) {
        s.gasCentre = gas->transform().position();
        s.gasRadius = gas->Radius();
    }
    return s;
}

// The ray covers 60 units above and below the point: at y = 5 it runs from 65 down to -55. No hit
// counts as no land.
bool AutopilotSteering::IsLand(PhysicsWorld& physics, const Vector3& at) {
    // River volumes lie on the ground layer as triggers, so the ray stops on them.
    const auto hit = physics.Raycast({at.x, at.y + ProbeHeight, at.z}, Vector3::down(), ProbeLength, 1u << GroundLayer,
                                     true);
    return hit && hit->collider && GroundSearch::IsSurface(hit->collider->tag(), GroundSearch::SpawnSurfaces);
}

// A margin larger than the radius fails even at the centre: radius 50 less margin 60 leaves -10.
bool AutopilotSteering::InsideGas(const Surroundings& around, const Vector3& at, float margin) {
    return !around.gasCentre || FlatDistance(at, *around.gasCentre) <= around.gasRadius - margin;
}

std::optional<Vector3> AutopilotSteering::NearestPickup(const Surroundings& around, const Vector3& from,
                                                        bool heartsOnly, float reach, float gasMargin) {
    // Starting at the reach makes the one strict comparison both range limit and nearest test; on
    // a tie the first listed stays.
    float best = reach;
    std::optional<Vector3> nearest;
    for (const auto& p : around.pickups) {
        if (heartsOnly && !p.heart) continue;
        // One lying in the gas, or about to, costs more than it gives.
        if (!InsideGas(around, p.position, gasMargin)) continue;
        if (const float d = FlatDistance(p.position, from); d < best) {
            best = d;
            nearest = p.position;
        }
    }
    return nearest;
}

std::optional<Vector3> AutopilotSteering::Threat(const Surroundings& around, const Vector3& from) {
    // Toward the guns in range, the nearest weighing most.
    Vector3 sum;
    std::optional<Vector3> nearest;
    float nearestDistance = ThreatRange;
    for (const Vector3& e : around.enemies) {
        const float d = FlatDistance(e, from);
        // A car at practically the same spot gives no usable direction.
        if (d >= ThreatRange || d < 1e-3f) continue;
        const Vector3 toward = Flat(e - from);
        // The weight falls linearly to nothing at ThreatRange: 0.9 at 7 units, 0.5 at 35.
        sum += toward * (1.0f - d / ThreatRange);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = toward;
        }
    }
    if (!nearest) return std::nullopt;
    // Surrounded evenly: the nearest decides.
    return sum.magnitude() > 0.1f ? Flat(sum) : *nearest;
}

Vector3 AutopilotSteering::Heading(const Car& car, const Surroundings& around) {
    const Vector3 at = car.transform().position();
    // Radius 400 gives a margin of 120, radius 100 gives 60 instead of 30. Once the radius is
    // under 60, no place passes and the car keeps making for the centre.
    const float margin = around.gasCentre ? std::max(GasMarginLeast, GasMarginShare * around.gasRadius) : 0.0f;
    const Vector3 middle = around.gasCentre ? *around.gasCentre : IslandMiddle;
    auto toward = [&](const Vector3& p) {
        const Vector3 d = Flat(p - at);
        // Standing exactly on the target leaves no direction, so the car holds its course.
        return d == Vector3::zero() ? Flat(car.transform().forward()) : d;
    };
    // The gas first: it closes on everybody and its damage never stops.
    if (!InsideGas(around, at, margin)) return toward(middle);
    const bool hurt = car.nowHp < car.maxHp;
    if (hurt)
        if (auto heart = NearestPickup(around, at, true, HeartReach, margin)) return toward(*heart);
    // Hearts count here as well. A hurt car gets this far only when no heart qualified, so it
    // settles for a weapon.
    const auto pickup = NearestPickup(around, at, false, PickupReach, margin);
    const Vector3 goal = toward(pickup ? *pickup : middle);
    const auto threat = Threat(around, at);
    if (!threat) return goal;
    // Across their line of fire, on the side nearer the goal: guns that aim where the car
    // is, not where it will be, miss a car crossing in front of them.
    const Vector3 side{threat->z, 0.0f, -threat->x};
    const Vector3 across = Vector3::Dot(side, goal) >= 0.0f ? side : side * -1.0f;
    // Crossing outweighs the goal three to one. With the goal straight behind the gun, the course
    // is about 18 degrees off a pure crossing, so the car still gains ground.
    return Flat(across * 3.0f + goal);
}

AutopilotSteering::Steer AutopilotSteering::Toward(const Vector3& position, const Vector3& forward,
                                                   const Vector3& goal) {
    const Vector3 to = Flat(goal - position);
    if (to == Vector3::zero()) return Steer::Straight;
    // Positive angles are to the right; AvoidWater's probes rely on the same sign.
    const float angle = Vector3::SignedAngle(Flat(forward), to, Vector3::up());
    if (angle > OnCourseAngle) return Steer::Right;
    if (angle < -OnCourseAngle) return Steer::Left;
    return Steer::Straight;
}

std::optional<AutopilotSteering::Steer> AutopilotSteering::AvoidWater(PhysicsWorld& physics, const Vector3& position,
                                                                     const Vector3& forward, float speed,
                                                                     const Vector3& goal) {
    const Vector3 f = Flat(forward);
    // Speed 10 probes at 28 and 14 units, speed 40 at 48 and 24.
    const float far = std::max(GroundProbeFar, speed * GroundProbeTime);
    const float ahead = std::max(GroundProbeAhead, far * 0.5f);
    const bool nearDry = IsLand(physics, position + f * ahead);
    if (nearDry && IsLand(physics, position + f * far)) return std::nullopt;
    auto landToward = [&](float degrees) {
        return IsLand(physics, position + Quaternion::AngleAxis(degrees, Vector3::up()) * f * ahead);
    };
    const bool leftLand = landToward(-EscapeAngle);
    const bool rightLand = landToward(EscapeAngle);
    // A goal dead ahead is not left, so ties below go right.
    const bool goalLeft = Toward(position, forward, goal) == Steer::Left;
    if (leftLand && rightLand) return goalLeft ? Steer::Left : Steer::Right;
    if (leftLand) return Steer::Left;
    if (rightLand) return Steer::Right;
    // Both sides are wet: back off if the near point is wet too, otherwise use the remaining room
    // to turn toward the goal.
    if (!nearDry) return Steer::Reverse;
    return goalLeft ? Steer::Left : Steer::Right;
}

std::optional<AutopilotSteering::Steer> AutopilotSteering::AvoidObstacle(PhysicsWorld& physics, const Car& car,
                                                                        float speed) {
    const Transform& eye = car.checkFrontPoint ? car.checkFrontPoint->transform() : car.transform();
    // A second and a half ahead at speed: the car turns slowly when it is fast.
    const float reach = Mathf::Clamp(speed * ObstacleLookAheadTime, ObstacleLookAhead, ObstacleLookAheadMost);
    const auto hit = physics.SphereCast(eye.position(), ObstacleRadius, eye.forward(), reach,
                                        AICarControl::DefaultLayerMask, true);
    if (!hit || !hit->collider) return std::nullopt;
    const GameObject& obj = hit->collider->gameObject();
    // Pickups are what it came for; anything else, cars included, stops a car dead.
    if (AICarControl::IsGroundOrHarmless(obj) || obj.CompareTag("Item")) return std::nullopt;
    return AICarControl::DeflectsRight(hit->point - eye.position(), hit->normal) ? Steer::Right : Steer::Left;
}

AutopilotSteering::Decision AutopilotSteering::Decide(const Car& car, const Surroundings& around) {
    const Transform& t = car.transform();
    const Vector3 at = t.position();
    const float speed = SpeedOf(car);
    const Vector3 goal = at + Heading(car, around) * 100.0f;
    Decision d;
    // Whenever the button shows: triple torque costs nothing, and a slow car is the one
    // that gets shot, so it gets back to speed after every knock.
    d.turbo = speed < TurboButton::ShowBelowSpeed;
    auto* physics = car.scene().Get<PhysicsWorld>();
    // Without a physics world the car steers straight for the goal, with no probes.
    if (physics) {
        if (auto steer = AvoidWater(*physics, at, t.forward(), speed, goal)) {
            d.steer = *steer;
            return d;
        }
        if (auto steer = AvoidObstacle(*physics, car, speed)) {
            d.steer = *steer;
            return d;
        }
    }
    d.steer = Toward(at, t.forward(), goal);
    return d;
}

}  // namespace brim
