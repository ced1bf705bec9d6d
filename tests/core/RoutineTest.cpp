/*
 * Checks how coroutines started on a component run inside a scene: when they resume, what they can
 * wait for and what ends them. The small routines report through pointers to a journal or plain
 * variables, and the tests tick the scene by hand and compare what was written. StartCoroutine
 * runs a routine up to its first wait right away; later steps come from the scene's frames,
 * between Update and LateUpdate. Stopping, deactivation, destruction and exceptions must keep a
 * routine's later steps from running.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "tests/core/CoreTestKit.h"

namespace brim {
namespace {

using testkit::Host;
using testkit::Journal;
using testkit::Recorder;

// Routines are free functions taking pointers: the test owns everything they touch.

Routine ThreeSteps(Journal* j) {
    j->push_back("step1");
    co_await NextFrame();
    j->push_back("step2");
    co_await NextFrame();
    j->push_back("step3");
}

TEST(RoutineTest, RunsToItsFirstWaitAtOnceThenOncePerFrameAfterUpdate) {
    // Declared before the scene and so destroyed after it, which keeps the journal valid for
    // whatever recorders and routines the scene still holds at the end.
    Journal j;
    Scene scene;
    scene.time().fixedDeltaTime = 1.0f;
    auto& rec = scene.CreateObject("Bot").AddComponent<Recorder>(j, true);
    // Drops the entries written while the component was added, so the comparisons below begin with
    // the routine.
    j.clear();
    RoutineHandle h = rec.StartCoroutine("walk", ThreeSteps(&j));
    EXPECT_EQ(j, (Journal{"step1"}));
    EXPECT_TRUE(h);
    EXPECT_TRUE(rec.IsRunning(h));
    EXPECT_TRUE(rec.IsRunning("walk"));

    scene.time().timeScale = 0.0f;  // frames still pass while the game is paused
    testkit::Frames(scene, 2);
    // Frame 1 runs Start, Update, the routine's second step, then LateUpdate; frame 2 repeats this
    // without Start. The routine finishes in frame 2, so both its handle and its name stop
    // counting as running.
    EXPECT_EQ(j, (Journal{"step1", "Bot.Start", "Bot.Update", "step2", "Bot.LateUpdate", "Bot.Update", "step3",
                          "Bot.LateUpdate"}));
    EXPECT_FALSE(rec.IsRunning(h));
    EXPECT_FALSE(rec.IsRunning("walk"));
}

enum class Clock { Scaled, Real };

// Writes the frame number only once the wait is over, so a caller that presets *doneFrame to -1
// can tell a wait that never ended.
Routine WaitThenMark(Clock clock, double seconds, const Time* t, long* doneFrame) {
    if (clock == Clock::Scaled) co_await WaitForSeconds(seconds);
    else co_await WaitForSecondsRealtime(seconds);
    *doneFrame = t->frameCount;
}

TEST(RoutineTest, WaitsForGameSecondsOrRealSeconds) {
    struct Case {
        const char* name;
        Clock clock;
        float timeScale;
        double seconds;
        double frameDt;
        // Game time per frame is frameDt * timeScale: 0.5 s at quarter speed needs 0.5 / (0.1 *
        // 0.25) = 20 frames. In the capped case a 1.0 s frame must count for at least a third but
        // less than half a second, as the 1.0 s wait takes three frames. Real time is not capped,
        // so 2.0 s takes two.
        long expectedFrames;   // frames after the start; -1: never
        int pausedFramesFirst;  // paused frames before the start, so the two clocks disagree
    } cases[] = {
        {"game seconds", Clock::Scaled, 1.0f, 0.5, 0.1, 5, 0},
        {"game seconds, quarter speed", Clock::Scaled, 0.25f, 0.5, 0.1, 20, 0},
        {"game seconds, paused", Clock::Scaled, 0.0f, 0.5, 0.1, -1, 0},
        {"game seconds, hitch capped", Clock::Scaled, 1.0f, 1.0, 1.0, 3, 0},
        {"game seconds after a pause", Clock::Scaled, 1.0f, 0.5, 0.1, 5, 10},
        {"real seconds, quarter speed", Clock::Real, 0.25f, 0.5, 0.1, 5, 0},
        {"real seconds, paused", Clock::Real, 0.0f, 0.5, 0.1, 5, 0},
        {"real seconds, hitch not capped", Clock::Real, 1.0f, 2.0, 1.0, 2, 0},
        {"real seconds after a pause", Clock::Real, 1.0f, 0.5, 0.1, 5, 10},
        {"zero seconds still waits a frame", Clock::Scaled, 1.0f, 0.0, 0.1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.time().timeScale = 0.0f;
        // Ten paused frames of 0.1 s put real time a full second ahead of game time. A wait that
        // took its start from one clock and its end from the other would then finish on the wrong
        // frame.
        testkit::Frames(scene, c.pausedFramesFirst, c.frameDt);
        scene.time().timeScale = c.timeScale;
        auto& host = scene.CreateObject("Clock").AddComponent<Host>();
        long doneFrame = -1;
        // The paused frames have already raised frameCount, so the result is measured from here
        // rather than from zero.
        const long startFrame = scene.time().frameCount;
        host.StartCoroutine(WaitThenMark(c.clock, c.seconds, &scene.time(), &doneFrame));
        testkit::Frames(scene, 100, c.frameDt);
        EXPECT_EQ(doneFrame < 0 ? -1 : doneFrame - startFrame, c.expectedFrames);
    }
}

Routine WaitForFlag(bool until, const bool* flag, int* checks, const Time* t, long* doneFrame) {
    // Counts each evaluation, so the test sees how often the scene asks as well as when the wait
    // ends.
    auto pred = [flag, checks] {
        ++*checks;
        return *flag;
    };
    // WaitWhile gets the negated predicate, so both forms end on the same flag and can share the
    // same expected numbers.
    if (until) co_await WaitUntil(pred);
    else co_await WaitWhile([pred]() mutable { return !pred(); });
    *doneFrame = t->frameCount;
}

TEST(RoutineTest, WaitUntilAndWaitWhileCheckOncePerFrame) {
    for (bool until : {true, false}) {
        SCOPED_TRACE(until ? "WaitUntil" : "WaitWhile");
        Scene scene;
        auto& host = scene.CreateObject("Gate").AddComponent<Host>();
        bool open = false;
        int checks = 0;
        long doneFrame = -1;
        host.StartCoroutine(WaitForFlag(until, &open, &checks, &scene.time(), &doneFrame));
        testkit::Frames(scene, 3);
        // Three frames give three checks: the condition is not evaluated when the wait begins,
        // only once in each following frame.
        EXPECT_EQ(checks, 3);
        EXPECT_EQ(doneFrame, -1);
        open = true;
        testkit::Frames(scene, 2);
        EXPECT_EQ(doneFrame, 4);
        // The flag is seen in frame 4 and the wait ends there; frame 5 must not ask again.
        EXPECT_EQ(checks, 4);
    }
}

// With frames == 0 it never suspends and finishes inside the co_await of its caller.
Routine Child(Journal* j, int frames) {
    j->push_back("child.begin");
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    j->push_back("child.end");
}

Routine Parent(Journal* j, const Time* t) {
    j->push_back("parent.begin@" + std::to_string(t->frameCount));
    co_await Child(j, 2);
    j->push_back("parent.after@" + std::to_string(t->frameCount));
    co_await Child(j, 0);  // ends at once: the parent carries straight on
    j->push_back("parent.end@" + std::to_string(t->frameCount));
}

// A nested routine reads like inlined code: the parent goes on in the frame it ends.
TEST(RoutineTest, NestedRoutineHandsBackInTheFrameItEnds) {
    Journal j;
    Scene scene;
    auto& host = scene.CreateObject("Seq").AddComponent<Host>();
    RoutineHandle h = host.StartCoroutine("seq", Parent(&j, &scene.time()));
    testkit::Frames(scene, 4);
    // The first child waits twice and ends in frame 2, where the parent goes on at once. The
    // second child has no wait, so its entries and the parent's end also belong to frame 2.
    EXPECT_EQ(j, (Journal{"parent.begin@0", "child.begin", "child.end", "parent.after@2", "child.begin", "child.end",
                          "parent.end@2"}));
    EXPECT_FALSE(host.IsRunning(h));
}

Routine Marker(Journal* j, const char* name, int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    j->push_back(name);
}

// Waits a frame, then for whatever routine `other` names by then.
Routine AwaitLater(Journal* j, const RoutineHandle* other, const Time* t) {
    co_await NextFrame();
    // The handle is read only now, after the first wait, so the test may fill it in after this
    // routine has started.
    co_await *other;
    j->push_back("waiter@" + std::to_string(t->frameCount));
}

TEST(RoutineTest, AwaitingAHandleResumesWhenThatRoutineEndsOrIsStopped) {
    for (bool stopIt : {false, true}) {
        SCOPED_TRACE(stopIt ? "stopped" : "ended");
        Journal j;
        Scene scene;
        auto& waiter = scene.CreateObject("Waiter").AddComponent<Host>();
        auto& worker = scene.CreateObject("Worker").AddComponent<Host>();
        RoutineHandle job;
        // The waiter starts first so it comes before the awaited routine in the run order.
        waiter.StartCoroutine(AwaitLater(&j, &job, &scene.time()));
        job = worker.StartCoroutine(Marker(&j, "worker", 3));
        if (stopIt) {
            scene.Tick(0.1);
            worker.StopCoroutine(job);
            testkit::Frames(scene, 3);
            // The job is stopped between frames 1 and 2, so the waiter resumes in frame 2, and the
            // worker's own entry never appears.
            EXPECT_EQ(j, (Journal{"waiter@2"}));
        } else {
            testkit::Frames(scene, 5);
            // The waiter is ahead of the worker in the run order, yet it must still resume in
            // frame 3, the frame the worker ends in, and not one frame later.
            EXPECT_EQ(j, (Journal{"worker", "waiter@3"}));
        }
    }
}

TEST(RoutineTest, StopByNameOrHandle) {
    Journal j;
    Scene scene;
    auto& host = scene.CreateObject("Crane").AddComponent<Host>();
    RoutineHandle a = host.StartCoroutine("lift", Marker(&j, "lift", 2));
    // Starting a second routine under a used name does not replace the first; both are pending
    // until the name is stopped.
    host.StartCoroutine("lift", Marker(&j, "lift2", 2));
    RoutineHandle b = host.StartCoroutine("turn", Marker(&j, "turn", 2));
    host.StartCoroutine("hook", Marker(&j, "hook", 2));
    Host& stranger = scene.CreateObject("Stranger").AddComponent<Host>();
    stranger.StopCoroutine(b);     // not its routine: ignored
    stranger.StopCoroutine("hook");
    host.StopCoroutine("lift");    // every routine of that name
    EXPECT_FALSE(host.IsRunning(a));
    EXPECT_FALSE(host.IsRunning("lift"));
    EXPECT_TRUE(host.IsRunning(b));
    // Both survivors need two frames, so three are enough to show that the stopped ones stay
    // silent and that "turn" and "hook" finish in starting order.
    testkit::Frames(scene, 3);
    EXPECT_EQ(j, (Journal{"turn", "hook"}));

    RoutineHandle c = host.StartCoroutine("c", Marker(&j, "c", 2));
    host.StartCoroutine("d", Marker(&j, "d", 2));
    host.StopCoroutine(c);
    EXPECT_FALSE(host.IsRunning(c));
    host.StopAllCoroutines();
    EXPECT_FALSE(host.IsRunning("d"));
    testkit::Frames(scene, 3);
    EXPECT_EQ(j, (Journal{"turn", "hook"}));
    EXPECT_EQ(scene.routines().runningCount(), 0u);
}

// The ways a routine can bring about its own end while its body is still executing; QuitFromInside
// maps each to one call.
enum class Quit { StopByHandle, StopByName, StopAll, DeactivateSelf, DeactivateParent, DestroyLater };

struct QuitRig {
    Host* host = nullptr;
    GameObject* parent = nullptr;
    // Filled in when StartCoroutine returns, by which time the routine has already run to its
    // first wait. The routine must therefore not read it before that wait.
    RoutineHandle handle;
};

Routine QuitFromInside(Quit how, QuitRig* rig, Journal* j) {
    j->push_back("before");
    co_await NextFrame();
    switch (how) {
        case Quit::StopByHandle: rig->host->StopCoroutine(rig->handle); break;
        case Quit::StopByName: rig->host->StopCoroutine("self"); break;
        case Quit::StopAll: rig->host->StopAllCoroutines(); break;
        case Quit::DeactivateSelf: rig->host->gameObject().SetActive(false); break;
        case Quit::DeactivateParent: rig->parent->SetActive(false); break;
        case Quit::DestroyLater: rig->host->scene().Destroy(rig->host->gameObject()); break;
    }
    // The call above returns into this body, which keeps running until it suspends. The routine
    // has to end at this wait, so "after" must never be written.
    co_await NextFrame();
    j->push_back("after");
}

// Mostly for the sanitizer build: the routine ends itself while its own frame is live.
TEST(RoutineTest, RoutineCanEndItselfFromInside) {
    const Quit all[] = {Quit::StopByHandle, Quit::StopByName, Quit::StopAll, Quit::DeactivateSelf,
                        Quit::DeactivateParent, Quit::DestroyLater};
    for (Quit how : all) {
        SCOPED_TRACE(static_cast<int>(how));
        Journal j;
        Scene scene;
        QuitRig rig;
        rig.parent = &scene.CreateObject("Yard");
        rig.host = &scene.CreateObject("Crane", rig.parent).AddComponent<Host>();
        rig.handle = rig.host->StartCoroutine("self", QuitFromInside(how, &rig, &j));
        // Resuming would happen in frame 2; the spare frames would expose a routine that was
        // resumed late.
        testkit::Frames(scene, 4);
        EXPECT_EQ(j, (Journal{"before"}));
        EXPECT_EQ(scene.routines().runningCount(), 0u);
    }
}

Routine Reload(int* ammo, Journal* j) {
    // The ammo is set only if the nested routine runs to its end, so a stop in the middle must
    // leave it untouched.
    co_await Child(j, 3);  // the reload animation
    *ammo = 30;
}

// Stopping a routine also stops the routine it is running nested, as if it were inline.
TEST(RoutineTest, StoppingAParentStopsItsNestedRoutine) {
    Journal j;
    Scene scene;
    auto& gun = scene.CreateObject("Gun").AddComponent<Host>();
    int ammo = 0;
    gun.StartCoroutine("reload", Reload(&ammo, &j));
    scene.Tick(0.1);
    gun.StopCoroutine("reload");
    // The child needs three frames in all and has had one, so five more would let it finish if it
    // were still alive.
    testkit::Frames(scene, 5);
    EXPECT_EQ(j, (Journal{"child.begin"})) << "the nested animation ran on after its parent was stopped";
    EXPECT_EQ(ammo, 0);
    EXPECT_EQ(scene.routines().runningCount(), 0u);
}

Routine SwitchOffThenWait(GameObject* obj, Journal* j) {
    j->push_back("nested.off");
    obj->SetActive(false);
    co_await NextFrame();
    j->push_back("nested.after");
}

Routine OuterOfSwitchOff(GameObject* obj, Journal* j) {
    // Waiting first makes the deactivation happen while the scene is running routines, not inside
    // the StartCoroutine call.
    co_await NextFrame();
    co_await SwitchOffThenWait(obj, j);
    j->push_back("outer.after");
}

TEST(RoutineTest, DeactivationInsideANestedRoutineEndsTheParentToo) {
    Journal j;
    Scene scene;
    auto& obj = scene.CreateObject("Door");
    auto& host = obj.AddComponent<Host>();
    host.StartCoroutine(OuterOfSwitchOff(&obj, &j));
    testkit::Frames(scene, 3);
    // Neither the nested routine's next step nor the parent's may follow, although the nested body
    // itself was never stopped by name or handle.
    EXPECT_EQ(j, (Journal{"nested.off"}));
    EXPECT_EQ(scene.routines().runningCount(), 0u);
}

Routine WaitOnAPredicateThatSwitchesOff(GameObject* obj, Journal* j) {
    co_await WaitUntil([obj] {
        obj->SetActive(false);
        // The condition reports success after switching the object off, so the two outcomes
        // compete. Deactivation wins and the routine is not resumed.
        return true;
    });
    j->push_back("resumed");
}

TEST(RoutineTest, WaitConditionMaySwitchItsOwnObjectOff) {
    Journal j;
    Scene scene;
    auto& obj = scene.CreateObject("Lamp");
    obj.AddComponent<Host>().StartCoroutine(WaitOnAPredicateThatSwitchesOff(&obj, &j));
    testkit::Frames(scene, 2);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(obj.activeSelf());
    EXPECT_EQ(scene.routines().runningCount(), 0u);
}

TEST(RoutineTest, CannotStartOnAnInactiveObject) {
    Journal j;
    testkit::WarningCatcher warnings;
    Scene scene;
    auto& obj = scene.CreateObject("Ghost");
    auto& host = obj.AddComponent<Host>();
    obj.SetActive(false);
    // ThreeSteps would write "step1" during the start itself, so the empty journal below shows
    // that no part of the body ran. Activating the object later does not revive the refused
    // routine.
    RoutineHandle h = host.StartCoroutine("haunt", ThreeSteps(&j));
    EXPECT_FALSE(h);
    EXPECT_FALSE(host.IsRunning("haunt"));
    obj.SetActive(true);
    testkit::Frames(scene, 3);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(warnings.lines.size(), 1u);
}

Routine Throws(Journal* j) {
    j->push_back("throw.begin");
    co_await NextFrame();
    // Thrown after a wait, so the exception leaves the routine during a tick and not during
    // StartCoroutine.
    throw std::runtime_error("engine stalled");
}

TEST(RoutineTest, ExceptionEndsOnlyThatRoutineWithAWarning) {
    Journal j;
    testkit::WarningCatcher warnings;
    Scene scene;
    auto& host = scene.CreateObject("Engine").AddComponent<Host>();
    RoutineHandle bad = host.StartCoroutine("bad", Throws(&j));
    host.StartCoroutine("good", Marker(&j, "good", 2));
    testkit::Frames(scene, 3);
    EXPECT_EQ(j, (Journal{"throw.begin", "good"}));
    EXPECT_FALSE(host.IsRunning(bad));
    // An ASSERT, because the next line indexes the first warning and must not run on an empty
    // list.
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("engine stalled"), std::string::npos);
    // The component can still run routines afterwards.
    host.StartCoroutine(Marker(&j, "again", 1));
    scene.Tick(0.1);
    EXPECT_EQ(j.back(), "again");
}

}  // namespace
}  // namespace brim
