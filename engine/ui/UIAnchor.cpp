/*
 * Finds the anchor point in the root's units, with (0, 0) at the screen's centre, and converts it
 * into the parent's space before writing it as the local position.
 */
#include "engine/ui/UIAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiSpace.h"

namespace brim {

Vector2 UIAnchor::SidePoint(Side side, Vector2 v) {
    const float hx = v.x * 0.5f, hy = v.y * 0.5f;
    switch (side) {
        case Side::Center: return {0, 0};
        case Side::Left: return {-hx, 0};
        case Side::Right: return {hx, 0};
        case Side::Top: return {0, hy};
        case Side::Bottom: return {0, -hy};
        case Side::TopLeft: return {-hx, hy};
        case Side::TopRight: return {hx, hy};
        case Side::BottomLeft: return {-hx, -hy};
        case Side::BottomRight: return {hx, -hy};
    }
    return {0, 0};
}

void UIAnchor::Apply() {
    const UIRoot* root = UiSpace::RootOf(gameObject());
    if (!root) return;
    // On a 1280 x 720 virtual screen, TopRight with offset (-20, -10) gives (620, 350).
    const Vector2 ui = SidePoint(side, root->VirtualSize()) + offset;
    // The point is in the root's units; the parent may be moved, scaled or scrolled.
    const Vector2 local = UiSpace::ParentToUI(gameObject()).Inverse().Apply(ui);
    // Only x and y are anchored; z keeps whatever value it had.
    const Vector3 p = transform().localPosition();
    transform().SetLocalPosition({local.x, local.y, p.z});
}

}  // namespace brim
