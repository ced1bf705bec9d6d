/*
 * Pins down when destruction takes effect: Destroy without a delay only marks an object or
 * component, the rest of the frame still runs with it, and the end of Tick calls OnDisable and
 * OnDestroy and removes it. References then read as null, and lookups, timers and routines let go
 * of it. Where hooks matter, a Recorder writes them into a journal, cleared after setup so that
 * only the steps under test remain. The journal is declared before the scene because teardown
 * still writes to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/Scene.h"
#include "tests/core/CoreTestKit.h"

namespace brim {
namespace {

using testkit::Journal;
using testkit::Recorder;

TEST(DestroyTest, TakesEffectAtTheEndOfTheFrame) {
    Journal j;
    Scene scene;
    auto& killer = scene.CreateObject("Killer").AddComponent<Recorder>(j);
    auto& truck = scene.CreateObject("Truck");
    truck.SetTag("Enemy");
    auto& wheel = scene.CreateObject("Wheel", &truck);
    truck.AddComponent<Recorder>(j, true);
    wheel.AddComponent<Recorder>(j, true);
    Ref<GameObject> truckRef(&truck), wheelRef(&wheel);
    Ref<Recorder> wheelPart(wheel.GetComponent<Recorder>());
    scene.Tick(0.1);

    bool aliveRightAfterDestroy = false;
    // Destroy is called from inside an Update. The references and the tag lookup must still answer
    // right after it, as other components go on using the objects until the frame ends.
    killer.onUpdate = [&](Recorder& self) {
        self.scene().Destroy(*truckRef);
        aliveRightAfterDestroy = truckRef && wheelPart && self.scene().FindWithTag("Enemy") != nullptr;
        self.onUpdate = nullptr;
    };
    j.clear();
    scene.time().fixedDeltaTime = 1.0f;  // no physics steps in the journal
    scene.Tick(0.1);
    EXPECT_TRUE(aliveRightAfterDestroy);
    // The rest of the frame runs as usual, then the whole tree is disabled, parent first, before
    // the first OnDestroy. Killer is absent because it does not record per-frame hooks.
    EXPECT_EQ(j, (Journal{"Truck.Update", "Wheel.Update", "Truck.LateUpdate", "Wheel.LateUpdate",
                          "Truck.OnDisable", "Wheel.OnDisable", "Truck.OnDestroy", "Wheel.OnDestroy"}));
    EXPECT_FALSE(truckRef);
    EXPECT_FALSE(wheelRef);
    EXPECT_FALSE(wheelPart);
    EXPECT_EQ(truckRef.get(), nullptr);
    EXPECT_EQ(scene.FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(scene.Find("Wheel"), nullptr);
    EXPECT_EQ(scene.objectCount(), 1u);

    j.clear();
    testkit::Frames(scene, 2);
    EXPECT_TRUE(j.empty());
}

TEST(DestroyTest, DelayRunsOnTheScaledClock) {
    struct Case {
        const char* name;
        float timeScale;
        int framesUntilGone;  // 0: never within the test
    } cases[] = {{"normal", 1.0f, 10}, {"half speed", 0.5f, 20}, {"paused", 0.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.time().timeScale = c.timeScale;
        auto& mine = scene.CreateObject("Mine");
        Ref<GameObject> ref(&mine);
        scene.Destroy(mine, 1.0);
        int frame = 0;
        // A delay of 1.0 at 0.1 a frame takes 10 frames at normal speed; at half speed a frame
        // adds 0.05 and it takes 20. When paused the clock stands still, so the limit of 60 frames
        // ends the loop.
        while (ref && frame < 60) {
            scene.Tick(0.1);
            ++frame;
        }
        if (c.framesUntilGone == 0) EXPECT_TRUE(ref);
        else EXPECT_EQ(frame, c.framesUntilGone);
    }
}

TEST(DestroyTest, DestroyingAComponentLeavesItsObject) {
    Journal j;
    Scene scene;
    auto& tower = scene.CreateObject("Tower");
    auto& radar = tower.AddComponent<Recorder>(j);
    auto& gun = tower.AddComponent<testkit::Host>();
    int shots = 0;
    gun.InvokeRepeating("shoot", 0.2, 0.1, [&] { ++shots; });  // not due in the frame it goes
    Ref<Recorder> radarRef(&radar);
    Ref<testkit::Host> gunRef(&gun);
    j.clear();
    scene.Destroy(gun);
    scene.Destroy(gun);  // twice is harmless
    scene.Destroy(radar);
    scene.Tick(0.1);
    // Destroy waits for the end of the frame, so the frame's Start still happens.
    EXPECT_EQ(j, (Journal{"Tower.Start", "Tower.OnDisable", "Tower.OnDestroy"}));
    EXPECT_FALSE(radarRef);
    EXPECT_FALSE(gunRef);
    EXPECT_EQ(tower.GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(tower.components().empty());
    EXPECT_TRUE(tower.IsAlive());
    // These frames go past 0.2, when the first shot would have been due, so a timer that outlived
    // its component would count here.
    testkit::Frames(scene, 3);
    EXPECT_EQ(shots, 0) << "a destroyed component's timer fired";
}

// Counts once when started and once per frame after that. The counter must outlive the routine,
// which writes through the pointer.
Routine Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

TEST(DestroyTest, EndsTheTimersAndRoutinesOfEverythingDestroyed) {
    Scene scene;
    auto& base = scene.CreateObject("Base");
    auto& child = scene.CreateObject("Sentry", &base);
    auto& host = child.AddComponent<testkit::Host>();
    int routineTicks = 0, timerTicks = 0;
    host.StartCoroutine(Forever(&routineTicks));
    host.InvokeRepeating("scan", 0.1, 0.1, [&] { ++timerTicks; });
    scene.Tick(0.1);
    ASSERT_EQ(timerTicks, 1);
    // One from the start, which runs up to the first co_await at once, and one from the tick.
    ASSERT_EQ(routineTicks, 2);
    scene.Destroy(base);
    scene.Tick(0.1);
    // Read only after the destroying tick, since that frame may still run both before its end.
    const int r = routineTicks, t = timerTicks;
    testkit::Frames(scene, 5);
    EXPECT_EQ(routineTicks, r);
    EXPECT_EQ(timerTicks, t);
    EXPECT_EQ(scene.routines().runningCount(), 0u);
    EXPECT_EQ(scene.timers().pendingCount(), 0u);
}

TEST(DestroyTest, ParentAndChildDestroyedTogetherGoOnce) {
    Journal j;
    Scene scene;
    auto& parent = scene.CreateObject("P");
    auto& child = scene.CreateObject("C", &parent);
    parent.AddComponent<Recorder>(j);
    child.AddComponent<Recorder>(j);
    j.clear();
    // The child is marked by itself and goes with its parent as well, and the parent is marked
    // twice; each must still get a single OnDestroy.
    scene.Destroy(child);
    scene.Destroy(parent);
    scene.Destroy(parent);
    scene.Tick(0.1);
    EXPECT_EQ(testkit::Count(j, "P.OnDestroy"), 1);
    EXPECT_EQ(testkit::Count(j, "C.OnDestroy"), 1);
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_TRUE(scene.roots().empty());
}

TEST(DestroyTest, FindWithTagSeesOnlyActiveLiveObjects) {
    Scene scene;
    auto& a = scene.CreateObject("A");
    auto& b = scene.CreateObject("B");
    auto& hidden = scene.CreateObject("Hidden");
    auto& box = scene.CreateObject("Box");
    auto& inBox = scene.CreateObject("InBox", &box);
    for (GameObject* o : {&a, &b, &hidden, &inBox}) o->SetTag("Pickup");
    hidden.SetActive(false);
    box.SetActive(false);
    // Hidden is off itself and InBox is off through its parent, so both are left out though they
    // carry the tag.
    EXPECT_EQ(scene.FindGameObjectsWithTag("Pickup"), (std::vector<GameObject*>{&a, &b}));

    scene.Destroy(a);
    scene.Tick(0.1);
    EXPECT_EQ(scene.FindWithTag("Pickup"), &b);
    b.SetTag("Used");
    EXPECT_EQ(scene.FindWithTag("Pickup"), nullptr);
    EXPECT_EQ(scene.FindWithTag("Used"), &b);
    box.SetActive(true);
    EXPECT_EQ(scene.FindWithTag("Pickup"), &inBox);
}

// Destroys, re-tags and new objects in a seeded mix, checked after each against a plain
// list kept in tagging order: the scene's tag lists leave gaps and close them in batches.
TEST(DestroyTest, TaggedObjectsStayInTaggingOrderThroughDestroysAndRetags) {
    Scene scene;
    std::vector<GameObject*> pickups, used;
    int made = 0;
    auto make = [&] {
        GameObject& o = scene.CreateObject("O" + std::to_string(made++));
        o.SetTag("Pickup");
        pickups.push_back(&o);
    };
    for (int i = 0; i < 40; ++i) make();
    std::mt19937 rng(19);
    for (int step = 0; step < 400; ++step) {
        const int op = static_cast<int>(rng() % 4);
        // Also taken when no pickup is left, as the next two branches take rng() modulo the size,
        // which must not be zero.
        if (op == 0 || pickups.empty()) {
            make();
        } else if (op == 1) {
            GameObject* o = pickups[rng() % pickups.size()];
            std::erase(pickups, o);
            scene.Destroy(*o);
            scene.Tick(0.01);
        } else if (op == 2) {
            GameObject* o = pickups[rng() % pickups.size()];
            std::erase(pickups, o);
            o->SetTag("Used");
            used.push_back(o);
        } else if (!used.empty()) {
            GameObject* o = used[rng() % used.size()];
            std::erase(used, o);
            o->SetTag("Pickup");
            // Coming back to a tag puts an object at the end, not in its former place: the order
            // is that of tagging, not of creation.
            pickups.push_back(o);
        }
        ASSERT_EQ(scene.FindGameObjectsWithTag("Pickup"), pickups) << "step " << step;
        ASSERT_EQ(scene.FindGameObjectsWithTag("Used"), used) << "step " << step;
        ASSERT_EQ(scene.FindWithTag("Pickup"), pickups.empty() ? nullptr : pickups.front()) << "step " << step;
    }
    for (GameObject* o : pickups) scene.Destroy(*o);
    scene.Tick(0.01);
    EXPECT_EQ(scene.FindWithTag("Pickup"), nullptr);
    scene.CreateObject("Late").SetTag("Pickup");
    EXPECT_EQ(scene.FindGameObjectsWithTag("Pickup").size(), 1u);
}

TEST(DestroyTest, SceneTeardownSaysGoodbyeToAwokenComponents) {
    Journal j;
    {
        Scene scene;
        scene.CreateObject("Cam").AddComponent<Recorder>(j);
        auto& off = scene.CreateObject("Off");
        off.SetActive(false);
        // Added to an inactive object, this component never wakes, so teardown calls neither
        // OnDisable nor OnDestroy on it. Cam has woken and gets both.
        off.AddComponent<Recorder>(j);
        j.clear();
    }
    EXPECT_EQ(j, (Journal{"Cam.OnDisable", "Cam.OnDestroy"}));
}

}  // namespace
}  // namespace brim
