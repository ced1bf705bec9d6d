/*
 * Keeps a marker on the screen's border pointing toward this object while it is in range but out
 * of view. Initialize takes a marker from the FlagUIManager, and until then LateUpdate does
 * nothing. Each LateUpdate works out outRange and visible, UpdateState turns them into show or
 * hide, and PlaceOnBorder then turns and moves a shown marker. RecycleFlagUI hands the marker back
 * and stops the updates until the next Initialize.
 */
#include "game/hud/Flag.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiSpace.h"
#include "game/hud/FlagUI.h"
#include "game/hud/FlagUIManager.h"
#include "game/match/GameManager.h"

namespace brim {

namespace {
float TanDeg(float degrees) { return std::tan(degrees * Mathf::Deg2Rad); }
}  // namespace

// The turn from a to b about n, above 0 and up to 360. With a up and n along +z, left gives 90 and
// right gives -90, so 270; equal directions give 360, not 0.
float Flag::SignedAngleBetween(const Vector3& a, const Vector3& b, const Vector3& n) {
    float angle = Vector3::Angle(a, b);
    if (Vector3::Dot(n, Vector3::Cross(a, b)) < 0) angle = -angle;
    if (angle <= 0) angle += 360.0f;
    return angle;
}

// Where a ray from the centre leaves a w x h screen with its origin at the bottom left; a runs
// from straight up through the left side, as SignedAngleBetween measures it. t and s are the
// angles from the vertical and horizontal axes to a corner. On 1280 x 720 t is about 60.6, so 45
// meets the top edge at (280, 720) and 90 the left edge at (0, 360).
Vector2 Flag::MoveAlongBorder(float a, float w, float h) {
    const float t = std::atan(w / h) * Mathf::Rad2Deg;
    const float s = std::atan(h / w) * Mathf::Rad2Deg;
    const float cx = w * 0.5f, cy = h * 0.5f;
    // Each branch measures from the nearest axis, so the tangent's angle goes no further than a
    // corner and stays short of 90, where it would blow up.
    if (a <= t) return {cx - cy * TanDeg(a), h};
    if (a <= 90) return {0, cy + cx * TanDeg(90 - a)};
    if (a <= 90 + s) return {0, cy - cx * TanDeg(a - 90)};
    if (a <= 180) return {cx - cy * TanDeg(180 - a), 0};
    if (a <= 180 + t) return {cx + cy * TanDeg(a - 180), 0};
    if (a <= 270) return {w, cy - cx * TanDeg(270 - a)};
    if (a <= 270 + s) return {w, cy + cx * TanDeg(a - 270)};
    return {cx + cy * TanDeg(360 - a), h};
}

void Flag::Initialize(FlagType _flagType, bool _needFixTextureAngle, bool isHideRealFlag) {
    // A second Initialize hands the first marker back rather than leaking it.
    RecycleFlagUI();
    flagType = _flagType;
    needFixTextureAngle = _needFixTextureAngle;
    active = true;

    GameObject* managerObj = scene().FindWithTag("FlagUIManager");
    FlagUIManager* manager = managerObj ? managerObj->GetComponent<FlagUIManager>() : nullptr;
    uiCamera = managerObj ? UiSpace::RootOf(*managerObj) : nullptr;
    // With no root found through the manager, the scene's own UIRoot serves.
    if (!uiCamera) uiCamera = scene().Get<UIRoot>();
    manager_ = manager;
    flagUI = manager ? manager->InstantiateFlagUI(flagType, isHideRealFlag) : nullptr;
    if (!flagUI) Log::Warning("no marker for '" + gameObject().name + "': FlagUIManager or its pool is missing");
    flagUITransform = flagUI ? &flagUI->gameObject() : nullptr;

    mainCam = gameCamera = Camera::Main(scene());
    target = scene().FindWithTag("GameCamera");
    // UpdateState acts only on changes, so the marker must really be hidden to match the hide
    // state set below.
    if (flagUI) flagUI->Hide();

    // Starting as out of range makes the first frame in range count as an arrival, which can play
    // the effect.
    outRange = oldOutRange = true;
    state = oldState = hide;
    discovered = visible = false;
    const Vector2 size = ScreenSize();
    screenRect = {0, 0, size.x, size.y};
}

void Flag::RecycleFlagUI() {
    // Makes repeated calls harmless: the marker goes back once, whether the owner, Initialize or
    // OnDestroy asks first.
    if (!active) return;
    active = false;
    if (flagUI) flagUI->Recycle();
    flagUI = nullptr;
    flagUITransform = nullptr;
}

Vector2 Flag::ScreenSize() const {
    if (uiCamera) return uiCamera->ScreenSize();
    const Camera* cam = mainCam.get();
    return cam ? Vector2{static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight())}
               : Vector2{1280, 720};
}

// Needs mainCam, which LateUpdate has checked. The viewport's (0.5, 0.5) becomes (640, 360) on
// 1280 x 720; z is passed on unscaled, and negative means behind the camera.
Vector3 Flag::ScreenPoint(Vector2 size) const {
    // Through the viewport, so the projection and the overlay agree on one screen size.
    const Vector3 v = mainCam->WorldToViewportPoint(transform().position());
    return {v.x * size.x, v.y * size.y, v.z};
}

void Flag::LateUpdate() {
    if (!active) return;
    if (!mainCam) mainCam = gameCamera = Camera::Main(scene());
    if (!mainCam) return;

    // Compares squares, so SqrRange is a squared distance. Without a target outRange keeps its
    // last value, true after Initialize.
    if (target) outRange = (target->transform().position() - transform().position()).sqrMagnitude() > SqrRange;

    const Vector2 size = ScreenSize();
    // Read every frame, like the border, so a turned or resized screen keeps both in step.
    screenRect = {0, 0, size.x, size.y};
    const Vector3 point = ScreenPoint(size);
    // The depth test matters because a point behind the camera can also project inside the
    // rectangle.
    visible = point.z >= 0 && screenRect.Contains({point.x, point.y});
    if (visible && !discovered) {
        // Latched until the next Initialize, so ShowRealFlag is called for the first sighting
        // only.
        discovered = true;
        if (flagUI) flagUI->ShowRealFlag();
    }

    UpdateState();
    if (state == show) PlaceOnBorder(point, size);
}

void Flag::UpdateState() {
    if (GameManager::gameState == GameState::End) {
        state = hide;
        if (oldState != hide) {
            oldState = hide;
            if (flagUI) flagUI->Hide();
        }
        return;
    }
    if (outRange || visible) {
        state = hide;
    } else {
        state = show;
        // Plays only in the frame that comes into range with the object off screen. If it is
        // visible on arrival, oldOutRange is cleared below and the effect is skipped.
        if (oldOutRange && flagUI) flagUI->ShowEffect();
    }
    oldOutRange = outRange;
    if (state != oldState) {
        oldState = state;
        if (!flagUI) return;
        if (state == show) flagUI->Show();
        else flagUI->Hide();
    }
}

void Flag::PlaceOnBorder(const Vector3& point, Vector2 size) {
    if (!flagUI || !uiCamera) return;
    GameObject& marker = flagUI->gameObject();
    Vector2 v = uiCamera->ScreenToUIFor({point.x, point.y}, size);
    // Behind a perspective camera the projection mirrors through the centre.
    if (point.z < 0) v = {-v.x, -v.y};
    // Only the direction of v counts, not its length.
    nowAngle = SignedAngleBetween({0, 1, 0}, {v.x, v.y, 0}, {0, 0, 1});
    const UiAffine space = manager_ ? manager_->MarkerSpace() : UiSpace::ParentToUI(marker);
    FlagUI::SetUIRotation(marker, nowAngle, space);

    // Clear of the HUD's controls and of the other markers where the manager can place it.
    const Vector2 border = manager_ ? manager_->PlaceMarker(nowAngle)
                                    : uiCamera->ScreenToUIFor(MoveAlongBorder(nowAngle, size.x, size.y), size);
    // border is in the overlay's coordinates while SetLocalPosition wants the parent's, so the
    // parent-to-overlay transform is applied backwards.
    const Vector2 local = space.Inverse().Apply(border);
    marker.transform().SetLocalPosition({local.x, local.y, 0});
    if (needFixTextureAngle) flagUI->FixTextureAngle(nowAngle);
}

void Flag::OnDestroy() {
    // An owner that forgot RecycleFlagUI would leave its marker on screen for good.
    RecycleFlagUI();
}

}  // namespace brim
