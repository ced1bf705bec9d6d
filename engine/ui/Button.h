#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace brim {

class Widget;

// Makes the widget on its object tappable; the widget's rect is the hit area. Puts its
// object on UIRoot::ControlsLayer.
class Button : public Behaviour<Button> {
public:
    std::vector<std::function<void()>> onClick;   // press and release inside
    std::vector<std::function<void()>> onPress, onRelease;
    std::vector<std::function<void(bool)>> onHover;
    bool isEnabled = true;
    Color hoverColor{0.9f, 0.9f, 0.9f, 1};
    Color pressedColor{0.7f, 0.7f, 0.7f, 1};
    Color disabledColor{0.5f, 0.5f, 0.5f, 1};
    // When the widget is a Sprite, these names (if set) replace its picture in each state.
    std::string normalSprite, hoverSprite, pressedSprite, disabledSprite;

    // Answers input: active, enabled component and isEnabled.
    bool interactable() const;
    bool pressed() const { return pressed_; }
    bool hovered() const { return hovered_; }
    Widget* widget() const;

    // What the input router (or a test, or the autopilot) does to it.
    void Press();
    void Release();
    void Hover(bool over);
    void Click();

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ShowState();
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace brim
