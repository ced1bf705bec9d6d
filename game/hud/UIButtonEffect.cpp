/*
 * Swaps the button's picture and shifts the sprite lying on it as the button is pressed, released
 * or toggled. Initialize records the sprite and the resting position that the later calls build
 * on. The blink is a repeating timer which Press stops and Release starts again, when the effect
 * is Alternates.
 */
#include "game/hud/UIButtonEffect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

namespace brim {

void UIButtonEffect::Initialize() {
    // Runs once, so a later call can't record a shifted position as the resting one.
    if (wasInitialize) return;
    wasInitialize = true;
    uiSprite = gameObject().GetComponent<Sprite>();
    if (playAtStart && buttonEffect == ButtonEffect::Alternates) StartAlternates();
    if (Sprite* on = uiSprite_OnTheButton.get())
        uiSprite_OnTheButton_originLocalPositionPosition = on->transform().localPosition();
}

void UIButtonEffect::StartAlternates() {
    // Cancelling first keeps repeated calls from stacking timers.
    CancelInvoke("Alternates");
    InvokeRepeating("Alternates", duration, duration, [this] { Alternates(); });
}

void UIButtonEffect::PlayEffect() {
    if (buttonEffect == ButtonEffect::Alternates) StartAlternates();
}

void UIButtonEffect::StopEffect() {
    if (buttonEffect == ButtonEffect::Alternates) StopAlternates();
}

void UIButtonEffect::Alternates() {
    if (index == 0) {
        Show(spriteName_normal);
        index = 1;
    } else {
        Show(spriteName_highlight);
        index = 0;
    }
}

void UIButtonEffect::Press() {
    if (buttonEffect == ButtonEffect::Alternates) StopAlternates();
    PlaceOnTheButton(pressY);
    Show(spriteName_press);
}

void UIButtonEffect::Release() {
    if (buttonEffect == ButtonEffect::Alternates) StartAlternates();
    PlaceOnTheButton(releaseY);
}

void UIButtonEffect::SetButtonState_On() { SetButtonState(true); }
void UIButtonEffect::SetButtonState_Off() { SetButtonState(false); }

void UIButtonEffect::SetButtonState(bool on) {
    // The state may be set before Awake has run, and the steps below need the sprite and its
    // resting position.
    Initialize();
    const std::string& name = on ? uiSprite_On_TextureName : uiSprite_Off_TextureName;
    // With one name for all three, neither a press nor the blink changes the toggle's look.
    spriteName_normal = spriteName_highlight = spriteName_press = name;
    Show(name);
    if (Button* button = gameObject().GetComponent<Button>()) button->normalSprite = button->disabledSprite = name;
    PlaceOnTheButton(on ? releaseY : 0.0f);
    if (Sprite* s = uiSprite_OnTheButton.get())
        s->spriteName = on ? uiSprite_OnTheButton_On_TextureName : uiSprite_OnTheButton_Off_TextureName;
}

void UIButtonEffect::BindTo(Button& button) {
    // The handler holds a Ref and tests it, so a press after this component is gone does nothing.
    button.onPress.push_back([self = Ref<UIButtonEffect>(this)] {
        if (self) self->Press();
    });
    button.onRelease.push_back([self = Ref<UIButtonEffect>(this)] {
        if (self) self->Release();
    });
}

void UIButtonEffect::Show(const std::string& spriteName) const {
    if (Sprite* s = uiSprite.get(); s && !spriteName.empty()) s->spriteName = spriteName;
}

// Offsets from the recorded position, not the current one, so HoverOver followed by Press still
// leaves the sprite at pressY, not twice as far.
void UIButtonEffect::PlaceOnTheButton(float y) const {
    if (Sprite* s = uiSprite_OnTheButton.get())
        s->transform().SetLocalPosition(uiSprite_OnTheButton_originLocalPositionPosition + Vector3{0, y, 0});
}

}  // namespace brim
