/*
 * Converts between screen pixels and UI units, finds the button under a point and fills the
 * overlay's draw list. VirtualSizeFor sets the scale that both conversions share, for the current
 * screen or for a size the caller passes. Drawing and hit testing go through the same
 * UiTreeWalker, so a touch follows the order and clip used for drawing. Awake and OnDestroy hand
 * the scene service from one root to another, and Update passes the frame's input to the router.
 */
#include "engine/ui/UIRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTreeWalker.h"
#include "engine/ui/Widget.h"

namespace brim {

Vector2 UIRoot::ScreenSize() const {
    // Both sides must be above 0, or the override is ignored.
    if (screenOverride_.x > 0 && screenOverride_.y > 0) return screenOverride_;
    if (const Renderer* r = scene().Get<Renderer>(); r && r->screenWidth() > 0 && r->screenHeight() > 0)
        return {static_cast<float>(r->screenWidth()), static_cast<float>(r->screenHeight())};
    return {1280, 720};
}

// Either result keeps the screen's aspect, so one scale serves x and y. With manualHeight 720 and
// minWidth 600, a 720 x 1280 screen would be 720 * 0.5625 = 405 units wide, under 600, so the UI
// becomes 600 x 1066.7.
Vector2 UIRoot::VirtualSizeFor(Vector2 screen) const {
    const float h = static_cast<float>(manualHeight > 0 ? manualHeight : 720);
    if (screen.y <= 0) return {h, h};
    const float aspect = screen.x / screen.y;
    const float w = static_cast<float>(minWidth);
    if (aspect > 0 && h * aspect < w) return {w, w / aspect};
    return {h * aspect, h};
}

Vector2 UIRoot::ScreenToUIFor(Vector2 p, Vector2 screen) const {
    // On a 1920 x 1080 screen with a UI 720 units tall, s is 0.667 and the point (1920, 1080)
    // becomes (640, 360).
    const float s = screen.y > 0 ? VirtualSizeFor(screen).y / screen.y : 1.0f;
    return {(p.x - screen.x * 0.5f) * s, (p.y - screen.y * 0.5f) * s};
}

Vector2 UIRoot::UIToScreenFor(Vector2 ui, Vector2 screen) const {
    const float s = screen.y > 0 ? screen.y / VirtualSizeFor(screen).y : 1.0f;
    return {ui.x * s + screen.x * 0.5f, ui.y * s + screen.y * 0.5f};
}

Vector2 UIRoot::VirtualSize() const { return VirtualSizeFor(ScreenSize()); }
Vector2 UIRoot::ScreenToUI(Vector2 p) const { return ScreenToUIFor(p, ScreenSize()); }
Vector2 UIRoot::UIToScreen(Vector2 ui) const { return UIToScreenFor(ui, ScreenSize()); }

Button* UIRoot::ButtonAt(Vector2 screenPixels) const {
    if (!isActiveAndEnabled()) return nullptr;  // a hidden overlay takes no touches
    const Vector2 screen = ScreenSize();
    const Vector2 ui = ScreenToUIFor(screenPixels, screen);
    Button* hit = nullptr;
    UiTreeWalker(*this, screen).Walk([&](Widget& w, const UiFillContext& ctx) {
        if (ctx.clip.enabled() &&
            (screenPixels.x < static_cast<float>(ctx.clip.x) || screenPixels.x > static_cast<float>(ctx.clip.x + ctx.clip.w) ||
             screenPixels.y < static_cast<float>(ctx.clip.y) || screenPixels.y > static_cast<float>(ctx.clip.y + ctx.clip.h)))
            return;
        Button* b = w.gameObject().GetComponent<Button>();
        // A button that is not interactable is passed over, so one drawn beneath it can still take
        // the touch.
        if (!b || !b->interactable()) return;
        if (w.LocalRect().Contains(ctx.toUI.Inverse().Apply(ui))) hit = b;  // later in drawing order = on top
    });
    return hit;
}

GameObject* UIRoot::ControlAt(Vector2 screenPixels) const {
    Button* b = ButtonAt(screenPixels);
    return b ? &b->gameObject() : nullptr;
}

void UIRoot::BuildDrawList(UiDrawList& list, int screenWidth, int screenHeight) {
    const Vector2 screen{static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    // Cleared before the enabled test, so a disabled root leaves an empty list instead of the
    // previous contents.
    list.Clear(VirtualSizeFor(screen));
    if (!isActiveAndEnabled()) return;
    UiTreeWalker(*this, screen).Walk([&](Widget& w, const UiFillContext& ctx) { w.Fill(list, ctx); });
}

void UIRoot::BuildDrawList(UiDrawList& list) {
    const Vector2 s = ScreenSize();
    BuildDrawList(list, static_cast<int>(s.x), static_cast<int>(s.y));
}

void UIRoot::Awake() {
    // The newest root answers; the one it covers answers again once this one goes.
    if (UIRoot* current = scene().Get<UIRoot>(); current != this) previous_ = current;
    scene().Provide<UIRoot>(this);
    scene().Provide<UiLayer>(this);
}

void UIRoot::OnDestroy() {
    // A covered root that goes away leaves the newer one in service.
    if (scene().Get<UIRoot>() != this) return;
    UIRoot* back = previous_.get();
    scene().Provide<UIRoot>(back);
    scene().Provide<UiLayer>(back);
}

void UIRoot::Update() {
    if (const Input* input = scene().Get<Input>()) input_.Route(*this, *input);
}

}  // namespace brim
