#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace brim {

class AudioSource;
class Camera;
class Rigidbody;
class SimpleCarController;
class WheelCollider;

// One wheel of a car: measures its ground with a ray, places the visible wheel, and shows
// skid marks, surface trails and the brake squeal while it is on screen.
class Wheel : public Behaviour<Wheel> {
public:
    static constexpr int OnSky = -1;
    static constexpr int OnRoad = 0;
    static constexpr int OnLawn = 1;
    static constexpr int OnDesert = 2;

    struct ScreenRect {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
        bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    };

    Ref<WheelCollider> wheelCollider;
    Ref<GameObject> wheelModel;  // the visible wheel; may be absent
    AudioClip brakeSound;        // may be empty
    Ref<GameObject> wheelTrail_Template, desertTrail_Template, lawnTrail_Template;

    Ref<GameObject> wheelTrail;  // the skid mark attached now
    Ref<GameObject> nowTrail;    // the surface trail attached now
    Ref<AudioSource> brake_AudioSource;

    bool isGrounded = false;
    float suspensionDistance = 0.0f;  // from the wheel down to the ground its suspension last met
    bool isSkid = false;
    float skidActiveTime = 0.0f;
    bool isBrake = false;
    bool visible = true;
    int OnWhat = OnSky;
    int OnWhat_Old = OnSky;
    ScreenRect screenRect;

    // Skid test with the car's speed and steering angle; then remembers the braking state.
    void UpdateWheel(bool isBrake, float currentVelocity, float currentSteerAngle);
    void BeDestroy();
    void CheckVisible();

    void Awake() override;
    void Update() override;

private:
    void ReadGround();
    void PlaceModel();
    void ShowSkidMark();
    void DetachSkidMark();
    void PlaySqueal();
    void StopSqueal();
    void UpdateSurfaceTrail();
    void DropTrail();

    Ref<SimpleCarController> controller_;
    Ref<Rigidbody> rigidbody_;
    Ref<Camera> mainCamera_;
};

}  // namespace brim
