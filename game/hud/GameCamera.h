#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/match/MatchServices.h"

namespace brim {

class BlurEffect;
class Camera;

// The camera rig (tag "GameCamera"): follows the player's car with a look-ahead, zooms out
// with speed, carries the sound listener onto the car and fades a blur in under menus. It is
// the reference point of every distance test.
class GameCamera : public Behaviour<GameCamera>, public CameraBlurApi {
public:
    static constexpr float StartSize = 18.0f;
    static constexpr float BlurTarget = 3.0f;
    // Metres of look-ahead per km/h.
    static constexpr float LookAhead = 0.31f;
    // km/h at which the size doubles from minSize.
    static constexpr float ZoomSpeed = 120.0f;
    // The most of the half view, from the centre, that the car may drift: it stays a sixth of
    // the screen clear of every edge, with room for its own length.
    static constexpr float KeepInViewFraction = 0.6f;

    Ref<BlurEffect> blur;
    float size = 18.0f;
    float minSize = 18.0f;
    float maxSize = 36.0f;
    Ref<GameObject> player;  // the player's car, found by tag "Player"; empty until found
    Ref<GameObject> audioListener;
    Vector3 oldPosition;
    Ref<Camera> myCamera;
    int kmh = 0;
    Vector3 targetPosition;
    bool blurStart = false;
    float followSpeed = 1.0f;
    bool oldEffect = false;

    void Active();
    void FindPlayer();
    void Reset();
    void SetPosition(const Vector3& position);
    void SetMinSize(float _minSize) { minSize = _minSize; }
    void OpenBlur() override;
    void CloseBlur() override;

    // Where distance tests measure from: the player's car when there is one, else the rig.
    Vector3 ReferencePoint() const;

    // The zoom goal for a speed: minSize growing by minSize per 120 km/h, within the limits.
    static float SizeForSpeed(int kmh, float minSize, float maxSize);
    // The rig's goal for a car at `carPosition` facing `carForward` at `kmh`.
    static Vector3 LookAheadTarget(const Vector3& carPosition, const Vector3& carForward, int kmh);
    // Whole km/h from a displacement over one step.
    static int Kmh(const Vector3& from, const Vector3& to, float stepTime);
    // The rig moved just enough that the car, seen through a camera with those right and up
    // directions, half-height and aspect, lies within KeepInViewFraction of the centre.
    static Vector3 KeepInView(const Vector3& rig, const Vector3& car, const Vector3& right, const Vector3& up,
                              float halfHeight, float aspect);

    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void FollowPlayer();
    void CalculateSpeed();
};

}  // namespace brim
