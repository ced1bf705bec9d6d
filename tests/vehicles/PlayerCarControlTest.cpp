#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "game/vehicles/PlayerCarControl.h"
#include "game/vehicles/SimpleCarController.h"

namespace brim {
namespace {

using T = InputEvent::Type;

// The player's car (no body: only the drive command matters), the 2D interface camera with
// one on-screen control, and input fed by hand. The screen is 1280 wide.
class PlayerCarControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Provide<Input>(&input);
        scene.BuildScene("ui", [&](Scene& s) {
            GameObject& cam = s.CreateObject("UICamera");
            cam.SetTag(PlayerCarControl::UICameraTag);
            cam.transform().SetPosition({0, 1000, -10});
            auto& camera = cam.AddComponent<Camera>();
            camera.orthographicSize = 1.0f;
            GameObject& button = s.CreateObject("TurboButton");
            button.layer = PlayerCarControl::ControlsLayer;
            button.transform().SetPosition({-1.5f, 1000.8f, 0});
            button.AddComponent<BoxCollider>().size = {0.3f, 0.3f, 0.1f};
            // Something on another layer in the same spot does not count as a control.
            GameObject& other = s.CreateObject("Decor");
            other.transform().SetPosition({1.5f, 1000.8f, 0});
            other.AddComponent<BoxCollider>().size = {0.3f, 0.3f, 0.1f};
            GameObject& car = s.CreateObject("Car");
            controller = &car.AddComponent<SimpleCarController>();
            control = &car.AddComponent<PlayerCarControl>();
            uiCamera = &camera;
        });
        Frame();
    }
    Vector2 ScreenOf(const Vector3& world) const {
        const Vector3 p = uiCamera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    void Touch(T type, std::int64_t finger, Vector2 at) { input.Enqueue(InputEvent::TouchAt(type, finger, at)); }
    void Key(T type, brim::Key k) { input.Enqueue(InputEvent::KeyEvent(type, k)); }
    void Frame() {
        input.BeginFrame();
        scene.Tick(0.02);
    }
    void Expect(bool forward, float steer, const char* what) {
        EXPECT_EQ(control->forward, forward) << what;
        EXPECT_EQ(control->steerInput, steer) << what;
        EXPECT_EQ(controller->steerInput, steer) << what << ": the command reached the car";
    }

    const Vector2 left{200, 300};
    const Vector2 left2{500, 100};
    const Vector2 right{1000, 300};
    Input input;
    Scene scene;
    PhysicsWorld physics{scene};
    SimpleCarController* controller = nullptr;
    PlayerCarControl* control = nullptr;
    Camera* uiCamera = nullptr;
};

TEST_F(PlayerCarControlTest, HalvesSteerAndBothHalvesReverseKeepingTheSteering) {
    Expect(true, 0.0f, "nothing held");
    Touch(T::TouchDown, 1, left);
    Frame();
    Expect(true, -1.0f, "left half");
    Touch(T::TouchDown, 2, right);
    Frame();
    Expect(false, -1.0f, "both halves back up and keep steering left");
    Touch(T::TouchUp, 1, left);
    Frame();
    Expect(true, 1.0f, "right half");
    Touch(T::TouchUp, 2, right);
    Frame();
    Expect(true, 0.0f, "released");
    // The middle pixel column belongs to the right half.
    Touch(T::TouchDown, 3, {640, 10});
    Frame();
    Expect(true, 1.0f, "middle");
}

TEST_F(PlayerCarControlTest, ASecondFingerOnTheSameHalfIsIgnored) {
    Touch(T::TouchDown, 1, left);
    Frame();
    Touch(T::TouchDown, 2, left2);
    Frame();
    Touch(T::TouchUp, 2, left2);
    Frame();
    Expect(true, -1.0f, "lifting the second finger keeps the side");
    EXPECT_EQ(control->leftTouchID, 0);
    Touch(T::TouchUp, 1, left);
    Frame();
    Expect(true, 0.0f, "the first finger releases it");
    EXPECT_EQ(control->leftTouchID, PlayerCarControl::NoTouch);
}

TEST_F(PlayerCarControlTest, ACancelledTouchKeepsItsSideUntilItsFingerIdEnds) {
    Touch(T::TouchDown, 1, left);
    Frame();
    Touch(T::TouchMove, 1, right);
    Touch(T::TouchCancel, 1, right);
    Frame();
    Frame();
    Expect(true, -1.0f, "moving and cancelling change nothing");
    // A new finger gets the free id 0 again; it is ignored on the held side, and its end
    // releases the side.
    Touch(T::TouchDown, 5, left2);
    Frame();
    Expect(true, -1.0f, "still held");
    Touch(T::TouchUp, 5, left2);
    Frame();
    Expect(true, 0.0f, "the same finger id ended");
}

TEST_F(PlayerCarControlTest, TouchesThatBeginOnAControlNeverSteer) {
    const Vector2 onButton = ScreenOf({-1.5f, 1000.8f, 0});
    ASSERT_LT(onButton.x, 640.0f);
    Touch(T::TouchDown, 1, onButton);
    Frame();
    Expect(true, 0.0f, "on the control");
    Touch(T::TouchMove, 1, left);
    Frame();
    Expect(true, 0.0f, "sliding off does not steer");
    Touch(T::TouchDown, 2, left2);
    Frame();
    Expect(true, -1.0f, "a later touch on the same half steers");
    Touch(T::TouchDown, 3, ScreenOf({1.5f, 1000.8f, 0}));
    Frame();
    Expect(false, -1.0f, "other layers are not controls");
}

TEST_F(PlayerCarControlTest, ArrowKeysSteerAndTheirReleaseClearsTheSideEvenUnderAFinger) {
    Key(T::KeyDown, brim::Key::Right);
    Frame();
    Expect(true, 1.0f, "right arrow");
    Key(T::KeyUp, brim::Key::Right);
    Frame();
    Expect(true, 0.0f, "released");
    Touch(T::TouchDown, 1, left);
    Key(T::KeyDown, brim::Key::Left);
    Frame();
    Key(T::KeyUp, brim::Key::Left);
    Frame();
    Expect(true, 0.0f, "the arrow's release clears left although a finger holds it");
    Key(T::KeyDown, brim::Key::Left);
    Key(T::KeyDown, brim::Key::Right);
    Frame();
    EXPECT_FALSE(control->forward) << "both arrows back up";
}

}  // namespace
}  // namespace brim
