/*
 * Feeds made-up touch, key and lifecycle events to a headless platform and checks the input state
 * seen in each frame. Events are queued with Push and take effect at PumpEvents, and one pump
 * counts as one frame. That makes the grouping of pushes between pumps the real subject of the
 * tests: it decides phases, movement deltas and one-frame key states. Resolution and pause
 * handling are checked through the same queue.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/HeadlessPlatform.h"

namespace brim {
namespace {

using T = InputEvent::Type;

InputEvent Down(std::int64_t f, float x, float y) { return InputEvent::TouchAt(T::TouchDown, f, {x, y}); }
InputEvent Move(std::int64_t f, float x, float y) { return InputEvent::TouchAt(T::TouchMove, f, {x, y}); }
InputEvent Up(std::int64_t f, float x, float y) { return InputEvent::TouchAt(T::TouchUp, f, {x, y}); }
// A cancel needs no position, so an empty one is passed.
InputEvent Cancel(std::int64_t f) { return InputEvent::TouchAt(T::TouchCancel, f, {}); }

// The two outer lists run in parallel: the test reads phases[f] for each frame f, so every frame
// needs an entry, even an empty one.
struct PhaseCase {
    const char* name;
    std::vector<std::vector<InputEvent>> frames;  // events pushed before each frame
    std::vector<std::vector<TouchPhase>> phases;  // touch phases seen in each frame, in order
};

class TouchPhases : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(TouchPhases, FollowTheFingerFrameByFrame) {
    const PhaseCase& c = GetParam();
    HeadlessPlatform platform;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
        for (const InputEvent& e : c.frames[f]) platform.Push(e);
        platform.PumpEvents();
        const Input& in = platform.input();
        std::vector<TouchPhase> seen;
        for (int i = 0; i < in.touchCount(); ++i) seen.push_back(in.GetTouch(i).phase);
        EXPECT_EQ(seen, c.phases[f]) << c.name << ", frame " << f;
    }
}

using P = TouchPhase;
// When a finger lands and lifts within one frame, its end is held back to the next, so Began is
// still seen. A move in the landing frame does not replace Began. Touches are listed in order of
// arrival, and an ended one stays for a single frame. In "two fingers" the second finger therefore
// moves up to index 0 in the last frame.
INSTANTIATE_TEST_SUITE_P(
    Input, TouchPhases,
    ::testing::Values(
        PhaseCase{"hold still", {{Down(5, 10, 10)}, {}, {Up(5, 10, 10)}, {}},
                  {{P::Began}, {P::Stationary}, {P::Ended}, {}}},
        PhaseCase{"drag", {{Down(5, 10, 10)}, {Move(5, 20, 10)}, {}, {Up(5, 20, 10)}},
                  {{P::Began}, {P::Moved}, {P::Stationary}, {P::Ended}}},
        PhaseCase{"tap inside one frame still begins", {{Down(5, 1, 1), Up(5, 1, 1)}, {}, {}},
                  {{P::Began}, {P::Ended}, {}}},
        PhaseCase{"cancel", {{Down(5, 1, 1)}, {Cancel(5)}, {}}, {{P::Began}, {P::Canceled}, {}}},
        PhaseCase{"move in the frame it began stays Began", {{Down(5, 1, 1), Move(5, 3, 1)}, {}},
                  {{P::Began}, {P::Stationary}}},
        PhaseCase{"two fingers", {{Down(1, 1, 1)}, {Down(2, 5, 5), Move(1, 2, 2)}, {Up(1, 2, 2)}, {}},
                  {{P::Began}, {P::Moved, P::Began}, {P::Ended, P::Stationary}, {P::Stationary}}},
        PhaseCase{"stray move and up are ignored", {{Move(9, 1, 1), Up(9, 1, 1)}}, {{}}}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "hold still"
        // becomes hold_still.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Input, FingerIdsAreSmallAndReusedAfterTheFingerIsGone) {
    HeadlessPlatform platform;
    platform.Push(Down(1000, 0, 0));
    platform.Push(Down(2000, 0, 0));
    platform.PumpEvents();
    EXPECT_EQ(platform.input().GetTouch(0).fingerId, 0);
    EXPECT_EQ(platform.input().GetTouch(1).fingerId, 1);
    // The lifted finger is still listed, as ended, after the first pump. Only the second pump
    // frees its id 0 for the next finger.
    platform.Push(Up(1000, 0, 0));
    platform.PumpEvents();
    platform.PumpEvents();  // the ended finger is dropped now
    platform.Push(Down(3000, 0, 0));
    platform.PumpEvents();
    ASSERT_EQ(platform.input().touchCount(), 2);
    // List position and id are separate: the remaining finger moves to index 0 but keeps id 1,
    // while the new one is appended with the freed id 0.
    EXPECT_EQ(platform.input().GetTouch(0).fingerId, 1);
    EXPECT_EQ(platform.input().GetTouch(1).fingerId, 0);
}

TEST(Input, DeltaIsTheMovementSinceTheLastFrame) {
    HeadlessPlatform platform;
    platform.Push(Down(1, 10, 10));
    platform.PumpEvents();
    platform.Push(Move(1, 15, 12));
    platform.Push(Move(1, 20, 20));
    platform.PumpEvents();
    const Touch& t = platform.input().GetTouch(0);
    EXPECT_EQ(t.position, Vector2(20, 20));
    // Both moves count together, from (10, 10) to (20, 20); the last move alone would give (5, 8).
    EXPECT_EQ(t.deltaPosition, Vector2(10, 10));
    platform.PumpEvents();
    EXPECT_EQ(platform.input().GetTouch(0).deltaPosition, Vector2(0, 0));
}

TEST(Input, KeysArePressedAndReleasedForOneFrameAndHeldBetween) {
    HeadlessPlatform platform;
    platform.Push(InputEvent::KeyEvent(T::KeyDown, Key::Left));
    platform.PumpEvents();
    // Taken once and read after later pumps, so it must refer to the live state and not to a copy.
    const Input& in = platform.input();
    EXPECT_TRUE(in.GetKeyDown(Key::Left));
    EXPECT_TRUE(in.GetKey(Key::Left));
    EXPECT_FALSE(in.GetKeyUp(Key::Left));
    platform.Push(InputEvent::KeyEvent(T::KeyDown, Key::Left));  // auto-repeat
    platform.PumpEvents();
    EXPECT_FALSE(in.GetKeyDown(Key::Left));
    EXPECT_TRUE(in.GetKey(Key::Left));
    platform.Push(InputEvent::KeyEvent(T::KeyUp, Key::Left));
    platform.PumpEvents();
    EXPECT_TRUE(in.GetKeyUp(Key::Left));
    EXPECT_FALSE(in.GetKey(Key::Left));
    platform.PumpEvents();
    EXPECT_FALSE(in.GetKeyUp(Key::Left));
    EXPECT_FALSE(in.GetKey(Key::Right));
}

TEST(Input, PauseResumeQuitAndResizeReachThePlatform) {
    HeadlessPlatform platform(800, 480, "zh-CN");
    EXPECT_EQ(platform.preferredLanguage(), "zh");
    std::vector<bool> calls;
    platform.AddPauseListener([&](bool p) { calls.push_back(p); });
    platform.Push(InputEvent::Of(T::Pause));
    platform.Push(InputEvent::Of(T::Pause));  // "will" and "did" both arrive
    platform.Resize(1024, 600);
    platform.PumpEvents();
    EXPECT_TRUE(platform.paused());
    EXPECT_EQ(platform.screenWidth(), 1024);
    EXPECT_EQ(platform.screenHeight(), 600);
    platform.Push(InputEvent::Of(T::Resume));
    platform.Push(InputEvent::Of(T::Quit));
    platform.PumpEvents();
    EXPECT_FALSE(platform.paused());
    EXPECT_TRUE(platform.quitRequested());
    // The repeated pause must not reach the listener again, so two pauses and a resume make only
    // two calls.
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    // Only the latest pump's resume and quit are kept; events from the earlier pump are gone.
    EXPECT_EQ(platform.input().frameEvents().size(), 2u);
}

TEST(Input, AChosenResolutionScalesTouchesAndTheScreenSize) {
    HeadlessPlatform platform(2560, 1440);
    platform.SetResolution(1280, 720);
    EXPECT_EQ(platform.screenWidth(), 1280);
    EXPECT_EQ(platform.screenHeight(), 720);
    EXPECT_EQ(platform.drawableWidth(), 2560);
    platform.Push(Down(1, 2000, 400));
    platform.PumpEvents();
    // Touches arrive in drawable pixels and are scaled by 1280 / 2560 and 720 / 1440, so (2000,
    // 400) is halved.
    EXPECT_EQ(platform.input().GetTouch(0).position, Vector2(1000, 200));
    // A zero size drops the chosen resolution and returns to the drawable one, so the same pixel
    // position is then reported unscaled.
    platform.SetResolution(0, 0);
    EXPECT_EQ(platform.screenWidth(), 2560);
    platform.Push(Move(1, 2000, 400));
    platform.PumpEvents();
    EXPECT_EQ(platform.input().GetTouch(0).position, Vector2(2000, 400));
}

}  // namespace
}  // namespace brim
