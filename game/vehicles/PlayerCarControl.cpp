/*
 * Turns touches and arrow keys into a forward flag and a steering value, and hands both to the car
 * controller every frame. Touches and keys set the same two flags, turnLeft and turnRight, which
 * last between frames until a release clears them.
 */
#include "game/vehicles/PlayerCarControl.h"

#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRoot.h"
#include "game/vehicles/SimpleCarController.h"

namespace brim {

void PlayerCarControl::Start() { simpleCarController = gameObject().GetComponent<SimpleCarController>(); }

float PlayerCarControl::ScreenWidth() const {
    // The first source present wins; with none, 1280 puts the dividing line at 640.
    if (auto* platform = scene().Get<Platform>()) return static_cast<float>(platform->screenWidth());
    if (auto* ui = scene().Get<UIRoot>()) return ui->ScreenSize().x;
    if (Camera* cam = Camera::Main(scene())) return static_cast<float>(cam->pixelWidth());
    return 1280.0f;
}

bool PlayerCarControl::OnControl(const Touch& touch) const {
    const auto* ui = scene().Get<UIRoot>();
    const GameObject* control = ui ? ui->ControlAt(touch.position) : nullptr;
    return control && control->layer == ControlsLayer;
}

void PlayerCarControl::TouchBegan(const Touch& touch) {
    if (OnControl(touch)) return;
    if (touch.position.x < ScreenWidth() * 0.5f) {
        // The first finger down owns the side; a second one there is ignored until the owner
        // lifts.
        if (leftTouchID == NoTouch) {
            leftTouchID = touch.fingerId;
            turnLeft = true;
        }
    } else if (rightTouchID == NoTouch) {
        rightTouchID = touch.fingerId;
        turnRight = true;
    }
}

void PlayerCarControl::TouchEnded(const Touch& touch) {
    // Matched by finger, not position, so a thumb that slid across the middle still releases the
    // side it pressed.
    if (touch.fingerId == leftTouchID) {
        turnLeft = false;
        leftTouchID = NoTouch;
    } else if (touch.fingerId == rightTouchID) {
        turnRight = false;
        rightTouchID = NoTouch;
    }
}

void PlayerCarControl::Update() {
    if (const Input* input = scene().Get<Input>()) {
        for (int i = 0; i < input->touchCount(); ++i) {
            const Touch& touch = input->GetTouch(i);
            if (touch.phase == TouchPhase::Began) TouchBegan(touch);
            else if (touch.phase == TouchPhase::Ended) TouchEnded(touch);
        }
        if (input->GetKeyDown(Key::Left)) turnLeft = true;
        if (input->GetKeyUp(Key::Left)) turnLeft = false;
        if (input->GetKeyDown(Key::Right)) turnRight = true;
        if (input->GetKeyUp(Key::Right)) turnRight = false;
    }
    forward = true;
    // Pressing left and then adding right keeps steerInput at -1, so the car backs up with its
    // wheels still turned left.
    if (turnLeft && turnRight) forward = false;  // steering keeps its last value
    else steerInput = turnLeft ? -1.0f : (turnRight ? 1.0f : 0.0f);
    if (simpleCarController) simpleCarController->Drive(forward, steerInput);
}

}  // namespace brim
