/*
 * Exercises copying of object trees through Scene::Instantiate and Scene::Prepare. MakeCar builds
 * a two-object template plus a separate live object, with references running down, up, sideways
 * and out of the tree, and the tests compare addresses between source and copy to see which
 * references were redirected. Car takes a snapshot of its pose inside Awake, which lets later
 * checks tell whether placement came before waking. Other tests attach Recorder components that
 * write hook names to a Journal, so the order and absence of hooks can be compared as plain lists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "tests/core/CoreTestKit.h"

namespace brim {
namespace {

using testkit::Journal;
using testkit::Recorder;

// Turret and Car refer to one another, so one of them has to be declared ahead of its definition.
class Car;

class Turret : public Behaviour<Turret> {
public:
    int ammo = 10;
    Ref<Car> chassis;  // points back up the tree
};

// Holds references of every kind a prefab-like tree uses.
class Car : public Behaviour<Car> {
public:
    int topSpeed = 0;
    Ref<GameObject> self;
    Ref<Car> selfComponent;
    Ref<GameObject> turretObject;
    Ref<Turret> turret;
    std::vector<Ref<Turret>> allTurrets;
    Ref<GameObject> track;  // outside the tree
    Ref<Component> asBase;  // a member seen through its base type

    // Stays false on the template and turns true on a live copy, which is how the tests tell that
    // only the copy woke.
    bool awoke = false;
    // The two snapshots hold world-space values as they stood during Awake. Reading the transform
    // after Instantiate returns could not reveal a pose that was applied too late.
    Vector3 positionAtAwake;
    Vector3 forwardAtAwake;
    void Awake() override {
        awoke = true;
        positionAtAwake = transform().position();
        forwardAtAwake = transform().forward();
    }
};

struct CarPrefab {
    GameObject* root;
    GameObject* turretObj;
    GameObject* track;
};

// Components are added child-first on purpose: the remap must not depend on member order.
CarPrefab MakeCar(Scene& scene) {
    CarPrefab p;
    // Track is a live root made outside the template, so it counts in objectCount() while the
    // template tree does not.
    p.track = &scene.CreateObject("Track");
    p.root = &scene.CreateTemplate("Car");
    // A child created under a template becomes part of the template, so this object stays asleep
    // and uncounted as well.
    p.turretObj = &scene.CreateObject("Turret", p.root);
    auto& turret = p.turretObj->AddComponent<Turret>();
    // Differs from the default of 10, so a copy that was merely constructed anew would show up in
    // the ammo check.
    turret.ammo = 42;
    auto& car = p.root->AddComponent<Car>();
    turret.chassis = &car;
    car.topSpeed = 180;
    car.self = p.root;
    car.selfComponent = &car;
    car.turretObject = p.turretObj;
    car.turret = &turret;
    // The same turret is listed twice on purpose: both entries must be redirected, not just the
    // first one met.
    car.allTurrets = {Ref<Turret>(&turret), Ref<Turret>(&turret)};
    car.track = p.track;
    car.asBase = Ref<Component>(&turret);
    return p;
}

TEST(InstantiateTest, ReferencesIntoTheTreePointAtTheCopy) {
    Scene scene;
    CarPrefab prefab = MakeCar(scene);
    GameObject& copy = scene.Instantiate(*prefab.root);
    // Asserted rather than expected, because the next line indexes the first child.
    ASSERT_EQ(copy.children().size(), 1u);
    GameObject& copyTurretObj = *copy.children()[0];
    Car* car = copy.GetComponent<Car>();
    Turret* turret = copyTurretObj.GetComponent<Turret>();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(turret, nullptr);
    // Without this, a call that handed back the source itself would satisfy several of the address
    // checks below.
    ASSERT_NE(car, prefab.root->GetComponent<Car>());

    EXPECT_EQ(car->self.get(), &copy);
    EXPECT_EQ(car->selfComponent.get(), car);
    EXPECT_EQ(car->turretObject.get(), &copyTurretObj);
    EXPECT_EQ(car->turret.get(), turret);
    ASSERT_EQ(car->allTurrets.size(), 2u);
    EXPECT_EQ(car->allTurrets[0].get(), turret);
    EXPECT_EQ(car->allTurrets[1].get(), turret);
    EXPECT_EQ(car->asBase.get(), turret);
    EXPECT_EQ(turret->chassis.get(), car);
    EXPECT_EQ(car->track.get(), prefab.track) << "a reference outside the tree must stay";

    // Plain settings travel; the source keeps its own references.
    EXPECT_EQ(car->topSpeed, 180);
    EXPECT_EQ(turret->ammo, 42);
    // The source is read again after the copy was made. Redirecting references in place on the
    // template would pass the checks above and fail here.
    Car* source = prefab.root->GetComponent<Car>();
    EXPECT_EQ(source->turretObject.get(), prefab.turretObj);
    EXPECT_EQ(source->self.get(), prefab.root);

    // A second copy is wired to itself, not to the first.
    GameObject& second = scene.Instantiate(*prefab.root);
    EXPECT_EQ(second.GetComponent<Car>()->turretObject.get(), second.children()[0].get());
    // The first copy is looked at once more, since making the second must not rewire it.
    EXPECT_EQ(car->turretObject.get(), &copyTurretObj);
}

TEST(InstantiateTest, CopyIsNamedAndCountedAndLive) {
    Scene scene;
    CarPrefab prefab = MakeCar(scene);
    prefab.turretObj->SetTag("Gun");
    // Track alone is counted here, so the count goes from 1 to 3 once the copied car and turret
    // join the scene.
    const std::size_t before = scene.objectCount();
    GameObject& copy = scene.Instantiate(*prefab.root);
    EXPECT_EQ(copy.name, "Car(Clone)");
    EXPECT_EQ(copy.children()[0]->name, "Turret");
    EXPECT_FALSE(copy.isTemplate());
    EXPECT_FALSE(copy.children()[0]->isTemplate());
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(scene.objectCount(), before + 2);
    // The template's turret carries the same tag, so this also shows that tag lookup passes over
    // templates.
    EXPECT_EQ(scene.FindWithTag("Gun"), copy.children()[0].get());
    EXPECT_TRUE(copy.GetComponent<Car>()->awoke);
    EXPECT_FALSE(prefab.root->GetComponent<Car>()->awoke);
}

TEST(InstantiateTest, APreparedCopyStaysOutOfTheSceneUntilInstantiatedAndThenMatchesADirectOne) {
    Scene scene;
    CarPrefab prefab = MakeCar(scene);
    prefab.turretObj->SetTag("Gun");
    const std::size_t before = scene.objectCount();
    // Prepare builds the copy but does not enter it: the count, the tag lookup and the root list
    // must all read as they did before.
    Scene::PreparedCopy prepared = scene.Prepare(*prefab.root);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(scene.objectCount(), before);
    EXPECT_EQ(scene.FindWithTag("Gun"), nullptr);
    // Track was created before the template, so its still being last means neither the template
    // nor the prepared copy was appended to the roots.
    EXPECT_EQ(scene.roots().back().get(), prefab.track) << "not yet a root";

    // Ownership passes to the scene here. The handle must test false afterwards, so the same copy
    // cannot be entered twice through it.
    GameObject& copy = scene.Instantiate(std::move(prepared), Vector3{1, 2, 3}, Quaternion::Euler(0, 90, 0));
    EXPECT_FALSE(prepared);
    GameObject& direct = scene.Instantiate(*prefab.root, Vector3{1, 2, 3}, Quaternion::Euler(0, 90, 0));
    // Two copies of two objects each add 4.
    EXPECT_EQ(scene.objectCount(), before + 4);
    // The order matters in this comparison: the prepared copy entered the scene first, so its
    // turret comes first.
    EXPECT_EQ(scene.FindGameObjectsWithTag("Gun"),
              (std::vector<GameObject*>{copy.children()[0].get(), direct.children()[0].get()}));
    // Both copies go through identical checks, so any difference between the two routes fails
    // under the name given by the trace.
    for (GameObject* made : {&copy, &direct}) {
        SCOPED_TRACE(made == &copy ? "prepared" : "direct");
        EXPECT_EQ(made->name, "Car(Clone)");
        EXPECT_FALSE(made->isTemplate());
        EXPECT_EQ(made->sceneName, prefab.root->sceneName);
        Car* car = made->GetComponent<Car>();
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->awoke);
        EXPECT_NEAR(car->positionAtAwake.y, 2.0f, 1e-4f);
        // A turn of 90 degrees about y takes forward from +z to +x, hence x near 1.
        EXPECT_NEAR(car->forwardAtAwake.x, 1.0f, 1e-4f);
        EXPECT_EQ(car->self.get(), made);
        EXPECT_EQ(car->turretObject.get(), made->children()[0].get());
        // Goes down to the turret and back up, so both directions of the link must lie inside the
        // same copy.
        EXPECT_EQ(car->turret->chassis.get(), car);
        EXPECT_EQ(car->track.get(), prefab.track);
    }
    EXPECT_FALSE(prefab.root->GetComponent<Car>()->awoke);
}

TEST(InstantiateTest, APreparedCopyNeverUsedLeavesNothingBehind) {
    // Declared before the scene so that it is destroyed after it; the recorders write into it.
    Journal j;
    Scene scene;
    GameObject& source = scene.CreateTemplate("Crate");
    source.AddComponent<Recorder>(j);
    scene.CreateObject("Lid", &source).AddComponent<Recorder>(j);
    const std::size_t before = scene.objectCount();
    {
        // The inner block ends the life of both handles before the tick below, so whatever they
        // leave behind would have a chance to run.
        Scene::PreparedCopy unused = scene.Prepare(source);
        // Moving hands over the copy, and only the new handle has something to discard at the end
        // of the block.
        Scene::PreparedCopy moved = std::move(unused);
        EXPECT_TRUE(moved);
    }
    scene.Tick(0.1);
    EXPECT_EQ(scene.objectCount(), before);
    EXPECT_TRUE(j.empty()) << "nothing of the copy ever ran";
}

TEST(InstantiateTest, PoseIsSetBeforeTheCopyWakes) {
    Scene scene;
    CarPrefab prefab = MakeCar(scene);
    auto& parking = scene.CreateObject("Parking");
    // Chosen so that a pose wrongly taken as local would be far off: (1, 2, 3) under this parent
    // would land at (99, 2, -3) and face -x instead of +x.
    parking.transform().SetPosition({100, 0, 0});
    parking.transform().SetRotation(Quaternion::Euler(0, 180, 0));

    struct Case {
        const char* name;
        GameObject* parent;
    } cases[] = {{"as a root", nullptr}, {"under a turned parent", &parking}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& copy = scene.Instantiate(*prefab.root, Vector3{1, 2, 3}, Quaternion::Euler(0, 90, 0), c.parent);
        Car* car = copy.GetComponent<Car>();
        EXPECT_EQ(copy.parent(), c.parent);
        // The pose is in world space whatever the parent.
        EXPECT_NEAR(car->positionAtAwake.x, 1.0f, 1e-4f);
        EXPECT_NEAR(car->positionAtAwake.y, 2.0f, 1e-4f);
        EXPECT_NEAR(car->positionAtAwake.z, 3.0f, 1e-4f);
        EXPECT_NEAR(car->forwardAtAwake.x, 1.0f, 1e-4f);
        EXPECT_NEAR(car->forwardAtAwake.z, 0.0f, 1e-4f);
        EXPECT_NEAR(copy.transform().position().x, 1.0f, 1e-4f);
    }
}

TEST(InstantiateTest, CopyKeepsTheActiveSwitchOfItsSource) {
    Journal j;
    Scene scene;
    auto& tpl = scene.CreateTemplate("Crate");
    tpl.AddComponent<Recorder>(j);
    auto& lid = scene.CreateObject("Lid", &tpl);
    lid.AddComponent<Recorder>(j);
    // Switched off on the template, where it has no hooks to trigger; the setting itself is what
    // the copy must take over.
    lid.SetActive(false);

    GameObject& copy = scene.Instantiate(tpl);
    // The lid has a recorder too, but an inactive object does not wake, so the crate alone
    // appears.
    EXPECT_EQ(j, (Journal{"Crate(Clone).Awake", "Crate(Clone).OnEnable"}));
    GameObject& copyLid = *copy.children()[0];
    EXPECT_FALSE(copyLid.activeSelf());
    EXPECT_FALSE(copyLid.activeInHierarchy());

    j.clear();
    // Now the root itself is off. Its copy must stay silent until SetActive(true), which then
    // delivers the delayed Awake and OnEnable.
    tpl.SetActive(false);
    GameObject& dormant = scene.Instantiate(tpl);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(dormant.activeSelf());
    dormant.SetActive(true);
    EXPECT_EQ(j, (Journal{"Crate(Clone).Awake", "Crate(Clone).OnEnable"}));
    copyLid.SetActive(true);
    // The entry reads "Lid", not "Lid(Clone)", because only the root of a copy gets the suffix.
    EXPECT_EQ(j.back(), "Lid.OnEnable");
}

// Copying a live object copies its settings, not its state: the copy has its own
// lifecycle, no timers and no routines.
Routine Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        // Hands control back to the scene once per pass; without it the loop would not return.
        co_await NextFrame();
    }
}

TEST(InstantiateTest, CopyOfALiveObjectStartsAfresh) {
    Journal j;
    Scene scene;
    auto& tank = scene.CreateObject("Tank");
    auto& engine = tank.AddComponent<Recorder>(j);
    auto& radio = tank.AddComponent<Recorder>(j);
    // Disabled after it woke, so the copy has to reproduce the switch and not the history.
    radio.SetEnabled(false);
    int ticks = 0;
    engine.InvokeRepeating("smoke", 0.1, 0.1, [] {});
    engine.StartCoroutine("idle", Forever(&ticks));
    // Lets a frame pass so that the timer and the routine belong to an object already in play when
    // it is copied.
    scene.Tick(0.1);
    j.clear();

    GameObject& copy = scene.Instantiate(tank);
    // Engine wakes and is enabled, while radio only wakes: Awake depends on the active object,
    // OnEnable also on the component's own switch.
    EXPECT_EQ(j, (Journal{"Tank(Clone).Awake", "Tank(Clone).OnEnable", "Tank(Clone).Awake"}))
        << "the disabled component must stay disabled in the copy";
    auto* copyEngine = copy.GetComponent<Recorder>();
    EXPECT_FALSE(copyEngine->IsInvoking());
    EXPECT_FALSE(copyEngine->IsRunning("idle"));
    // Components keep the order in which they were added, so index 1 is the copy of radio.
    EXPECT_FALSE(copy.components()[1]->enabled());
    scene.Tick(0.1);
    // One Start comes from the engine copy; the disabled radio copy must not add a second.
    EXPECT_EQ(testkit::Count(j, "Tank(Clone).Start"), 1);
}

TEST(InstantiateTest, CopyUnderATemplateStaysATemplate) {
    Journal j;
    Scene scene;
    auto& rack = scene.CreateTemplate("Rack");
    auto& shell = scene.CreateTemplate("Shell");
    shell.AddComponent<Recorder>(j);
    // The parent decides here: a copy placed under a template becomes a template itself and stays
    // asleep.
    GameObject& copy = scene.Instantiate(shell, &rack);
    testkit::Frames(scene, 2);
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(copy.isTemplate());
    EXPECT_EQ(scene.objectCount(), 0u);

    // Instantiating the composite brings both to life.
    GameObject& live = scene.Instantiate(rack);
    EXPECT_EQ(j, (Journal{"Shell(Clone).Awake", "Shell(Clone).OnEnable"}));
    // The nested object keeps the name it already had and gets no second suffix.
    EXPECT_EQ(live.children()[0]->name, "Shell(Clone)");
}

}  // namespace
}  // namespace brim
