/*
 * Feeds hand-made touch and key events to PlayerCarControl and checks the forward flag and
 * steering value it produces, and that the steering value also reaches SimpleCarController. Events
 * are queued first; Frame() then opens an input frame and ticks the scene, so a test queues its
 * events, calls Frame() and checks afterwards. SetUp builds a fresh scene for each test and runs
 * one frame without events before the test body.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "game/vehicles/PlayerCarControl.h"
#include "game/vehicles/SimpleCarController.h"

namespace brim {
namespace {

using T = InputEvent::Type;

// The player's car (no body: only the drive command matters), the 2D interface with one
// on-screen control, and input fed by hand. The screen is 1280 x 720.
class PlayerCarControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Provide<Input>(&input);
        scene.BuildScene("ui", [&](Scene& s) {
            GameObject& uiObj = s.CreateObject("UI");
            ui = &uiObj.AddComponent<UIRoot>();
            // With a fixed width of 1280 the split between the halves lies at x = 640, whatever
            // display the test runs on.
            ui->SetScreenSizeOverride({1280, 720});
            GameObject& button = s.CreateObject("TurboButton", &uiObj);
            button.transform().SetLocalPosition({-300, 200, 0});
            button.AddComponent<Sprite>().size = {100, 100};
            button.AddComponent<Button>();
            // A picture without a control in the mirrored spot does not count as one.
            GameObject& other = s.CreateObject("Decor", &uiObj);
            other.transform().SetLocalPosition({300, 200, 0});
            other.AddComponent<Sprite>().size = {100, 100};
            GameObject& car = s.CreateObject("Car");
            controller = &car.AddComponent<SimpleCarController>();
            control = &car.AddComponent<PlayerCarControl>();
        });
        Frame();
    }
    Vector2 ScreenOf(Vector2 ui_) const { return ui->UIToScreen(ui_); }
    void Touch(T type, std::int64_t finger, Vector2 at) { input.Enqueue(InputEvent::TouchAt(type, finger, at)); }
    void Key(T type, brim::Key k) { input.Enqueue(InputEvent::KeyEvent(type, k)); }
    void Frame() {
        // The queued events have to be taken into the input frame before the tick in which the
        // control reads them.
        input.BeginFrame();
        scene.Tick(0.02);
    }
    // Steering takes the exact values -1, 0 and 1 in these tests, so plain equality is enough for
    // the floats.
    void Expect(bool forward, float steer, const char* what) {
        EXPECT_EQ(control->forward, forward) << what;
        EXPECT_EQ(control->steerInput, steer) << what;
        EXPECT_EQ(controller->steerInput, steer) << what << ": the command reached the car";
    }

    // Both left points have x below 640 and right has x above it; left2 gives a second finger
    // another place on the same half.
    const Vector2 left{200, 300};
    const Vector2 left2{500, 100};
    const Vector2 right{1000, 300};
    // Declared before the scene, which is given its address, so it is destroyed after the scene.
    Input input;
    Scene scene;
    SimpleCarController* controller = nullptr;
    PlayerCarControl* control = nullptr;
    UIRoot* ui = nullptr;
};

TEST_F(PlayerCarControlTest, HalvesSteerAndBothHalvesReverseKeepingTheSteering) {
    Expect(true, 0.0f, "nothing held");
    Touch(T::TouchDown, 1, left);
    Frame();
    Expect(true, -1.0f, "left half");
    Touch(T::TouchDown, 2, right);
    Frame();
    Expect(false, -1.0f, "both halves back up and keep steering left");
    // Finger 2 still holds the right half, so lifting finger 1 ends the reversing and turns the
    // steering from -1 to 1.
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
    // The event carried finger 1, but the stored id is 0, because the input hands out its own ids.
    // Finger 2 had a different one, so its end did not release the side.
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
    // The second frame shows that the side stays held after the frame that brought the cancel.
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
    const Vector2 onButton = ScreenOf({-300, 200});
    // The later checks need the control and the other left touches to share a half; this stops the
    // test if the layout ever moves the control across the middle.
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
    // This point is in the right half while finger 2 still holds the left, so a touch that counts
    // shows up as reversing with the steering kept at -1.
    Touch(T::TouchDown, 3, ScreenOf({300, 200}));
    Frame();
    Expect(false, -1.0f, "a picture that is not a control steers");
}

TEST_F(PlayerCarControlTest, ArrowKeysSteerAndTheirReleaseClearsTheSideEvenUnderAFinger) {
    Key(T::KeyDown, brim::Key::Right);
    Frame();
    Expect(true, 1.0f, "right arrow");
    Key(T::KeyUp, brim::Key::Right);
    Frame();
    Expect(true, 0.0f, "released");
    // The finger stays down for the rest of the test, so left is held by touch and key together
    // when the key goes up.
    Touch(T::TouchDown, 1, left);
    Key(T::KeyDown, brim::Key::Left);
    Frame();
    Key(T::KeyUp, brim::Key::Left);
    Frame();
    Expect(true, 0.0f, "the arrow's release clears left although a finger holds it");
    Key(T::KeyDown, brim::Key::Left);
    Key(T::KeyDown, brim::Key::Right);
    // Both arrows arrive in the same frame, so only the direction is checked and not which side
    // the steering takes.
    Frame();
    EXPECT_FALSE(control->forward) << "both arrows back up";
}

}  // namespace
}  // namespace brim
