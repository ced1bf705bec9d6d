/*
 * Feeds hand-built SDL events through SDL's own queue into a real platform object and checks the
 * input state that results. The tests push events, call PumpEvents to turn what is queued into one
 * frame of input, then read it back. The Input reference is taken once and read again after later
 * pumps, so its contents change under the test with every pump. The fixture opens a new 320x200
 * window for each test on the offscreen video driver, so no display is needed.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>

#include "engine/platform/SdlPlatform.h"

namespace brim {
namespace {

class SdlPlatformTest : public ::testing::Test {
protected:
    // The driver has to be in the environment before Open, because SDL reads it when video starts.
    // A failed ASSERT here makes gtest skip the test body, so the bodies use platform without a
    // null check.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions o;
        o.width = 320;
        o.height = 200;
        std::string error;
        platform = SdlPlatform::Open(o, &error);
        ASSERT_TRUE(platform) << error;
        platform->PumpEvents();  // the window's own start-up events
    }
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error, so comparing with 1 catches both ways of losing it.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // SDL_Event is a union, so the motion fields share memory with the button fields. They are
    // written last for a motion event, so theirs are the values that stand.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    static SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event KeyEv(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        return e;
    }
    std::unique_ptr<SdlPlatform> platform;
};

TEST_F(SdlPlatformTest, OpensAGlesWindowOffScreen) {
    EXPECT_TRUE(platform->hasGraphics());
    EXPECT_EQ(platform->videoDriver(), "offscreen");
    EXPECT_EQ(platform->screenWidth(), 320);
    EXPECT_EQ(platform->screenHeight(), 200);
    EXPECT_EQ(platform->kind(), PlatformKind::Desktop);
    EXPECT_FALSE(platform->preferredLocale().empty());
}

TEST_F(SdlPlatformTest, MouseClickIsOneFingerWithOriginBottomLeft) {
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 40, 50));
    platform->PumpEvents();
    const Input& in = platform->input();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    // SDL counts y down from the top and the engine counts up from the bottom: 200 - 50 = 150.
    EXPECT_EQ(in.GetTouch(0).position, Vector2(40, 150));
    EXPECT_TRUE(in.GetMouseButtonDown());

    Push(Mouse(SDL_MOUSEMOTION, 60, 50));
    platform->PumpEvents();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(20, 0));

    Push(Mouse(SDL_MOUSEBUTTONUP, 60, 50));
    platform->PumpEvents();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.GetMouseButtonUp());
    // An ended touch is reported for one frame; a pump with nothing queued must clear it.
    platform->PumpEvents();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(SdlPlatformTest, FingersArriveWithPhasesAndSynthesisedCopiesAreDropped) {
    Push(Finger(SDL_FINGERDOWN, 1, 77, 0.25f, 0.25f));
    // The copies SDL makes between mouse and touch must not count twice.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 80, 50, SDL_TOUCH_MOUSEID));
    Push(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
    platform->PumpEvents();
    const Input& in = platform->input();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    // 0.25 * 320 = 80 across, and 200 - 0.25 * 200 = 150 up.
    EXPECT_EQ(in.GetTouch(0).position, Vector2(80, 150));

    Push(Finger(SDL_FINGERUP, 1, 77, 0.25f, 0.25f));
    platform->PumpEvents();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlPlatformTest, ArrowKeysAndQuitReachTheInputQueue) {
    Push(KeyEv(SDL_KEYDOWN, SDLK_LEFT));
    Push(KeyEv(SDL_KEYDOWN, SDLK_3));
    Push(KeyEv(SDL_KEYDOWN, SDLK_F11));  // not a game key
    platform->PumpEvents();
    const Input& in = platform->input();
    EXPECT_TRUE(in.GetKeyDown(Key::Left));
    EXPECT_TRUE(in.GetKeyDown(Key::Alpha3));
    // Three keys were pushed, but F11 must leave no event behind.
    ASSERT_EQ(in.frameEvents().size(), 2u);
    EXPECT_EQ(in.frameEvents()[0].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(in.frameEvents()[0].key, Key::Left);

    Push(KeyEv(SDL_KEYUP, SDLK_LEFT));
    SDL_Event q{};
    q.type = SDL_QUIT;
    Push(q);
    platform->PumpEvents();
    EXPECT_TRUE(in.GetKeyUp(Key::Left));
    // The 3 key was pressed in the previous frame and not released, so it still counts as held.
    EXPECT_TRUE(in.GetKey(Key::Alpha3));
    EXPECT_TRUE(platform->quitRequested());
}

TEST_F(SdlPlatformTest, BackgroundingPausesAndForegroundingResumes) {
    SDL_Event e{};
    e.type = SDL_APP_DIDENTERBACKGROUND;
    Push(e);
    platform->PumpEvents();
    EXPECT_TRUE(platform->paused());
    e.type = SDL_APP_DIDENTERFOREGROUND;
    Push(e);
    platform->PumpEvents();
    EXPECT_FALSE(platform->paused());
}

}  // namespace
}  // namespace brim
