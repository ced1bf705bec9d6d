/*
 * Update moves the outline colour a step toward the current leg's target, and from2To flips once a
 * leg has lasted longer than duration.
 */
#include "game/hud/UILabelOutLineColor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"

namespace brim {

void UILabelOutLineColor::Awake() {
    if (!uiLabel) uiLabel = gameObject().GetComponent<Label>();
    isPlaying = true;
    ResetToBeginning();
}

void UILabelOutLineColor::Play() {
    if (isPlaying) return;
    isPlaying = true;
    ResetToBeginning();
}

void UILabelOutLineColor::ResetToBeginning() {
    // A duration of 2 gives a speed of 2; zero or less gives 0, which avoids the division and
    // leaves the colour still.
    speed = duration > 0 ? (1.0f / duration) * 4.0f : 0.0f;
    time = Component::time().time;
    from2To = true;
    if (Label* label = uiLabel.get()) label->outlineColor = from;
}

void UILabelOutLineColor::Update() {
    if (isPlaying) SetOutLineColor();
}

void UILabelOutLineColor::SetOutLineColor() {
    const Time& clock = Component::time();
    if (Label* label = uiLabel.get()) {
        // The share is of the remaining way, so the change slows near the target; the clamp stops
        // a long frame from overshooting.
        const float t = Mathf::Clamp(clock.deltaTime * speed, 0.0f, 1.0f);
        label->outlineColor = Color::Lerp(label->outlineColor, from2To ? to : from, t);
    }
    if (clock.time - time > duration) {
        from2To = !from2To;
        time = clock.time;
    }
}

}  // namespace brim
