/*
 * Runs tweens over a fixed frame step and checks the value they have written after a known number
 * of frames. Eight frames make one second, so frames * 0.125 / duration gives the expected
 * progress, and Move's range of 0 to 100 turns that into a percentage. The tests follow a tween
 * through delay, finish, repeat, reset, reverse and pause. Tweens advance inside the scene's
 * frames, so a change to a tween or to the time scale shows in the next Run, except for
 * ResetToBeginning, which applies its value at once.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "tests/core/CoreTestKit.h"

namespace brim {
namespace {

constexpr double kDt = 0.125;  // exact in binary: frame sums hit the tween's ends exactly

class Tweens : public ::testing::Test {
protected:
    // The scene has to be declared before obj: members are initialised in this order, and obj is
    // created from the scene.
    Scene scene;
    GameObject& obj = scene.CreateObject("Mover");

    TweenPosition& Move(float duration, TweenStyle style, float delay = 0) {
        auto& t = obj.AddComponent<TweenPosition>();
        t.from = {0, 0, 0};
        t.to = {100, 0, 0};
        t.duration = duration;
        t.style = style;
        t.delay = delay;
        return t;
    }
    float X() const { return obj.transform().localPosition().x; }
    void Run(int frames) { testkit::Frames(scene, frames, kDt); }
};

TEST_F(Tweens, OnceReachesItsEndStopsAndReportsOnce) {
    auto& t = Move(1.0f, TweenStyle::Once);
    int finished = 0;
    t.onFinished.push_back([&] { ++finished; });
    // 4 * 0.125 = 0.5 of the one-second tween. The 10 frames that follow go well past its end, to
    // show that it neither overshoots nor reports again.
    Run(4);
    EXPECT_NEAR(X(), 50, 1e-3);
    EXPECT_TRUE(t.enabled());
    Run(10);
    EXPECT_FLOAT_EQ(X(), 100);
    EXPECT_FALSE(t.enabled()) << "a finished Once tween disables itself";
    EXPECT_EQ(finished, 1);
}

TEST_F(Tweens, DelayHoldsTheStart) {
    Move(1.0f, TweenStyle::Once, 0.5f);
    // Four frames use up exactly the delay of 0.5 s; the next four are the first half of the
    // movement.
    Run(4);
    EXPECT_NEAR(X(), 0, 1e-3);
    Run(4);
    EXPECT_NEAR(X(), 50, 1e-3);
}

struct StyleCase {
    TweenStyle style;
    int frames;
    float x;
};
class TweenStyles : public Tweens, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(TweenStyles, RepeatAsTheStyleSays) {
    const StyleCase c = GetParam();
    auto& t = Move(1.0f, c.style);
    int finished = 0;
    t.onFinished.push_back([&] { ++finished; });
    Run(c.frames);
    EXPECT_NEAR(X(), c.x, 1e-2) << "after " << c.frames << " frames";
    EXPECT_TRUE(t.enabled()) << "repeating tweens never stop";
    EXPECT_EQ(finished, 0);
}

// 10 frames are 1.25 s: Loop has started again and stands at 25, while PingPong is on its way back
// at 75. After 18 frames, 2.25 s, PingPong is going forward again at 25. At 6 frames both are
// still in their first pass, at 75.
INSTANTIATE_TEST_SUITE_P(Tweens, TweenStyles,
                         ::testing::Values(StyleCase{TweenStyle::Loop, 10, 25}, StyleCase{TweenStyle::Loop, 6, 75},
                                           StyleCase{TweenStyle::PingPong, 10, 75},
                                           StyleCase{TweenStyle::PingPong, 18, 25},
                                           StyleCase{TweenStyle::PingPong, 6, 75}));

TEST_F(Tweens, ResetToBeginningAndPlayRunsItAgain) {
    auto& t = Move(1.0f, TweenStyle::Once);
    int finished = 0;
    t.onFinished.push_back([&] { ++finished; });
    Run(12);
    ASSERT_FALSE(t.enabled());
    t.ResetToBeginning();
    EXPECT_FLOAT_EQ(X(), 0) << "the start value is applied at once";
    t.Play();
    // 3 * 0.125 = 0.375 of the way. The 10 frames after that finish the second run, which brings
    // the handler's count to two.
    Run(3);
    EXPECT_NEAR(X(), 37.5, 1e-3);
    Run(10);
    EXPECT_EQ(finished, 2);
}

TEST_F(Tweens, PlayReverseGoesBackAndFinishesAtTheStart) {
    auto& t = Move(1.0f, TweenStyle::Once);
    Run(12);
    int finished = 0;
    // The handler is added after the forward run has ended, so it counts the reverse run alone.
    t.onFinished.push_back([&] { ++finished; });
    t.PlayReverse();
    Run(4);
    EXPECT_NEAR(X(), 50, 1e-3);
    Run(10);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_EQ(finished, 1);
}

TEST_F(Tweens, StandStillAtTimeScaleZeroUnlessTheyIgnoreIt) {
    auto& scaled = Move(1.0f, TweenStyle::Once);
    GameObject& other = scene.CreateObject("Unscaled");
    auto& unscaled = other.AddComponent<TweenScale>();
    unscaled.from = {1, 1, 1};
    unscaled.to = {3, 3, 3};
    unscaled.ignoreTimeScale = true;
    Run(2);
    scene.time().timeScale = 0;
    Run(5);
    EXPECT_NEAR(X(), 25, 1e-3) << "paused: no movement";
    EXPECT_TRUE(scaled.enabled());
    // The unscaled tween saw all 2 + 5 frames, 0.875 s, and so reaches 1 + 2 * 0.875 = 2.75. The
    // scaled one stayed at its first 2 frames, 25.
    EXPECT_NEAR(other.transform().localScale().x, 1 + 2 * 0.875f, 1e-3) << "the unscaled clock runs on";
    scene.time().timeScale = 1;
    Run(2);
    EXPECT_NEAR(X(), 50, 1e-3);
}

TEST_F(Tweens, PauseDuringTheDelayKeepsItWaiting) {
    Move(1.0f, TweenStyle::Once, 0.25f);
    // The delay is two frames long. One passes before the pause and one after it, so the tween is
    // just starting at 0; had the ten paused frames counted, it would have moved already.
    Run(1);
    scene.time().timeScale = 0;
    Run(10);
    scene.time().timeScale = 1;
    Run(1);
    EXPECT_NEAR(X(), 0, 1e-3);
    Run(2);
    EXPECT_NEAR(X(), 25, 1e-3);
}

TEST_F(Tweens, AlphaRotationAndEasing) {
    auto& sprite = obj.AddComponent<Sprite>();
    auto& fade = obj.AddComponent<TweenAlpha>();
    fade.from = 1;
    fade.to = 0;
    auto& turn = obj.AddComponent<TweenRotation>();
    turn.to = {0, 0, 90};
    turn.method = TweenMethod::EaseIn;
    Run(4);
    EXPECT_NEAR(sprite.alpha(), 0.5f, 1e-3);
    EXPECT_NEAR(obj.transform().localEulerAngles().z, 90 * UITweener::Ease(TweenMethod::EaseIn, 0.5f), 0.05f);
    EXPECT_LT(UITweener::Ease(TweenMethod::EaseIn, 0.5f), 0.5f);
    EXPECT_GT(UITweener::Ease(TweenMethod::EaseOut, 0.5f), 0.5f);
    // Whatever curve a method follows between them, it must start at 0 and end at 1, or a tween
    // would miss its from and to values.
    for (TweenMethod m : {TweenMethod::Linear, TweenMethod::EaseIn, TweenMethod::EaseOut, TweenMethod::EaseInOut,
                          TweenMethod::BounceIn, TweenMethod::BounceOut}) {
        EXPECT_NEAR(UITweener::Ease(m, 0), 0, 1e-4);
        EXPECT_NEAR(UITweener::Ease(m, 1), 1, 1e-4);
    }
}

TEST_F(Tweens, HandlerThatReplaysKeepsItRunning) {
    auto& t = Move(0.5f, TweenStyle::Once);
    int finished = 0;
    // The handler restarts the tween from inside its own finish. The tween must not disable itself
    // after calling the handler, or the replay would be lost.
    t.onFinished.push_back([&] {
        if (++finished == 1) {
            t.ResetToBeginning();
            t.Play();
        }
    });
    // The tween lasts four frames, so six frames end the first run and go two into the second:
    // 0.25 / 0.5 is half-way. The second finish does not replay, which leaves the count at two.
    Run(6);
    EXPECT_TRUE(t.enabled());
    EXPECT_NEAR(X(), 50, 1e-3);
    Run(10);
    EXPECT_EQ(finished, 2);
}

}  // namespace
}  // namespace brim
