#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace brim {

// Keeps its object at an edge, corner or the centre of the screen plus `offset` (UI units),
// whatever the phone's aspect. The position is set every LateUpdate from the UI root's size.
class UIAnchor : public Behaviour<UIAnchor> {
public:
    enum class Side { Center, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
    Side side = Side::Center;
    Vector2 offset;

    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }
    // Places the object now.
    void Apply();
    // Where the side lies in UI units for a virtual screen of that size.
    static Vector2 SidePoint(Side side, Vector2 virtualSize);
};

}  // namespace brim
