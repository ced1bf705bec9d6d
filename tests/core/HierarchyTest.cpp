/*
 * Checks how an object's activity follows its ancestors, and what that does to hooks, updates,
 * routines and timers. An object is active in the hierarchy when it and its ancestors are all
 * switched on. A change of that state, by SetActive or by a new parent, brings OnEnable or
 * OnDisable, while Awake comes once, on the first activation. A Recorder writes the hooks into a
 * journal that is compared in order. During a scene build, waking waits until the builder has
 * returned.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/core/CoreTestKit.h"

namespace brim {
namespace {

using testkit::Journal;
using testkit::Recorder;

TEST(HierarchyTest, ChildWakesAndSleepsWithItsParent) {
    Journal j;
    Scene scene;
    auto& truck = scene.CreateObject("Truck");
    // Switched off before the components are added, so neither wakes yet. The child's own switch
    // stays on; only its state in the hierarchy is off.
    truck.SetActive(false);
    auto& wheel = scene.CreateObject("Wheel", &truck);
    truck.AddComponent<Recorder>(j);
    wheel.AddComponent<Recorder>(j);
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(wheel.activeSelf());
    EXPECT_FALSE(wheel.activeInHierarchy());

    truck.SetActive(true);
    // A parent gets both of its hooks before the child gets its first one.
    EXPECT_EQ(j, (Journal{"Truck.Awake", "Truck.OnEnable", "Wheel.Awake", "Wheel.OnEnable"}));
    EXPECT_TRUE(wheel.activeInHierarchy());

    j.clear();
    truck.SetActive(false);
    wheel.SetActive(false);  // switched off on its own while the parent is off: no hooks
    truck.SetActive(true);
    // The wheel goes to sleep with the truck but does not come back with it, as its own switch
    // went off in between.
    EXPECT_EQ(j, (Journal{"Truck.OnDisable", "Wheel.OnDisable", "Truck.OnEnable"}));
    EXPECT_FALSE(wheel.activeInHierarchy());

    j.clear();
    wheel.SetActive(true);
    EXPECT_EQ(j, (Journal{"Wheel.OnEnable"})) << "woke twice or not at all";
}

TEST(HierarchyTest, InactiveParentStopsUpdatesOfTheWholeSubtree) {
    Journal j;
    Scene scene;
    auto& root = scene.CreateObject("Convoy");
    auto& mid = scene.CreateObject("Cab", &root);
    auto& leaf = scene.CreateObject("Gunner", &mid);
    leaf.AddComponent<Recorder>(j, true);
    scene.Tick(0.1);
    EXPECT_EQ(testkit::Count(j, "Gunner.Update"), 1);

    j.clear();
    root.SetActive(false);
    testkit::Frames(scene, 3);
    // Three frames bring no update; the only entry comes from the switch itself, made two levels
    // above the component.
    EXPECT_EQ(j, (Journal{"Gunner.OnDisable"}));

    j.clear();
    root.SetActive(true);
    scene.Tick(0.1);
    EXPECT_EQ(j.front(), "Gunner.OnEnable");
    EXPECT_EQ(testkit::Count(j, "Gunner.Start"), 0) << "Start ran a second time after reactivation";
    EXPECT_EQ(testkit::Count(j, "Gunner.Update"), 1);
}

// Counts at the start and again on each resumption, so a living routine adds one per frame. The
// counter must outlive it.
Routine EveryFrame(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame();
    }
}

// Deactivating the object (or an ancestor) ends its routines for good but leaves its
// timers running; disabling only the component stops Update and nothing else.
TEST(HierarchyTest, DeactivationStopsRoutinesDisablingDoesNot) {
    enum class Switch { DeactivateParent, DeactivateSelf, DisableComponent };
    struct Case {
        const char* name;
        Switch how;
        bool routineKeepsRunning;
    } cases[] = {
        {"parent off", Switch::DeactivateParent, false},
        {"self off", Switch::DeactivateSelf, false},
        {"component off", Switch::DisableComponent, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;
        Scene scene;
        auto& base = scene.CreateObject("Base");
        auto& turret = scene.CreateObject("Turret", &base);
        auto& rec = turret.AddComponent<Recorder>(j, true);
        int routineTicks = 0, timerTicks = 0;
        rec.StartCoroutine("spin", EveryFrame(&routineTicks));
        rec.InvokeRepeating("fire", 0.1, 0.1, [&] { ++timerTicks; });
        scene.Tick(0.1);

        switch (c.how) {
            case Switch::DeactivateParent: base.SetActive(false); break;
            case Switch::DeactivateSelf: turret.SetActive(false); break;
            case Switch::DisableComponent: rec.SetEnabled(false); break;
        }
        // Taken after the switch, so earlier ticks do not matter. Over 4 frames the timer adds 4
        // in each case, the routine 4 only where just the component was disabled.
        const int routineBefore = routineTicks, timerBefore = timerTicks;
        j.clear();
        testkit::Frames(scene, 4);
        EXPECT_EQ(testkit::Count(j, "Turret.Update"), 0);
        EXPECT_EQ(timerTicks, timerBefore + 4) << "timers must keep running";
        EXPECT_EQ(rec.IsRunning("spin"), c.routineKeepsRunning);
        EXPECT_EQ(routineTicks, c.routineKeepsRunning ? routineBefore + 4 : routineBefore);

        // Switching back on does not revive a stopped routine.
        base.SetActive(true);
        turret.SetActive(true);
        rec.SetEnabled(true);
        testkit::Frames(scene, 2);
        // The 4 frames before switching back on and the 2 after it give 6 for the routine that
        // went on; a stopped one stays where it was.
        EXPECT_EQ(routineTicks, c.routineKeepsRunning ? routineBefore + 6 : routineBefore);
        EXPECT_EQ(testkit::Count(j, "Turret.Update"), 2);
    }
}

TEST(HierarchyTest, ReparentingFollowsTheNewParentsActivity) {
    Journal j;
    Scene scene;
    auto& hangar = scene.CreateObject("Hangar");
    hangar.SetActive(false);
    auto& jet = scene.CreateObject("Jet");
    jet.AddComponent<Recorder>(j);
    int ticks = 0;
    jet.GetComponent<Recorder>()->StartCoroutine("taxi", EveryFrame(&ticks));
    j.clear();

    // Moving under an inactive parent acts like switching the object off, ending its routine too.
    // Moving back to the root brings OnEnable without a second Awake.
    jet.transform().SetParent(&hangar.transform());
    EXPECT_FALSE(jet.activeInHierarchy());
    EXPECT_EQ(j, (Journal{"Jet.OnDisable"}));
    EXPECT_FALSE(jet.GetComponent<Recorder>()->IsRunning("taxi"));

    jet.transform().SetParent(nullptr);
    EXPECT_TRUE(jet.activeInHierarchy());
    EXPECT_EQ(j, (Journal{"Jet.OnDisable", "Jet.OnEnable"}));
    EXPECT_EQ(jet.parent(), nullptr);
    EXPECT_EQ(scene.Find("Jet"), &jet);
}

TEST(HierarchyTest, RefusesToParentUnderOwnDescendant) {
    Scene scene;
    testkit::WarningCatcher warnings;
    auto& a = scene.CreateObject("A");
    auto& b = scene.CreateObject("B", &a);
    // Accepting this would close a loop of A and B with no root above either. The call leaves both
    // parents as they were and logs one warning.
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(warnings.lines.size(), 1u);
}

// An object built in a scene whose activity changes while the builder still runs must
// not wake early: its Awake has to see everything the builder makes after it.
TEST(HierarchyTest, ActivityChangesDuringABuildStillWaitForTheBuildToEnd) {
    enum class Change { ReparentToRoot, ActivateOldParent, ActivateNewParent };
    struct Case {
        const char* name;
        Change change;
    } cases[] = {
        {"moved out of an inactive parent", Change::ReparentToRoot},
        {"parent from before the load switched on", Change::ActivateOldParent},
        {"parent from the same load switched on", Change::ActivateNewParent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;
        Scene scene;
        auto& pit = scene.CreateObject("Pit");
        pit.SetActive(false);
        GameObject* seen = nullptr;
        scene.BuildScene("Track", [&](Scene& s) {
            GameObject* holder = &pit;
            if (c.change == Change::ActivateNewParent) {
                holder = &s.CreateObject("Box");
                holder->SetActive(false);
            }
            auto& car = s.CreateObject("Car", holder);
            // The hook is set after AddComponent returns, which is in time because the car has not
            // woken yet. The lookup inside Awake then tells whether Finish already existed.
            car.AddComponent<Recorder>(j).onAwake = [&](Recorder& r) { seen = r.scene().FindWithTag("Flag"); };
            // Each path makes the car active in mid-build: one by taking it out of its inactive
            // holder, the others by switching that holder on.
            if (c.change == Change::ReparentToRoot) car.transform().SetParent(nullptr);
            else holder->SetActive(true);
            EXPECT_TRUE(j.empty()) << "woke before the builder finished";
            s.CreateObject("Finish").SetTag("Flag");
        });
        EXPECT_EQ(j, (Journal{"Car.Awake", "Car.OnEnable"}));
        EXPECT_TRUE(seen && seen->name == "Finish") << "Awake did not see an object built after it";
    }
}

}  // namespace
}  // namespace brim
