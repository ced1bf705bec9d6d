/*
 * Shows or hides the turbo button by the player's speed and passes turbo starts and stops to the
 * car controller. Two repeating checks find the player's car and then watch its speed; isShow and
 * isTurboing make repeated calls harmless.
 */
#include "game/vehicles/TurboButton.h"

#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "game/vehicles/SimpleCarController.h"

namespace brim {

void TurboButton::Awake() {
    // HideButton deactivates this very object, so the checks must keep running while it is
    // inactive, or nothing would bring the button back.
    InvokeRepeating("FindPlayer", 0.0, CheckPeriod, [this] { FindPlayer(); });
    InvokeRepeating("CheckCurrentSpeed", 0.0, CheckPeriod, [this] { CheckCurrentSpeed(); });
}

void TurboButton::Active() {
    ShowButton();
    isTurboing = false;
}

void TurboButton::FindPlayer() {
    if (mySimpleCarController) return;
    if (GameObject* player = scene().FindWithTag("Player"))
        mySimpleCarController = player->GetComponent<SimpleCarController>();
}

void TurboButton::CheckCurrentSpeed() {
    if (!mySimpleCarController) return;
    const float speed = mySimpleCarController->CurrentSpeed();
    // Between the two limits nothing changes: a button hidden at 59 m/s stays hidden at 45 and
    // returns below 40.
    if (speed > StopAboveSpeed) {
        HideButton();
        StopTurbo();
    } else if (speed < ShowBelowSpeed && !isTurboing) {
        ShowButton();
    }
}

void TurboButton::StartTurbo() {
    if (!mySimpleCarController || isTurboing) return;
    isTurboing = true;
    mySimpleCarController->StartTurbo();
    HideButton();
}

void TurboButton::StopTurbo() {
    if (!mySimpleCarController || !isTurboing) return;
    isTurboing = false;
    mySimpleCarController->StopTurbo();
}

void TurboButton::ShowButton() {
    if (isShow) return;
    isShow = true;
    gameObject().SetActive(true);
}

void TurboButton::HideButton() {
    if (!isShow) return;
    isShow = false;
    gameObject().SetActive(false);
}

void TurboButton::Update() {
    const Input* input = scene().Get<Input>();
    if (isShow && input && input->GetKeyDown(Key::Q)) StartTurbo();
}

}  // namespace brim
