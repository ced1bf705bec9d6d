#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/UiGeometry.h"
#include "game/hud/FlagType.h"
#include "game/vehicles/CarServices.h"

namespace brim {

class Camera;
class FlagUI;
class FlagUIManager;
class UIRoot;

// The edge marker of one object: each frame it tests range and visibility and, while the
// object is in range but off screen, shows its FlagUI on the screen border pointing at it.
// Any object gets one by adding the component and calling Initialize.
class Flag : public Behaviour<Flag>, public FlagApi {
public:
    static constexpr int show = 1;
    static constexpr int hide = 0;
    // 300 units from the camera rig, squared.
    static constexpr float SqrRange = 90000.0f;

    FlagType flagType = FlagType::UnknownPoint;
    Ref<GameObject> target;  // the camera rig
    Ref<FlagUI> flagUI;
    Ref<GameObject> flagUITransform;
    Ref<UIRoot> uiCamera;
    Ref<Camera> mainCam;
    Ref<Camera> gameCamera;
    float nowAngle = 360.0f;
    bool needFixTextureAngle = false;
    bool visible = false;
    bool active = false;
    bool outRange = true;
    bool oldOutRange = true;
    bool discovered = false;
    int state = hide;
    int oldState = hide;
    UiRect screenRect;

    void Initialize(FlagType flagType, bool needFixTextureAngle, bool isHideRealFlag) override;
    void RecycleFlagUI() override;

    // Angle from a to b about n in (0, 360]: up gives 360, left 90, down 180, right 270
    // for a = up and n = forward.
    static float SignedAngleBetween(const Vector3& a, const Vector3& b, const Vector3& n);
    // Where the ray from the centre of a w x h screen at `angle` meets its border, in pixels
    // from the bottom-left.
    static Vector2 MoveAlongBorder(float angle, float w, float h);

    void LateUpdate() override;
    void OnDestroy() override;

private:
    Ref<FlagUIManager> manager_;
    Vector2 ScreenSize() const;
    // The object on screen in pixels of `size`, z its depth in front of the camera.
    Vector3 ScreenPoint(Vector2 size) const;
    void UpdateState();
    void PlaceOnBorder(const Vector3& screenPoint, Vector2 size);
};

}  // namespace brim
