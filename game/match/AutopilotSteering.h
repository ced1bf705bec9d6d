#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace brim {

class Car;
class PhysicsWorld;

// Where a good driver would steer the player's car next, and when to press the turbo. In
// order: off the water and the island's edge, around scenery and cars ahead, back inside
// the gas circle before it closes, to medicine when hurt, across the line of fire of armed
// cars rather than at them or straight away, to weapons and medicine when healthy, and
// otherwise toward the middle of the safe circle. The guns aim and fire by themselves.
class AutopilotSteering {
public:
    enum class Steer { Straight, Left, Right, Reverse };

    // What the driver sees around the car, gathered once per decision.
    struct Surroundings {
        struct Pickup {
            Vector3 position;
            bool heart = false;
        };
        std::vector<Vector3> enemies;  // armed computer cars still in the match
        std::vector<Pickup> pickups;
        std::optional<Vector3> gasCentre;  // the safe circle, while it closes
        float gasRadius = 0.0f;

        static Surroundings Of(const Car& player);
    };

    struct Decision {
        Steer steer = Steer::Straight;
        bool turbo = false;
    };

    static constexpr float PickupReach = 250.0f;
    static constexpr float HeartReach = 400.0f;
    static constexpr float SightRange = 150.0f;
    // Guns reach 35 to 60 m; inside this the car dodges.
    static constexpr float ThreatRange = 70.0f;
    static constexpr float OnCourseAngle = 12.0f;
    static constexpr float ObstacleLookAhead = 22.0f;
    static constexpr float ObstacleLookAheadTime = 1.5f;
    static constexpr float ObstacleLookAheadMost = 60.0f;
    static constexpr float ObstacleRadius = 2.0f;
    static constexpr float GroundProbeAhead = 14.0f;
    static constexpr float GroundProbeFar = 28.0f;
    // Water is looked for this many seconds ahead at speed, so a fast car turns in time.
    static constexpr float GroundProbeTime = 1.2f;
    static constexpr float EscapeAngle = 55.0f;
    static constexpr float ProbeHeight = 60.0f;
    static constexpr float ProbeLength = 120.0f;
    // Inside the gas circle by at least this share of its radius (and this many metres).
    static constexpr float GasMarginShare = 0.3f;
    static constexpr float GasMarginLeast = 60.0f;
    static constexpr int GroundLayer = 8;
    static inline const Vector3 IslandMiddle{2000.0f, 0.0f, 2000.0f};

    static Decision Decide(const Car& car, const Surroundings& around);

    // Driveable land under (x, z): a ground surface, not the sea bed, a river or nothing.
    static bool IsLand(PhysicsWorld& physics, const Vector3& at);
    // Where the car heads for when nothing is in the way: a direction on the ground.
    static Vector3 Heading(const Car& car, const Surroundings& around);
    // Left or right toward `goal`, or straight when within OnCourseAngle.
    static Steer Toward(const Vector3& position, const Vector3& forward, const Vector3& goal);
    static bool InsideGas(const Surroundings& around, const Vector3& at, float margin);

private:
    static std::optional<Steer> AvoidWater(PhysicsWorld& physics, const Vector3& position, const Vector3& forward,
                                           float speed, const Vector3& goal);
    static std::optional<Steer> AvoidObstacle(PhysicsWorld& physics, const Car& car, float speed);
    static std::optional<Vector3> NearestPickup(const Surroundings& around, const Vector3& from, bool heartsOnly,
                                                float reach, float gasMargin);
    static std::optional<Vector3> Threat(const Surroundings& around, const Vector3& from);
};

}  // namespace brim
