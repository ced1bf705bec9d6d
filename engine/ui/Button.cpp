/*
 * Turns the input calls made on a button into handler runs and into the tint and picture of the
 * widget on its object. Press, Release and Hover store the state and show it before they run the
 * handlers. LateUpdate shows it again, which is how a direct write to isEnabled reaches the
 * widget.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

namespace brim {

namespace {
// Handlers may add or drop handlers of the same button; run a copy.
template <class Fn, class... Args>
void Fire(const std::vector<Fn>& handlers, Args... args) {
    const std::vector<Fn> copy = handlers;
    for (const Fn& fn : copy)
        if (fn) fn(args...);
}
}  // namespace

bool Button::interactable() const { return isEnabled && isActiveAndEnabled(); }

Widget* Button::widget() const { return gameObject().GetComponent<Widget>(); }

void Button::Awake() { gameObject().layer = UIRoot::ControlsLayer; }

void Button::Press() {
    pressed_ = true;
    ShowState();
    Fire(onPress);
}

void Button::Release() {
    // Disabling clears pressed_, so a release that comes after it runs no handlers.
    if (!pressed_) return;
    pressed_ = false;
    ShowState();
    Fire(onRelease);
}

void Button::Hover(bool over) {
    if (hovered_ == over) return;
    hovered_ = over;
    ShowState();
    Fire(onHover, over);
}

void Button::Click() { Fire(onClick); }

void Button::OnDisable() {
    pressed_ = hovered_ = false;
    if (Widget* w = widget()) w->tint = Color::white();
}

void Button::LateUpdate() { ShowState(); }

void Button::ShowState() {
    Widget* w = widget();
    if (!w) return;
    const bool off = !isEnabled;
    // Disabled wins over pressed, and pressed over hovered.
    w->tint = off ? disabledColor : pressed_ ? pressedColor : hovered_ ? hoverColor : Color::white();
    auto* sprite = dynamic_cast<Sprite*>(w);
    if (!sprite) return;
    // A state without a picture falls back to normalSprite; with both empty the sprite keeps its
    // name.
    const std::string& name = off ? disabledSprite : pressed_ ? pressedSprite : hovered_ ? hoverSprite : normalSprite;
    if (!name.empty()) sprite->spriteName = name;
    else if (!normalSprite.empty()) sprite->spriteName = normalSprite;
}

}  // namespace brim
