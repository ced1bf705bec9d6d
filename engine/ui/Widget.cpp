/*
 * Works out where a widget's rect lies, how opaque it is and whether a point hits it. Nothing is
 * cached: each call reads the current fields and parent chain. The pivot and size give a local
 * rect, which corners and hit tests place through the same local-to-UI transform.
 */
#include "engine/ui/Widget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiSpace.h"

namespace brim {

float Widget::FinalAlpha() const {
    float a = color.a;
    // An ancestor without a widget is passed over and does not end the walk.
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (const Widget* w = o->GetComponent<Widget>()) a *= w->color.a;
    return a;
}

// TopRight with size 100 × 40 gives (-100, -40), so LocalRect runs from there to (0, 0).
Vector2 Widget::PivotOffset(Pivot pivot, Vector2 size) {
    float fx = 0.5f, fy = 0.5f;  // where the pivot lies across the rect, 0..1 from the bottom-left
    switch (pivot) {
        case Pivot::Center: break;
        case Pivot::Left: fx = 0; break;
        case Pivot::Right: fx = 1; break;
        case Pivot::Top: fy = 1; break;
        case Pivot::Bottom: fy = 0; break;
        case Pivot::TopLeft: fx = 0; fy = 1; break;
        case Pivot::TopRight: fx = 1; fy = 1; break;
        case Pivot::BottomLeft: fx = 0; fy = 0; break;
        case Pivot::BottomRight: fx = 1; fy = 0; break;
    }
    return {-fx * size.x, -fy * size.y};
}

UiRect Widget::LocalRect() const {
    const Vector2 o = PivotOffset(pivot, size);
    return {o.x, o.y, o.x + size.x, o.y + size.y};
}

UiAffine Widget::LocalToUI() const { return UiSpace::ObjectToUI(gameObject()); }

void Widget::UICorners(Vector2 out[4]) const { LocalToUI().Corners(LocalRect(), out); }

Color Widget::DrawColor(float finalAlpha) const {
    Color c = color * tint;
    // Replaces the product's alpha, since finalAlpha already holds the widget's own.
    c.a = finalAlpha * tint.a;
    return c;
}

// Testing in local space keeps the check exact for a rotated widget.
bool Widget::ContainsUI(Vector2 ui) const { return LocalRect().Contains(LocalToUI().Inverse().Apply(ui)); }

UIRoot* Widget::root() const { return UiSpace::RootOf(gameObject()); }

}  // namespace brim
