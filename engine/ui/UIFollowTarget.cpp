/*
 * Pins an object to the spot where a world-space target appears on screen, going from world
 * position to pixels to UI units to the units of the object's parent; without a target, camera or
 * UI root the frame changes nothing.
 */
#include "engine/ui/UIFollowTarget.h"

#include "engine/core/Scene.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiSpace.h"
#include "engine/ui/Widget.h"

namespace brim {

void UIFollowTarget::LateUpdate() {
    GameObject* t = target.get();
    const Camera* cam = gameCamera ? gameCamera.get() : Camera::Main(scene());
    const UIRoot* root = UiSpace::RootOf(gameObject());
    if (!t || !cam || !root) return;
    const Vector3 screen = cam->WorldToScreenPoint(t->transform().position() + worldOffset);
    const Vector2 size = root->ScreenSize();
    visible_ = screen.z > 0 && screen.x >= 0 && screen.y >= 0 && screen.x <= size.x && screen.y <= size.y;
    // Set before the return below, so a target behind the camera still hides the widget.
    if (Widget* w = gameObject().GetComponent<Widget>()) w->visible = visible_ || !hideOffscreen;
    if (screen.z <= 0) return;  // behind the camera the projection mirrors: keep the last place
    const Vector2 ui = root->ScreenToUI({screen.x, screen.y});
    // localPosition is in the parent's units, so the UI point goes back through ParentToUI.
    const Vector2 local = UiSpace::ParentToUI(gameObject()).Inverse().Apply(ui);
    transform().SetLocalPosition({local.x, local.y, transform().localPosition().z});
}

}  // namespace brim
