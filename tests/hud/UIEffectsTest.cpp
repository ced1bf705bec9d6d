// The small UI effects: the outline pulse's timing and easing, the button's pressed look,
// blinking and toggle states.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/hud/UIButtonEffect.h"
#include "game/hud/UILabelOutLineColor.h"

namespace brim {
namespace {

// Black to yellow: red runs from 0 to 1, so that one channel is enough to follow the pulse.
const Color kFrom{0, 0, 0, 1};
const Color kTo{1, 1, 0, 1};

class OutlinePulseTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.BuildScene("pulse", [&](Scene& s) {
            GameObject& obj = s.CreateObject("Warning");
            label = &obj.AddComponent<Label>();
            pulse = &obj.AddComponent<UILabelOutLineColor>();
            pulse->uiLabel = label;
            pulse->from = kFrom;
            pulse->to = kTo;
            pulse->duration = 1.0f;
        });
    }
    Scene scene;
    Label* label = nullptr;
    UILabelOutLineColor* pulse = nullptr;
};

// Recomputes the pulse beside the component, frame by frame, and compares colour and direction
// after each tick. The 72 frames take in four turns, so both directions are checked more than
// once.
TEST_F(OutlinePulseTest, HeadsForToForOneSecondThenBackForOneEasingByFourTimesTheFrame) {
    EXPECT_TRUE(pulse->isPlaying) << "plays from its creation";
    EXPECT_FLOAT_EQ(pulse->speed, 4.0f);
    EXPECT_EQ(label->outlineColor.r, 0.0f);
    const float dt = 0.0625f;  // exact in binary, so the legs end on whole frames
    float expected = 0.0f;  // the red channel goes 0 -> 1 and back
    bool towardTo = true;
    double legStart = 0.0, now = 0.0;
    for (int frame = 0; frame < 72; ++frame) {
        scene.Tick(dt);
        now += dt;
        const float goal = towardTo ? 1.0f : 0.0f;
        // Each frame covers a quarter of what is left (0.0625 * 4), giving 0.25, then 0.4375, and
        // so on. Red comes close to its goal but does not reach it before the turn. The step uses
        // the direction held before this frame's turn, so it must come ahead of the check below.
        expected += (goal - expected) * dt * 4.0f;
        // Strictly greater: sixteen frames make exactly 1.0 and do not turn, the seventeenth does.
        if (now - legStart > 1.0) {
            towardTo = !towardTo;
            legStart = now;
        }
        ASSERT_NEAR(label->outlineColor.r, expected, 1e-4f) << "frame " << frame;
        ASSERT_EQ(pulse->from2To, towardTo) << "frame " << frame;
    }
}

TEST_F(OutlinePulseTest, StopHoldsTheColourAndPlayStartsAgainFromFrom) {
    // Half a second leaves red near 0.89, away from both ends, so holding it can't be mistaken for
    // a reset or a finished leg.
    for (int i = 0; i < 10; ++i) scene.Tick(0.05f);
    pulse->Stop();
    const Color held = label->outlineColor;
    for (int i = 0; i < 10; ++i) scene.Tick(0.05f);
    EXPECT_EQ(label->outlineColor.r, held.r);
    pulse->Play();
    // Checked with no tick in between: Play itself must put the colour back and restart the leg's
    // clock.
    EXPECT_EQ(label->outlineColor.r, kFrom.r) << "from the beginning";
    EXPECT_TRUE(pulse->from2To);
    EXPECT_DOUBLE_EQ(pulse->time, scene.time().time);
}

class ButtonEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.BuildScene("button", [&](Scene& s) {
            GameObject& obj = s.CreateObject("Toggle");
            obj.SetActive(false);  // never shown yet
            sprite = &obj.AddComponent<Sprite>();
            button = &obj.AddComponent<Button>();
            effect = &obj.AddComponent<UIButtonEffect>();
            GameObject& icon = s.CreateObject("Icon", &obj);
            // The icon's resting height of 10 is the base for both offsets: released it sits at 10
            // + 2 = 12, pressed at 10 - 6 = 4.
            icon.transform().SetLocalPosition({0, 10, 0});
            onTop = &icon.AddComponent<Sprite>();
            effect->uiSprite_OnTheButton = onTop;
            effect->pressY = -6.0f;
            effect->releaseY = 2.0f;
            effect->uiSprite_On_TextureName = "Button_Green";
            effect->uiSprite_Off_TextureName = "Button_Gray";
            effect->uiSprite_OnTheButton_On_TextureName = "Music_On";
            effect->uiSprite_OnTheButton_Off_TextureName = "Music_Off";
        });
    }
    Scene scene;
    Sprite* sprite = nullptr;
    Sprite* onTop = nullptr;
    Button* button = nullptr;
    UIButtonEffect* effect = nullptr;
};

TEST_F(ButtonEffectTest, TogglesWorkBeforeTheButtonWasEverShown) {
    // The object is still inactive here, so the call has to do the effect's set-up itself before
    // it can change anything.
    effect->SetButtonState_On();
    EXPECT_TRUE(effect->wasInitialize);
    EXPECT_EQ(sprite->spriteName, "Button_Green");
    // The button keeps sprite names of its own, so they must follow the toggle along with the
    // sprite shown.
    EXPECT_EQ(button->normalSprite, "Button_Green");
    EXPECT_EQ(button->disabledSprite, "Button_Green");
    EXPECT_EQ(onTop->spriteName, "Music_On");
    EXPECT_EQ(onTop->transform().localPosition(), (Vector3{0, 12, 0})) << "raised by releaseY";
    effect->SetButtonState_Off();
    EXPECT_EQ(sprite->spriteName, "Button_Gray");
    EXPECT_EQ(effect->spriteName_press, "Button_Gray");
    EXPECT_EQ(onTop->spriteName, "Music_Off");
    // Off returns to the resting 10, so the raise from On is undone and does not add up over
    // repeated toggles.
    EXPECT_EQ(onTop->transform().localPosition(), (Vector3{0, 10, 0})) << "at its own place";
}

TEST_F(ButtonEffectTest, BlinksUntilPressedAndSinksWhileHeld) {
    effect->buttonEffect = ButtonEffect::Alternates;
    effect->playAtStart = true;
    effect->duration = 0.5f;
    effect->spriteName_normal = "Button_Yellow";
    effect->spriteName_highlight = "Button_Green";
    effect->spriteName_press = "Button_Yellow_Pressed";
    // Binding lets the test press and release the button itself and see the effect answer. It and
    // the settings above come before the object is first shown.
    effect->BindTo(*button);
    effect->gameObject().SetActive(true);
    const auto run = [&](double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.02) scene.Tick(0.02);
    };
    // Just past one 0.5 s period; the next run ends at 1.02 s, just past the second, when the
    // other sprite is due.
    run(0.52);
    EXPECT_EQ(sprite->spriteName, "Button_Yellow") << "first blink after one period";
    run(0.5);
    EXPECT_EQ(sprite->spriteName, "Button_Green");
    button->Press();
    EXPECT_EQ(sprite->spriteName, "Button_Yellow_Pressed");
    EXPECT_EQ(onTop->transform().localPosition(), (Vector3{0, 4, 0}));
    // Four periods long, so a blink that went on under the press would have replaced the pressed
    // sprite.
    run(2.0);
    EXPECT_EQ(sprite->spriteName, "Button_Yellow_Pressed") << "no blinking while held";
    button->Release();
    EXPECT_EQ(onTop->transform().localPosition(), (Vector3{0, 12, 0}));
    run(0.52);
    // Either blink sprite will do here; the check only asks that the pressed one is gone.
    EXPECT_NE(sprite->spriteName, "Button_Yellow_Pressed") << "blinks again";
}

}  // namespace
}  // namespace brim
