/*
 * Pins down when a Scene calls the hooks of its components and how its clocks move. Most tests
 * attach a Recorder, drive the scene with Tick and compare the Journal with an exact list, so a
 * missing, extra or misplaced hook fails. FrameProbe and FrameSystem add timers, routines and
 * systems to that list, and StepCounter looks at the clock from inside physics steps. Several
 * tests set fixedDeltaTime equal to the frame length, because the number of FixedUpdate entries
 * depends on that ratio.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "tests/core/CoreTestKit.h"

namespace brim {
namespace {

using testkit::Journal;
using testkit::Recorder;

// Within one scene build, every Awake/OnEnable happens after the builder returns, so an
// Awake can find objects made later in the builder; Starts wait for the first frame and
// all of them come before any physics step or Update.
TEST(LifecycleTest, SceneBuildWakesEverythingBeforeTheFirstFrame) {
    Journal j;
    Scene scene;
    scene.time().fixedDeltaTime = 0.1f;  // exactly one physics step per 0.1 s frame
    GameObject* seenByA = nullptr;
    scene.BuildScene("Garage", [&](Scene& s) {
        auto& a = s.CreateObject("A");
        // The callback can be attached after AddComponent because waking is held back until the
        // builder returns. Its lookup finds B, which is created further down.
        a.AddComponent<Recorder>(j, true).onAwake = [&](Recorder& r) { seenByA = r.scene().FindWithTag("Goal"); };
        auto& b = s.CreateObject("B");
        b.SetTag("Goal");
        b.AddComponent<Recorder>(j, true);
        s.CreateObject("C", &b).AddComponent<Recorder>(j, true);
        EXPECT_TRUE(j.empty()) << "a hook ran while the scene was still being built";
    });
    ASSERT_NE(seenByA, nullptr);
    EXPECT_EQ(seenByA->name, "B");
    // Waking goes object by object in creation order, with OnEnable directly after the Awake of
    // the same component.
    EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"}));

    j.clear();
    scene.Tick(0.1);
    // A frame goes stage by stage instead: all three objects finish one hook before the next hook
    // begins.
    EXPECT_EQ(j, (Journal{"A.Start", "B.Start", "C.Start", "A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate",
                          "A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
}

// Records every stage of a frame into one journal so the whole frame order is visible.
class FrameProbe : public Behaviour<FrameProbe> {
public:
    explicit FrameProbe(Journal& j) : journal(&j) {}
    Journal* journal;
    // Static, with the journal passed as a parameter, so the routine keeps its own copy of the
    // pointer and does not reach through the probe.
    static Routine AfterOneFrame(Journal* j) {
        co_await NextFrame();
        j->push_back("routine");
    }
    void Awake() override {
        // Due after 0.05 s, so it falls within the single 0.1 s frame of the test.
        Invoke("tick", 0.05, [this] { journal->push_back("timer"); });
        // Started in Awake, before the first tick, so the frame it waits for is that first tick.
        StartCoroutine(AfterOneFrame(journal));
    }
    void Start() override { journal->push_back("Start"); }
    void FixedUpdate() override { journal->push_back("FixedUpdate"); }
    void Update() override {
        journal->push_back("Update");
        // Asks for destruction in the middle of the frame. LateUpdate must still run, and
        // OnDisable and OnDestroy follow only after the end-of-frame systems.
        scene().Destroy(gameObject());
    }
    void LateUpdate() override { journal->push_back("LateUpdate"); }
    void OnDisable() override { journal->push_back("OnDisable"); }
    void OnDestroy() override { journal->push_back("OnDestroy"); }
};

class FrameSystem : public SceneSystem {
public:
    explicit FrameSystem(Journal& j) : journal(&j) {}
    Journal* journal;
    void FixedStep(float) override { journal->push_back("system.FixedStep"); }
    void EndOfFrame() override { journal->push_back("system.EndOfFrame"); }
};

TEST(LifecycleTest, OneFrameRunsItsStagesInOrder) {
    Journal j;
    Scene scene;
    scene.time().fixedDeltaTime = 0.1f;
    FrameSystem system(j);
    scene.AddSystem(system);
    scene.CreateObject("Car").AddComponent<FrameProbe>(j);
    scene.Tick(0.1);
    // Systems step after the components' FixedUpdate, and timers run before routines, both between
    // Update and LateUpdate.
    EXPECT_EQ(j, (Journal{"Start", "FixedUpdate", "system.FixedStep", "Update", "timer", "routine", "LateUpdate",
                          "system.EndOfFrame", "OnDisable", "OnDestroy"}));
    // The local system is destroyed before the scene, so it is taken out while both still exist.
    scene.RemoveSystem(system);
}

TEST(LifecycleTest, TickAdvancesTheClocks) {
    Scene scene;
    Time& t = scene.time();
    // With this scale a real 0.2 s becomes 0.05 s of game time, and the unscaled clock still shows
    // 0.2.
    t.timeScale = 0.25f;
    scene.Tick(0.2);
    EXPECT_EQ(t.frameCount, 1);
    EXPECT_NEAR(t.unscaledTime, 0.2, 1e-9);
    EXPECT_NEAR(t.unscaledDeltaTime, 0.2f, 1e-7);
    EXPECT_NEAR(t.deltaTime, 0.05f, 1e-7);
    EXPECT_NEAR(t.time, 0.05, 1e-7);

    // A long hitch moves the game clock by at most maximumDeltaTime; the real clock keeps it all.
    t.timeScale = 1.0f;
    t.maximumDeltaTime = 0.25f;
    // The 2 s hitch is cut to 0.25, so game time goes from 0.05 to 0.3 while real time goes from
    // 0.2 to 2.2.
    scene.Tick(2.0);
    EXPECT_EQ(t.frameCount, 2);
    EXPECT_NEAR(t.unscaledTime, 2.2, 1e-9);
    EXPECT_NEAR(t.deltaTime, 0.25f, 1e-7);
    EXPECT_NEAR(t.time, 0.3, 1e-7);
}

// Counts physics steps per frame and checks what the clock says inside them.
class StepCounter : public Behaviour<StepCounter> {
public:
    int steps = 0;
    bool clockWrong = false;
    double lastFixedTime = 0.0;
    void FixedUpdate() override {
        ++steps;
        const Time& t = time();
        // Compared exactly, not within a tolerance: inside a step the general clock must show the
        // very values of the fixed clock.
        if (t.time != t.fixedTime || t.deltaTime != t.fixedDeltaTime || !t.inFixedTimeStep) clockWrong = true;
        // Fixed time has to grow from step to step. As the last value begins at 0, the first step
        // must already lie above 0.
        if (t.fixedTime <= lastFixedTime) clockWrong = true;
        lastFixedTime = t.fixedTime;
    }
};

struct StepCase {
    const char* name;
    float timeScale;
    float maxDelta;
    double frameDt;
    // Expected number of physics steps, one entry per tick; its length also sets how many frames
    // are run.
    std::vector<int> stepsPerFrame;
};

TEST(LifecycleTest, FixedStepsFollowTheScaledClock) {
    // Time left over carries into the next frame. With steps of 0.02, a 0.05 frame gives 2 steps
    // and leaves 0.01, and the next one has 0.06 to spend and gives 3. At half speed 0.04 becomes
    // 0.02, one step; the hitch of 1.0 is capped to 0.1, five steps.
    const StepCase cases[] = {
        {"plain", 1.0f, 1.0f / 3.0f, 0.05, {2, 3, 2, 3}},
        {"paused", 0.0f, 1.0f / 3.0f, 0.05, {0, 0, 0, 0}},
        {"half speed", 0.5f, 1.0f / 3.0f, 0.04, {1, 1, 1, 1}},
        {"hitch capped", 1.0f, 0.1f, 1.0, {5, 5, 5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene per case, so no leftover time passes from one case to the next.
        Scene scene;
        scene.time().fixedDeltaTime = 0.02f;
        scene.time().timeScale = c.timeScale;
        scene.time().maximumDeltaTime = c.maxDelta;
        auto& counter = scene.CreateObject("Body").AddComponent<StepCounter>();
        std::vector<int> got;
        for (std::size_t f = 0; f < c.stepsPerFrame.size(); ++f) {
            counter.steps = 0;
            // Taken before the tick. The comparison below allows equality within a tiny margin,
            // because the clock stands still in the paused case.
            const double frameTime = scene.time().time;
            scene.Tick(c.frameDt);
            got.push_back(counter.steps);
            // Outside the physics step the clock reads the frame's time again.
            EXPECT_GT(scene.time().time, frameTime - 1e-12);
            EXPECT_FALSE(scene.time().inFixedTimeStep);
        }
        EXPECT_EQ(got, c.stepsPerFrame);
        EXPECT_FALSE(counter.clockWrong);
    }
}

TEST(LifecycleTest, StartRunsOnceAndOnlyWhileEnabled) {
    Journal j;
    Scene scene;
    scene.time().fixedDeltaTime = 0.1f;
    // The second argument makes the recorder note the per-frame hooks too; without it only the
    // lifecycle entries appear in these journals.
    auto& r = scene.CreateObject("Gun").AddComponent<Recorder>(j, true);
    j.clear();  // Awake/OnEnable of a plain AddComponent are checked elsewhere
    // Disabled before any frame has run, so Start is still owed when it is enabled again.
    r.SetEnabled(false);
    testkit::Frames(scene, 2);
    EXPECT_EQ(j, (Journal{"Gun.OnDisable"})) << "a disabled component started or updated";

    j.clear();
    r.SetEnabled(true);
    scene.Tick(0.1);
    // Turning it off and on between frames brings OnDisable and OnEnable again but must not bring
    // a second Start.
    r.SetEnabled(false);
    r.SetEnabled(true);
    scene.Tick(0.1);
    EXPECT_EQ(j, (Journal{"Gun.OnEnable", "Gun.Start", "Gun.FixedUpdate", "Gun.Update", "Gun.LateUpdate",
                          "Gun.OnDisable", "Gun.OnEnable", "Gun.FixedUpdate", "Gun.Update", "Gun.LateUpdate"}));
}

TEST(LifecycleTest, ComponentDisabledInAwakeStartsOnlyOnceEnabled) {
    Journal j;
    Scene scene;
    Recorder* mine = nullptr;
    scene.BuildScene("Field", [&](Scene& s) {
        mine = &s.CreateObject("Mine").AddComponent<Recorder>(j);
        // Set while the builder is still running, which leaves time for it to take effect in
        // Awake.
        mine->onAwake = [](Recorder& self) { self.SetEnabled(false); };
    });
    testkit::Frames(scene, 3);
    // Disabling inside Awake suppresses OnEnable, and since that did not run there is no OnDisable
    // either.
    EXPECT_EQ(j, (Journal{"Mine.Awake"}));
    mine->SetEnabled(true);
    scene.Tick(0.1);
    EXPECT_EQ(j, (Journal{"Mine.Awake", "Mine.OnEnable", "Mine.Start"}));
}

TEST(LifecycleTest, ComponentAddedDuringAFrameStartsInTheNextOne) {
    Journal j;
    Scene scene;
    auto& spawner = scene.CreateObject("Spawner").AddComponent<Recorder>(j);
    auto& target = scene.CreateObject("Drone");
    int frame = 0;
    spawner.onUpdate = [&](Recorder&) {
        // The second tick adds the component in the middle of its Update stage, when the Start
        // stage of that frame is already over.
        if (++frame == 2) target.AddComponent<Recorder>(j, true);
    };
    scene.Tick(0.1);
    // Drops the spawner's own entries, so the list that follows holds only the drone.
    j.clear();
    scene.Tick(0.1);
    EXPECT_EQ(j, (Journal{"Drone.Awake", "Drone.OnEnable"})) << "a component added mid-frame ran LateUpdate before Start";
    j.clear();
    scene.time().fixedDeltaTime = 0.1f;
    scene.Tick(0.1);
    ASSERT_FALSE(j.empty());
    // Start is still the first thing the drone does, ahead of any physics step, although it was
    // added a frame earlier.
    EXPECT_EQ(j.front(), "Drone.Start");
    EXPECT_EQ(testkit::Count(j, "Drone.Start"), 1);
}

TEST(LifecycleTest, OnDestroyOnlyForComponentsThatWoke) {
    Journal j;
    Scene scene;
    auto& asleep = scene.CreateObject("Asleep");
    // Switched off before the component is added, so that component does not wake at all.
    asleep.SetActive(false);
    asleep.AddComponent<Recorder>(j);
    auto& awake = scene.CreateObject("Awake");
    awake.AddComponent<Recorder>(j);
    awake.GetComponent<Recorder>()->SetEnabled(false);
    j.clear();
    // Destroy only marks the objects; the tick below carries it out.
    scene.Destroy(asleep);
    scene.Destroy(awake);
    scene.Tick(0.1);
    // The disabled one woke but never ran, so it gets OnDestroy without OnDisable.
    EXPECT_EQ(j, (Journal{"Awake.OnDestroy"}));
}

TEST(LifecycleTest, TemplatesNeverRunAnything) {
    Journal j;
    Scene scene;
    auto& tpl = scene.CreateTemplate("Bullet");
    tpl.SetTag("Projectile");
    tpl.AddComponent<Recorder>(j, true);
    auto& trail = scene.CreateObject("Trail", &tpl);
    trail.AddComponent<Recorder>(j, true);
    // Toggling the switches on the root and on the child would wake live objects, so here it must
    // have no effect.
    tpl.SetActive(false);
    tpl.SetActive(true);
    trail.SetActive(false);
    trail.SetActive(true);
    testkit::Frames(scene, 3);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(tpl.activeInHierarchy());
    EXPECT_FALSE(trail.activeInHierarchy());
    EXPECT_TRUE(trail.isTemplate());
    EXPECT_EQ(scene.FindWithTag("Projectile"), nullptr);
    EXPECT_EQ(scene.objectCount(), 0u);

    // Destroying a template is silent too, as its components did not wake.
    scene.Destroy(tpl);
    scene.Tick(0.1);
    EXPECT_TRUE(j.empty());
}

}  // namespace
}  // namespace brim

namespace brim {
namespace {

// A frame hook overridden one class up must still run for the leaf class.
struct Blinker : Behaviour<Blinker> {
    int* late = nullptr;
    void LateUpdate() override { ++*late; }
};
// The second template argument puts Blinker in the base chain, so LateUpdate is inherited while
// FixedUpdate is the leaf's own.
struct FastBlinker : Behaviour<FastBlinker, Blinker> {
    int* fixed = nullptr;
    void FixedUpdate() override { ++*fixed; }
};
// Written by hand, without Behaviour: the scene cannot tell what it overrides.
struct Manual : Component {
    int* updates = nullptr;
    // Copy construction carries over the raw pointer, so a clone would count into the same
    // variable as its source.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Manual>(*this); }
    void Update() override { ++*updates; }
};

TEST(LifecycleTest, InheritedAndHandWrittenHooksRun) {
    Scene scene;
    scene.time().fixedDeltaTime = 0.1f;
    int late = 0, fixed = 0, updates = 0;
    auto& leaf = scene.CreateObject("Leaf").AddComponent<FastBlinker>();
    // The counters are attached before Instantiate so that the copy shares them.
    leaf.late = &late;
    leaf.fixed = &fixed;
    scene.CreateObject("Hand").AddComponent<Manual>().updates = &updates;
    GameObject& copy = scene.Instantiate(leaf.gameObject());
    (void)copy;
    for (int i = 0; i < 3; ++i) scene.Tick(0.1);
    // Two objects over three ticks make 6. Manual was not copied, so its count stays at 3.
    EXPECT_EQ(late, 6);
    EXPECT_EQ(fixed, 6);
    EXPECT_EQ(updates, 3);
}

}  // namespace
}  // namespace brim
