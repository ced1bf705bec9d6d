/*
 * Follows each finger from touch down to lift and drives the buttons' press, release, click and
 * hover calls. Route handles the frame's touches first, then lets go of fingers that were not
 * reported, and updates the hover last. Which button is meant is decided by UIRoot::ButtonAt, both
 * when a finger lands and when it lifts.
 */
#include "engine/ui/UiInputRouter.h"

#include <algorithm>

#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRoot.h"

namespace brim {

UiInputRouter::Finger* UiInputRouter::Find(std::int64_t id) {
    for (Finger& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

void UiInputRouter::Begin(UIRoot& root, std::int64_t id, Vector2 pos) {
    Button* b = root.ButtonAt(pos);
    Finger* f = Find(id);
    if (!f) {
        // A finger that lands on no button is tracked too, with a null pressed.
        fingers_.push_back({id, nullptr, true});
        f = &fingers_.back();
    }
    f->pressed = b;
    f->seen = true;
    if (b) b->Press();
}

void UiInputRouter::End(UIRoot& root, std::int64_t id, Vector2 pos, bool canceled) {
    Finger* f = Find(id);
    if (!f) return;
    // Copied out first, because f points into fingers_ and the erase invalidates it.
    Ref<Button> pressed = f->pressed;
    fingers_.erase(fingers_.begin() + (f - fingers_.data()));
    Button* b = pressed.get();
    if (!b) return;
    // A click needs the same button on top at the lift; sliding off it, even onto another button,
    // gives just a release.
    const bool inside = !canceled && b->interactable() && root.ButtonAt(pos) == b;
    b->Release();
    if (inside) b->Click();
}

void UiInputRouter::UpdateHover(UIRoot& root, const Input& input) {
    const bool mouseSpoke = std::any_of(input.frameEvents().begin(), input.frameEvents().end(),
                                        [](const InputEvent& e) { return e.finger == InputEvent::MouseFinger; });
    // Without a mouse event this frame the hover stays as it is, so touches alone don't move it.
    if (!mouseSpoke) return;
    Button* over = root.ButtonAt(input.mousePosition());
    if (hovered_.get() == over) return;
    if (Button* old = hovered_.get()) old->Hover(false);
    hovered_ = over;
    if (over) over->Hover(true);
}

void UiInputRouter::Route(UIRoot& root, const Input& input) {
    for (Finger& f : fingers_) f.seen = false;
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& t = input.GetTouch(i);
        switch (t.phase) {
            case TouchPhase::Began: Begin(root, t.fingerId, t.position); break;
            case TouchPhase::Ended: End(root, t.fingerId, t.position, false); break;
            case TouchPhase::Canceled: End(root, t.fingerId, t.position, true); break;
            default:
                if (Finger* f = Find(t.fingerId)) f->seen = true;
                break;
        }
    }
    // A finger that vanished without an end (the app lost focus) lets go without a click.
    for (std::size_t i = fingers_.size(); i-- > 0;) {
        if (fingers_[i].seen) continue;
        Ref<Button> pressed = fingers_[i].pressed;
        // The loop runs from the back, so the erase shifts only entries already checked.
        fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(i));
        if (Button* b = pressed.get()) b->Release();
    }
    UpdateHover(root, input);
}

}  // namespace brim
