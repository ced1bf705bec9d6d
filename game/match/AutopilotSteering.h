#pragma once
#include <optional>

#include "engine/core/Math.h"

namespace brim {

class Car;
class PhysicsWorld;

// Where a careful driver would steer the player's car next: off the water and the island's
// edge first, around scenery and cars ahead second, and otherwise toward the nearest
// pickup in reach, else the middle of the island, away from the sea. The guns aim and
// fire by themselves, and the computer cars come looking for it anyway.
class AutopilotSteering {
public:
    enum class Steer { Straight, Left, Right, Reverse };

    static constexpr float PickupReach = 250.0f;
    static constexpr float OnCourseAngle = 12.0f;
    static constexpr float ObstacleLookAhead = 22.0f;
    static constexpr float ObstacleLookAheadTime = 1.5f;
    static constexpr float ObstacleLookAheadMost = 60.0f;
    static constexpr float ObstacleRadius = 2.0f;
    static constexpr float GroundProbeAhead = 14.0f;
    static constexpr float GroundProbeFar = 28.0f;
    static constexpr float EscapeAngle = 55.0f;
    static constexpr float ProbeHeight = 60.0f;
    static constexpr float ProbeLength = 120.0f;
    static constexpr int GroundLayer = 8;
    static inline const Vector3 IslandMiddle{2000.0f, 0.0f, 2000.0f};

    static Steer Decide(const Car& car);

    // Driveable land under (x, z): a ground surface, not the sea bed, a river or nothing.
    static bool IsLand(PhysicsWorld& physics, const Vector3& at);
    // Where the car heads for when nothing is in the way.
    static Vector3 Goal(const Vector3& from);
    // Left or right toward `goal`, or straight when within OnCourseAngle.
    static Steer Toward(const Vector3& position, const Vector3& forward, const Vector3& goal);

private:
    static std::optional<Steer> AvoidWater(PhysicsWorld& physics, const Vector3& position, const Vector3& forward,
                                           const Vector3& goal);
    static std::optional<Steer> AvoidObstacle(PhysicsWorld& physics, const Car& car);
};

}  // namespace brim
