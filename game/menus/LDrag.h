#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace brim {

enum class DragDirection { Horizontal = 0, Vertical = 1 };
enum class DragEffect { Inertia = 0, InertiaAndSpring = 1, InertiaAndSpringAndCenter = 2, FastMove = 3 };

// A row (or column) of items at a fixed spacing under one moving object, one of them the
// selected `nowIndex`. Each frame, after everything else, it eases the row back inside its
// bounds and glides the selected item to the centre. A finger or the mouse may also drag
// the row; letting go selects the item nearest the centre (or the next one for a short
// swipe) and the glide snaps to it.
class LDrag : public Behaviour<LDrag> {
public:
    DragDirection dragDirection = DragDirection::Horizontal;
    DragEffect dragEffect = DragEffect::InertiaAndSpringAndCenter;
    Ref<GameObject> movementTarget;
    float min = 0.0f;
    float max = 0.0f;
    int separationDistance = 1;
    int indexMin = 0;
    int indexMax = 0;
    int nowIndex = 0;
    Vector3 fastMovePosition;

    void Awake() override;
    void LateUpdate() override;

    void OnClickRight();
    void OnClickLeft();
    void SetNowIndex(int index);
    void LerpToCenter();
    void LerpToPosition();

    // Dragging, in the list's units: while a drag runs the row follows it (with resistance
    // past the bounds) and the settling waits.
    void BeginDrag();
    void Drag(float delta);
    void EndDrag();
    bool dragging() const { return dragging_; }

    // The list's coordinate of the row now.
    float Coordinate() const;

private:
    void SetCoordinate(float c);
    float dt() const;

    bool dragging_ = false;
    float dragStart_ = 0.0f;
};

}  // namespace brim
