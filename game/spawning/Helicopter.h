#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/match/MatchServices.h"
#include "game/spawning/SpawnServices.h"

namespace brim {

// The helicopter that comes for the winner: placed 100 units from the camera rig at the
// moment of victory, it turns toward the rig, flies in, slows down and hovers above it,
// bobbing, its body tilting with its speed and turns. Inactive at every other time.
class Helicopter : public Behaviour<Helicopter>, public HelicopterApi, public HelicopterResetApi {
public:
    static constexpr float EntryDistance = 100.0f;
    static constexpr float Acceleration = 50.0f;  // units per second per second
    static constexpr float TiltRate = 25.0f;      // fraction of the tilt per second
    static constexpr float MaxTilt = 30.0f;

    Ref<GameObject> target;  // the camera rig
    Ref<GameObject> model;   // the body, whose local rotation carries the tilt
    Ref<GameObject> followPointRoot;
    Ref<GameObject> followPoint;
    float maxSpeed = 30.0f;
    float stopMoveMinDistance = 10.0f;
    float rotateSpeed = 30.0f;
    float currentSpeed = 0.0f;
    float targetSpeed = 0.0f;
    Vector3 direction;
    float distance = 0.0f;
    float flyHeight = 20.0f;
    float heightScale = 1.0f;
    float xScale = 1.0f;
    bool reverse = false;
    AudioClip rotorSound;  // looped while the helicopter flies

    void Active() override;
    void Unactive() override;
    void FindTarget();

    // The speed aimed at from a horizontal distance: 0 within the stop distance, rising to
    // maxSpeed over as many units again.
    static float TargetSpeed(float distance, float maxSpeed, float stopMoveMinDistance);

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void LookAtTarget(float dt);
    void MoveToTarget(float dt);
    void SimulationAnimation(float dt);
    void UpDown();

    Ref<GameObject> rotorAudio_;
};

}  // namespace brim
