/*
 * Checks the named timers of a component: when they fire, in what order, and how they are
 * cancelled. Each test schedules callbacks on a Rig's host, ticks the scene with a chosen frame
 * length and looks at what ran. Delays follow game time, so time scale, pauses and the cap on long
 * frames all shift the frame a timer fires in. Names are labels rather than unique keys: queries
 * and cancellation cover every timer of that name on the component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "tests/core/CoreTestKit.h"

namespace brim {
namespace {

using testkit::Host;

// A scene with one ready host. The host pointer refers to a component inside this very scene, so
// it is of no use once the scene is gone.
struct Rig {
    Scene scene;
    Host* host;
    Rig() { host = &scene.CreateObject("Rig").AddComponent<Host>(); }
    // Ticks until `done` or `limit` frames; returns the frame it became true, or -1.
    template <class Pred>
    int FramesUntil(Pred done, int limit, double dt = 0.1) {
        // Frames are counted from this call, not from the start of the scene, and ticking stops in
        // the frame that satisfies the condition.
        for (int f = 1; f <= limit; ++f) {
            scene.Tick(dt);
            if (done()) return f;
        }
        return -1;
    }
};

TEST(TimerTest, DelayIsMeasuredOnTheScaledClock) {
    struct Case {
        const char* name;
        float timeScale;
        double delay;
        double frameDt;
        // Double speed adds 0.2 s a frame, so 0.5 s is passed in frame 3 at 0.6 s. With 1.0 s
        // frames one capped step falls short of 0.5 s and two reach it.
        int expectedFrame;  // -1: never
    } cases[] = {
        {"normal", 1.0f, 0.5, 0.1, 5},
        {"quarter speed stretches 0.5 s to 2 s", 0.25f, 0.5, 0.1, 20},
        {"double speed", 2.0f, 0.5, 0.1, 3},
        {"paused", 0.0f, 0.5, 0.1, -1},
        {"hitches are capped", 1.0f, 0.5, 1.0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.scene.time().timeScale = c.timeScale;
        bool fired = false;
        rig.host->Invoke("boom", c.delay, [&] { fired = true; });
        EXPECT_EQ(rig.FramesUntil([&] { return fired; }, 100, c.frameDt), c.expectedFrame);
    }
}

// 50 fps frames are 0.02 s, which float rounds down: the game clock lags the real sum
// a little more every frame. Long waits must still end on their own frame.
Routine WaitSecondsThenMark(double seconds, const Time* t, long* doneFrame) {
    co_await WaitForSeconds(seconds);
    *doneFrame = t->frameCount;
}

TEST(TimerTest, LongWaitsEndOnTheirFrameAtFiftyFps) {
    for (bool routine : {false, true}) {
        for (double seconds : {10.0, 60.0}) {
            SCOPED_TRACE(std::string(routine ? "routine " : "timer ") + std::to_string(seconds));
            Rig rig;
            long doneFrame = -1;
            if (routine) rig.host->StartCoroutine(WaitSecondsThenMark(seconds, &rig.scene.time(), &doneFrame));
            else rig.host->Invoke("late", seconds, [&] { doneFrame = rig.scene.time().frameCount; });
            // The longer wait needs 60 * 50 = 3000 frames, so the limit leaves room to report a
            // late finish as a wrong number instead of cutting it off.
            rig.FramesUntil([&] { return doneFrame >= 0; }, 4000, 0.02);
            EXPECT_EQ(doneFrame, static_cast<long>(seconds * 50));
        }
    }
}

TEST(TimerTest, PausedTimerResumesWhereItStopped) {
    Rig rig;
    bool fired = false;
    rig.host->Invoke("boom", 0.5, [&] { fired = true; });
    testkit::Frames(rig.scene, 3);
    rig.scene.time().timeScale = 0.0f;
    testkit::Frames(rig.scene, 50);
    EXPECT_FALSE(fired);
    EXPECT_TRUE(rig.host->IsInvoking("boom"));
    rig.scene.time().timeScale = 1.0f;
    // Three frames used up 0.3 s of the delay and the pause used none, so the remaining 0.2 s
    // takes two more frames.
    EXPECT_EQ(rig.FramesUntil([&] { return fired; }, 10), 2);
}

TEST(TimerTest, RepeatingTimerRunsUntilCancelledByName) {
    Rig rig;
    std::vector<long> spawnFrames;
    int beeps = 0;
    const Time& t = rig.scene.time();
    // The first number is the delay before the first run and the second is the interval after it:
    // due at 0.2, 0.5 and 0.8 s, which are frames 2, 5 and 8.
    rig.host->InvokeRepeating("spawn", 0.2, 0.3, [&] { spawnFrames.push_back(t.frameCount); });
    rig.host->InvokeRepeating("beep", 0.1, 0.1, [&] { ++beeps; });
    testkit::Frames(rig.scene, 8);
    EXPECT_EQ(spawnFrames, (std::vector<long>{2, 5, 8}));
    rig.host->CancelInvoke("spawn");
    EXPECT_FALSE(rig.host->IsInvoking("spawn"));
    EXPECT_TRUE(rig.host->IsInvoking("beep"));
    testkit::Frames(rig.scene, 6);
    EXPECT_EQ(spawnFrames.size(), 3u);
    // One beep per frame over 8 + 6 frames; cancelling "spawn" did not disturb it.
    EXPECT_EQ(beeps, 14);
}

TEST(TimerTest, RepeatingTimerCatchesUpAfterALongFrame) {
    Rig rig;
    int ticks = 0;
    rig.host->InvokeRepeating("tick", 0.1, 0.1, [&] { ++ticks; });
    rig.scene.Tick(0.3);
    // The runs due at 0.1, 0.2 and 0.3 s all happen in this one frame; none is merged or dropped.
    EXPECT_EQ(ticks, 3);
}

TEST(TimerTest, SeveralTimersShareOneName) {
    Rig rig;
    std::vector<int> ran;
    rig.host->Invoke("flash", 0.1, [&] { ran.push_back(1); });
    rig.host->Invoke("flash", 0.3, [&] { ran.push_back(2); });
    EXPECT_TRUE(rig.host->IsInvoking("flash"));
    EXPECT_FALSE(rig.host->IsInvoking("other"));
    rig.scene.Tick(0.1);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    EXPECT_TRUE(rig.host->IsInvoking("flash")) << "the second one is still pending";
    testkit::Frames(rig.scene, 2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_FALSE(rig.host->IsInvoking("flash"));
    EXPECT_FALSE(rig.host->IsInvoking());

    rig.host->Invoke("flash", 0.1, [&] { ran.push_back(3); });
    rig.host->InvokeRepeating("flash", 0.1, 0.1, [&] { ran.push_back(4); });
    rig.host->Invoke("keep", 0.1, [&] { ran.push_back(5); });
    // Removes the one-shot and the repeating timer alike, so only "keep" adds its 5.
    rig.host->CancelInvoke("flash");
    testkit::Frames(rig.scene, 3);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 5}));

    rig.host->Invoke("a", 0.1, [&] { ran.push_back(6); });
    rig.host->InvokeRepeating("b", 0.1, 0.1, [&] { ran.push_back(7); });
    rig.host->CancelInvoke();
    EXPECT_FALSE(rig.host->IsInvoking());
    testkit::Frames(rig.scene, 3);
    EXPECT_EQ(ran.size(), 3u);
}

TEST(TimerTest, OneShotIsNoLongerInvokingInsideItsOwnCallback) {
    Rig rig;
    // Starting at -1 keeps a callback that never ran apart from one that saw false.
    int seenOneShot = -1, seenRepeating = -1;
    rig.host->Invoke("once", 0.1, [&] { seenOneShot = rig.host->IsInvoking("once"); });
    rig.host->InvokeRepeating("again", 0.1, 1.0, [&] { seenRepeating = rig.host->IsInvoking("again"); });
    rig.scene.Tick(0.1);
    // A one-shot is already off the list when its callback runs, while a repeating timer still
    // counts because its next run is pending.
    EXPECT_EQ(seenOneShot, 0);
    EXPECT_EQ(seenRepeating, 1);
}

TEST(TimerTest, CancellingFromInsideACallbackIsSafe) {
    Rig rig;
    std::vector<std::string> ran;
    // Same due time: "first" runs first and cancels "second" before its turn.
    rig.host->Invoke("first", 0.1, [&] {
        // The cancellation must take hold within the same frame, although "second" is already due
        // by then.
        ran.push_back("first");
        rig.host->CancelInvoke("second");
    });
    rig.host->Invoke("second", 0.1, [&] { ran.push_back("second"); });
    // A repeating timer that ends itself, and one that cancels everything including itself.
    rig.host->InvokeRepeating("self", 0.1, 0.1, [&] {
        ran.push_back("self");
        rig.host->CancelInvoke("self");
    });
    Host& other = rig.scene.CreateObject("Other").AddComponent<Host>();
    other.InvokeRepeating("all", 0.2, 0.1, [&] {
        ran.push_back("all");
        other.CancelInvoke();
        // Scheduled after the cancel, so it survives it. "all" runs in frame 2 and "later" in
        // frame 3, and the remaining frames show that neither repeating timer comes back.
        other.Invoke("later", 0.1, [&] { ran.push_back("later"); });
    });
    testkit::Frames(rig.scene, 5);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "self", "all", "later"}));
}

TEST(TimerTest, SameDueTimersRunInSchedulingOrder) {
    Rig rig;
    Host& second = rig.scene.CreateObject("Second").AddComponent<Host>();
    std::vector<std::string> ran;
    rig.host->Invoke("c", 0.2, [&] { ran.push_back("c"); });
    second.Invoke("a", 0.2, [&] { ran.push_back("a"); });
    rig.host->InvokeRepeating("r", 0.2, 1.0, [&] { ran.push_back("r"); });
    rig.host->Invoke("b", 0.2, [&] { ran.push_back("b"); });
    rig.host->Invoke("early", 0.1, [&] { ran.push_back("early"); });
    rig.scene.Tick(0.3);  // everything is due in the same frame
    // Due time decides first, so "early" leads although it was scheduled last. Ties follow
    // scheduling order across both components and both kinds of timer, not grouped by host.
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "c", "a", "r", "b"}));
}

TEST(TimerTest, TimersIgnoreActivityButEndWithTheComponent) {
    Rig rig;
    int ticks = 0;
    rig.host->InvokeRepeating("pulse", 0.1, 0.1, [&] { ++ticks; });
    rig.host->SetEnabled(false);
    testkit::Frames(rig.scene, 2);
    rig.host->gameObject().SetActive(false);
    testkit::Frames(rig.scene, 2);
    // One run in each of the four frames: neither disabling the component nor deactivating its
    // object holds the timer back.
    EXPECT_EQ(ticks, 4);
    rig.scene.Destroy(*rig.host);
    rig.scene.Tick(0.1);  // still runs during the frame the component is destroyed in
    testkit::Frames(rig.scene, 3);
    EXPECT_EQ(ticks, 5);
}

TEST(TimerTest, TimerScheduledWithoutDelayFromACallbackWaitsForTheNextFrame) {
    Rig rig;
    std::vector<long> frames;
    const Time& t = rig.scene.time();
    rig.host->Invoke("chain", 0.1, [&] {
        frames.push_back(t.frameCount);
        // A zero delay is due at once, but running it in the same frame would let a callback that
        // keeps rescheduling itself hold up the frame forever.
        rig.host->Invoke("next", 0.0, [&] { frames.push_back(t.frameCount); });
    });
    testkit::Frames(rig.scene, 3);
    EXPECT_EQ(frames, (std::vector<long>{1, 2}));
}

}  // namespace
}  // namespace brim
