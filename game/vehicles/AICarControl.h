#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"

namespace brim {

class SimpleCarController;

// The computer's driver: always at full throttle toward the camera rig, which follows the
// player. Three timers think: the angle check picks left, right or straight, the distance
// check the top speed, and the obstacle check swerves around what stands ahead.
class AICarControl : public Behaviour<AICarControl> {
public:
    // Scenery and car bodies sit on layer 0; layer 11 is for solid blockers that are not
    // scenery. Ground tiles (8), volumes and pickups (2), car cores (9), projectiles (10)
    // and the gunners' spheres (12) are never obstacles.
    static constexpr int ObstacleLayer = 11;
    static constexpr std::uint32_t DefaultLayerMask = (1u << 0) | (1u << ObstacleLayer);
    static constexpr float TurnAngle = 20.0f;
    static constexpr float MaxReactionTime = 0.5f;
    static constexpr float NearDistanceSqr = 2500.0f;
    static constexpr float FarSpeed = 90.0f;
    static constexpr float NearSpeed = 60.0f;
    static constexpr float AvoidSpeed = 30.0f;
    static constexpr float CheckRadius = 2.0f;
    static constexpr float CheckDistance = 30.0f;

    Ref<SimpleCarController> simpleCarController;
    Ref<GameObject> target;
    Ref<GameObject> checkFrontPoint;
    std::uint32_t layer = DefaultLayerMask;
    bool forward = true;
    float steerInput = 0.0f;
    bool turnLeft = false;
    bool turnRight = false;
    bool isAvoidObstacles = false;
    bool avoidTurnLeft = false;
    bool avoidTurnRight = false;
    float reactionTime = 0.0f;
    float maxReactionTime = 0.0f;
    std::optional<RaycastHit> hit;

    void Start() override;
    void Update() override;

    void CalculateAngle();
    void CalculateDistance();
    void CheckFront();

    // Ground and harmless triggers the obstacle check looks through.
    static bool IsGroundOrHarmless(const GameObject& obj);
    // Which way a line of sight `d` turns off a surface with `normal`: true for right (or
    // straight back), false for left.
    static bool DeflectsRight(const Vector3& d, const Vector3& normal);
};

}  // namespace brim
