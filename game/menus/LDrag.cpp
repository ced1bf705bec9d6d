/*
 * Moves a row of evenly spaced items along one axis, by finger or by index. Item i rests at minus
 * separationDistance times i, so a higher index means a lower coordinate. A drag runs through
 * BeginDrag, Drag and EndDrag, and LateUpdate keeps its hands off meanwhile. On release EndDrag
 * only chooses nowIndex; LateUpdate then glides there if the effect is InertiaAndSpringAndCenter,
 * while FastMove heads for fastMovePosition and ignores the index.
 */
#include "game/menus/LDrag.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"

namespace brim {

namespace {
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    // Keeps a long frame from carrying the row past its goal.
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}
// A drag past a bound moves the row this much of the finger's way.
constexpr float kOverdragResistance = 0.35f;
// A release this far (in spacings) from where the drag began steps to the neighbour.
constexpr float kSwipeStep = 0.15f;
}  // namespace

void LDrag::Awake() {
    // Starts as the current position, so FastMove holds the row still until another goal is set.
    if (movementTarget) fastMovePosition = movementTarget->transform().localPosition();
}

float LDrag::dt() const { return static_cast<float>(time().deltaTime); }

float LDrag::Coordinate() const {
    if (!movementTarget) return 0.0f;
    const Vector3 p = movementTarget->transform().localPosition();
    return dragDirection == DragDirection::Vertical ? p.y : p.x;
}

void LDrag::SetCoordinate(float c) {
    if (!movementTarget) return;
    Vector3 p = movementTarget->transform().localPosition();
    (dragDirection == DragDirection::Vertical ? p.y : p.x) = c;
    movementTarget->transform().SetLocalPosition(p);
}

void LDrag::LateUpdate() {
    if (!movementTarget || dragging_) return;
    if (dragEffect == DragEffect::FastMove) {
        LerpToPosition();
        return;
    }
    const float c = Coordinate();
    // Eases back a share of the excess each frame: with max 0, a row at 40 and a frame of 0.02 s,
    // the share is 0.2 and the row goes to 32.
    if (c < min || c > max) SetCoordinate(c + (std::clamp(c, min, max) - c) * std::clamp(dt() * 10.0f, 0.0f, 1.0f));
    switch (dragEffect) {
        case DragEffect::Inertia: {
            const float now = Coordinate();
            // Inertia doesn't wait for that easing: a row still outside is put on the bound in the
            // same frame.
            if (now <= min || now >= max) SetCoordinate(std::clamp(now, min, max));
            break;
        }
        case DragEffect::InertiaAndSpringAndCenter:
            LerpToCenter();
            break;
        default:
            break;
    }
}

void LDrag::OnClickRight() { nowIndex = std::min(nowIndex + 1, indexMax); }

void LDrag::OnClickLeft() { nowIndex = std::max(nowIndex - 1, indexMin); }

void LDrag::SetNowIndex(int index) {
    // Jumps without gliding and without clamping, so the index must already lie between indexMin
    // and indexMax. With a spacing of 300, index 2 lands at -600. Unlike SetCoordinate, this also
    // zeroes the other axes.
    const float c = -static_cast<float>(separationDistance) * static_cast<float>(index);
    if (movementTarget) {
        if (dragDirection == DragDirection::Horizontal) movementTarget->transform().SetLocalPosition({c, 0, 0});
        else if (dragDirection == DragDirection::Vertical) movementTarget->transform().SetLocalPosition({0, c, 0});
    }
    nowIndex = index;
}

void LDrag::LerpToCenter() {
    if (!movementTarget) return;
    const Vector3 p = movementTarget->transform().localPosition();
    Vector3 target = p;
    (dragDirection == DragDirection::Vertical ? target.y : target.x) =
        -static_cast<float>(separationDistance) * static_cast<float>(nowIndex);
    movementTarget->transform().SetLocalPosition(Lerp(p, target, dt() * 5.0f));
}

void LDrag::LerpToPosition() {
    if (!movementTarget) return;
    movementTarget->transform().SetLocalPosition(
        Lerp(movementTarget->transform().localPosition(), fastMovePosition, dt() * 10.0f));
}

void LDrag::BeginDrag() {
    dragging_ = true;
    dragStart_ = Coordinate();
}

void LDrag::Drag(float delta) {
    if (!dragging_) return;
    const float c = Coordinate();
    // Only movement further outward is damped; coming back follows the finger in full. At max, a
    // delta of 20 moves the row 7.
    const bool outside = (c <= min && delta < 0) || (c >= max && delta > 0);
    SetCoordinate(c + (outside ? delta * kOverdragResistance : delta));
}

void LDrag::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    // Without a spacing there are no items to choose between, and the divisions below would be by
    // zero.
    if (separationDistance == 0) return;
    const float spacing = static_cast<float>(separationDistance);
    const float c = Coordinate();
    int index = static_cast<int>(std::lround(-c / spacing));
    // A short swipe still pages: the row moves left, the next item comes in.
    const float moved = (c - dragStart_) / spacing;
    const int from = static_cast<int>(std::lround(-dragStart_ / spacing));
    // Steps only if rounding came back to the starting item. With a spacing of 300, a drag from
    // -300 to -360 still rounds to 1, but moved is -0.2, so it goes to 2; released at -340 it
    // stays on 1.
    if (index == from && std::fabs(moved) >= kSwipeStep) index += moved < 0 ? 1 : -1;
    nowIndex = std::clamp(index, indexMin, indexMax);
}

}  // namespace brim
