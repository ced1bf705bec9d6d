#include "game/match/Autopilot.h"

#include <array>

#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRoot.h"
#include "game/match/GameManager.h"
#include "game/match/MatchDriver.h"
#include "game/menus/GameOverMenu.h"
#include "game/vehicles/Car.h"

namespace brim {

void Autopilot::Start() {
    InvokeRepeating("Decide", DecisionPeriod, DecisionPeriod, [this] { Decide(); });
}

Car* Autopilot::PlayerCar() const {
    GameObject* obj = scene().FindWithTag("Player");
    Car* car = obj ? obj->GetComponent<Car>() : nullptr;
    return car && !car->beDestroy ? car : nullptr;
}

void Autopilot::Decide() {
    Car* car = GameManager::gameState == GameState::Start ? PlayerCar() : nullptr;
    decision = car ? AutopilotSteering::Decide(*car, AutopilotSteering::Surroundings::Of(*car))
                   : AutopilotSteering::Decision{};
}

bool Autopilot::Tap(std::string_view control) {
    // Only the overlay's own tree: a touch reaches no button outside it, and a walk over the
    // whole scene (thousands of objects) cost a late frame more than all its UI.
    UIRoot* ui = scene().Get<UIRoot>();
    GameObject* obj = ui ? Scene::Find(ui->gameObject(), control) : nullptr;
    Button* button = obj ? obj->GetComponent<Button>() : nullptr;
    if (!button || !button->interactable()) return false;
    button->Click();
    return true;
}

void Autopilot::Update() {
    if (finished()) return;
    MatchDriver driver(scene());
    GameManager* gm = driver.manager();
    if (!gm) return;
    if (gm->gameOverMenu && gm->gameOverMenu->gameObject().activeInHierarchy()) {
        Hold(false, false);
        stage = Stage::Finished;
        return;
    }
    // The screens' own buttons where the UI has them, else the controls they are bound to.
    switch (GameManager::gameState) {
        case GameState::StandBy:
            if (stage == Stage::WaitingForStart && (Tap("StartGameButton") || driver.PressStart()))
                stage = Stage::Driving;
            break;
        case GameState::Pause:
            if (!Tap("ResumeButton")) driver.PressResume();
            break;
        case GameState::Start: {
            // A first run's tutorial pages, each as soon as it can be closed.
            if (Tap("EndButton")) break;
            using Steer = AutopilotSteering::Steer;
            const Steer steer = decision.steer;
            Hold(steer == Steer::Left || steer == Steer::Reverse, steer == Steer::Right || steer == Steer::Reverse);
            // Only while the button shows; a press uses it up.
            if (decision.turbo && Tap("TurboButton")) decision.turbo = false;
            break;
        }
        case GameState::End:
            Hold(false, false);
            // The win screen's control appears a few seconds in.
            if (!Tap("WinContinueButton")) driver.PressWinContinue();
            break;
    }
}

void Autopilot::Hold(bool left, bool right) {
    if (left != leftHeld) Touch(LeftThumb, left, true);
    if (right != rightHeld) Touch(RightThumb, right, false);
    leftHeld = left;
    rightHeld = right;
}

Vector2 Autopilot::ThumbPoint(bool leftHalf) const {
    float width = 1280.0f, height = 720.0f;
    if (const auto* platform = scene().Get<Platform>()) {
        width = static_cast<float>(platform->screenWidth());
        height = static_cast<float>(platform->screenHeight());
    }
    // Where thumbs rest, low on each half; a spot on a control would not steer.
    const auto* ui = scene().Get<UIRoot>();
    static constexpr std::array<Vector2, 4> kSpots = {Vector2{0.3f, 0.35f}, Vector2{0.3f, 0.6f},
                                                      Vector2{0.15f, 0.5f}, Vector2{0.4f, 0.15f}};
    for (const Vector2& spot : kSpots) {
        const Vector2 at{width * (leftHalf ? spot.x : 1.0f - spot.x), height * spot.y};
        if (!ui || !ui->ControlAt(at)) return at;
    }
    return {width * (leftHalf ? kSpots[0].x : 1.0f - kSpots[0].x), height * kSpots[0].y};
}

void Autopilot::Touch(std::int64_t thumb, bool down, bool leftHalf) {
    Input* input = scene().Get<Input>();
    if (!input) return;
    input->Enqueue(InputEvent::TouchAt(down ? InputEvent::Type::TouchDown : InputEvent::Type::TouchUp, thumb,
                                       ThumbPoint(leftHalf)));
}

}  // namespace brim
