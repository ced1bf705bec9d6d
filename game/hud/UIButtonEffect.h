#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace brim {

class Button;
class Sprite;

enum class ButtonEffect { None = 0, Alternates = 1 };

// A button's pressed look (its picture and the sprite on it move down while held), an
// optional blink between two pictures, and on/off looks for toggle buttons.
class UIButtonEffect : public Behaviour<UIButtonEffect> {
public:
    bool playAtStart = false;
    ButtonEffect buttonEffect = ButtonEffect::None;
    Ref<Sprite> uiSprite;  // the button's own, taken at creation
    int index = 0;
    std::string spriteName_normal, spriteName_highlight, spriteName_press;
    float duration = 0.5f;
    Ref<Sprite> uiSprite_OnTheButton;
    float pressY = -4.0f, releaseY = 0.0f;
    std::string uiSprite_On_TextureName, uiSprite_Off_TextureName;
    std::string uiSprite_OnTheButton_On_TextureName, uiSprite_OnTheButton_Off_TextureName;
    Vector3 uiSprite_OnTheButton_originLocalPositionPosition;
    bool wasInitialize = false;

    void Awake() override { Initialize(); }
    void Initialize();
    void StartAlternates();
    void StopAlternates() { CancelInvoke("Alternates"); }
    void PlayEffect();
    void StopEffect();
    void Alternates();
    void Press();
    void HoverOver() { Press(); }
    void DragOver() { Press(); }
    void Release();
    void HoverOut() { Release(); }
    void DragOut() { Release(); }
    void SetButtonState_On();
    void SetButtonState_Off();

    // Binds Press and Release to the button on the same object.
    void BindTo(Button& button);

private:
    void Show(const std::string& spriteName) const;
    void PlaceOnTheButton(float y) const;
    void SetButtonState(bool on);
};

}  // namespace brim
