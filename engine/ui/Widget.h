#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/ui/UiGeometry.h"

namespace brim {

class UiDrawList;
class UIRoot;
struct UiFillContext;

enum class Pivot { Center, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

// Base of everything drawn on the 2D overlay. The rect is `size` around the pivot point at the
// object's local origin; the transform chain up to the UI root places it.
class Widget : public Keyed<Widget> {
public:
    Color color{1, 1, 1, 1};
    Vector2 size{100, 100};
    Pivot pivot = Pivot::Center;
    int depth = 0;
    // False hides it and its subtree from drawing and input while it stays active.
    bool visible = true;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    // Own alpha times every ancestor widget's alpha.
    float FinalAlpha() const;

    // Set by a Button on the same object (hover/press/disabled colours); multiplies `color`.
    Color tint{1, 1, 1, 1};

    // The rect in the widget's own units, the pivot at (0, 0).
    UiRect LocalRect() const;
    // From this widget's local units to the root's UI units.
    UiAffine LocalToUI() const;
    // The rect's four corners in UI units (bottom-left, bottom-right, top-right, top-left).
    void UICorners(Vector2 out[4]) const;
    // The point (UI units) lies inside the rect.
    bool ContainsUI(Vector2 ui) const;
    // The UI root above this widget, or null when there is none.
    UIRoot* root() const;

    // `color` tinted, with the final alpha the walk computed (times the tint's).
    Color DrawColor(float finalAlpha) const;

    // Adds this widget's own quads (not its children's).
    virtual void Fill(UiDrawList& /*list*/, const UiFillContext& /*ctx*/) {}

    static Vector2 PivotOffset(Pivot pivot, Vector2 size);
};

}  // namespace brim
