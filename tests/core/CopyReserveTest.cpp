/*
 * Checks a reserve that makes copies of template objects ahead of time and hands them out in place
 * of fresh ones. Keep sets how many copies of a template stand ready, Instantiate takes one or
 * copies on the spot, and TopUpOne or TopUpLater replaces what was taken. The tests change the
 * template's coins between steps, so the coins in a copy tell when it was made. Timed refills go
 * through a runner that stores each copy job in a global list until the test runs it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/CopyReserve.h"
#include "engine/core/Scene.h"

namespace brim {
namespace {

// The coins date a copy against changes to its template; awoke proves that a copy taken from the
// reserve still went through Awake.
class Crate : public Behaviour<Crate> {
public:
    int coins = 0;
    Ref<GameObject> lid;  // inside the tree
    bool awoke = false;
    void Awake() override { awoke = true; }
};

// Keeps copies for whatever owns it; a copy of the owner must start with none.
class Shelf : public Behaviour<Shelf> {
public:
    CopyReserve reserve;
};

struct Templates {
    GameObject* crate;
    GameObject* barrel;
};

// The crate is a tree of two objects whose reference points at its own child, the barrel a single
// object. The scene owns both, so the pointers hold only while it lives.
Templates Make(Scene& scene) {
    Templates t;
    t.crate = &scene.CreateTemplate("Crate");
    GameObject& lid = scene.CreateObject("Lid", t.crate);
    auto& crate = t.crate->AddComponent<Crate>();
    crate.coins = 1;
    crate.lid = &lid;
    t.crate->transform().SetPosition({5, 6, 7});
    t.barrel = &scene.CreateTemplate("Barrel");
    t.barrel->AddComponent<Crate>().coins = 10;
    return t;
}

TEST(CopyReserveTest, CopiesAreMadeAheadAndOnTheSpotOnlyOnceTheReadyOnesAreTaken) {
    Scene scene;
    Templates t = Make(scene);
    GameObject& parent = scene.CreateObject("Parent");
    parent.transform().SetPosition({100, 0, 0});
    CopyReserve reserve;
    const std::size_t before = scene.objectCount();
    reserve.Keep(scene, *t.crate, 2);
    EXPECT_EQ(scene.objectCount(), before) << "ready copies are in no index";
    EXPECT_EQ(reserve.Ready(*t.crate), 2u);
    EXPECT_EQ(reserve.Ready(*t.barrel), 0u);
    EXPECT_TRUE(reserve.Keeps(*t.crate));
    EXPECT_FALSE(reserve.Keeps(*t.barrel));
    // What the template holds from now on shows which copies were made before.
    t.crate->GetComponent<Crate>()->coins = 2;

    struct Take {
        const char* how;
        GameObject& made;
        int coins;
        std::size_t readyAfter;
    };
    std::vector<Take> takes;
    // Keep made two copies before the change, so they hold 1 coin. The third take finds none ready
    // and copies the template as it is now, with 2. The barrel was never kept and is copied on the
    // spot with 10.
    takes.push_back({"under a parent", reserve.Instantiate(scene, *t.crate, &parent), 1, 1});
    takes.push_back({"posed", reserve.Instantiate(scene, *t.crate, Vector3{1, 2, 3}, Quaternion::identity()), 1, 0});
    takes.push_back({"none ready", reserve.Instantiate(scene, *t.crate, &parent), 2, 0});
    takes.push_back({"not kept", reserve.Instantiate(scene, *t.barrel), 10, 0});
    for (const Take& take : takes) {
        SCOPED_TRACE(take.how);
        EXPECT_EQ(take.made.GetComponent<Crate>()->coins, take.coins);
        EXPECT_TRUE(take.made.GetComponent<Crate>()->awoke);
        EXPECT_FALSE(take.made.isTemplate());
        EXPECT_TRUE(take.made.activeInHierarchy());
        ASSERT_EQ(take.made.children().size(), take.made.GetComponent<Crate>()->coins == 10 ? 0u : 1u);
    }
    EXPECT_EQ(reserve.Ready(*t.crate), 0u);
    // Three crates of two objects and one barrel make 7: ready copies enter the count when they
    // are taken.
    EXPECT_EQ(scene.objectCount(), before + 7);
    // The same copy as Instantiate would make: named, parented, posed and wired inside.
    for (int i : {0, 2}) {
        // Take 0 came from the reserve, take 2 was made on the spot. Parent and template have
        // different positions, so a ready copy parented by other rules than Instantiate uses would
        // show here.
        GameObject& made = takes[static_cast<std::size_t>(i)].made;
        GameObject& direct = scene.Instantiate(*t.crate, &parent);
        EXPECT_EQ(made.name, direct.name);
        EXPECT_EQ(made.transform().parent(), &parent.transform());
        EXPECT_EQ(made.transform().position(), direct.transform().position());
        // The reference must lead to the copy's own lid, not to the template's.
        EXPECT_EQ(made.GetComponent<Crate>()->lid.get(), made.children()[0].get());
    }
    EXPECT_EQ(takes[1].made.transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(takes[1].made.transform().parent(), nullptr);
}

TEST(CopyReserveTest, TopUpMakesOneMissingCopyAtATimeOfTheTemplateAsItIsThen) {
    Scene scene;
    Templates t = Make(scene);
    CopyReserve reserve;
    reserve.Keep(scene, *t.crate, 2);
    reserve.Keep(scene, *t.barrel, 1);
    EXPECT_FALSE(reserve.Short());
    EXPECT_FALSE(reserve.TopUpOne(scene));
    reserve.Instantiate(scene, *t.crate);
    reserve.Instantiate(scene, *t.crate);
    reserve.Instantiate(scene, *t.barrel);
    EXPECT_TRUE(reserve.Short());
    t.crate->GetComponent<Crate>()->coins = 3;

    // Two crates and one barrel are missing, so three calls succeed: crates go 1, 2, 2 and barrels
    // 0, 0, 1, the template kept first being filled first. The fourth call returns false and ends
    // the loop.
    std::vector<std::size_t> crates, barrels;
    while (reserve.TopUpOne(scene)) {
        crates.push_back(reserve.Ready(*t.crate));
        barrels.push_back(reserve.Ready(*t.barrel));
    }
    EXPECT_EQ(crates, (std::vector<std::size_t>{1, 2, 2}));
    EXPECT_EQ(barrels, (std::vector<std::size_t>{0, 0, 1}));
    EXPECT_FALSE(reserve.Short());
    // Made after the change, like a copy made on the spot.
    EXPECT_EQ(reserve.Instantiate(scene, *t.crate).GetComponent<Crate>()->coins, 3);
    EXPECT_TRUE(reserve.Short());
    // A larger count is made up at once, a smaller one takes nothing away.
    reserve.Keep(scene, *t.barrel, 3);
    EXPECT_EQ(reserve.Ready(*t.barrel), 3u);
    reserve.Keep(scene, *t.barrel, 1);
    EXPECT_EQ(reserve.Ready(*t.barrel), 3u);
    EXPECT_TRUE(reserve.TopUpOne(scene));
    EXPECT_FALSE(reserve.Short());
}

// Holds the copies a reserve hands over until the test lets them run.
std::vector<std::function<void()>> handed;
void HoldCopy(Component&, std::function<void()> copy) { handed.push_back(std::move(copy)); }

TEST(CopyReserveTest, ADueCopyGoesToTheRunnerAndTheNextIsDueADelayAfterItRan) {
    handed.clear();
    Scene scene;
    Templates t = Make(scene);
    Shelf* shelf = nullptr;
    scene.BuildScene("shelf", [&](Scene& s) { shelf = &s.CreateObject("Shelf").AddComponent<Shelf>(); });
    shelf->reserve.Keep(scene, *t.crate, 2);
    // Takes both copies with no time passing. The second TopUpLater comes while the first delay
    // still runs and must not add a job of its own: after 1.1 s one is handed over, not two.
    for (int i = 0; i < 2; ++i) {
        shelf->reserve.Instantiate(scene, *t.crate);
        shelf->reserve.TopUpLater(*shelf, 1.0, &HoldCopy);
    }
    auto seconds = [&](double s) {
        // Adding 0.5 rounds to the nearest number of ticks instead of cutting off: 0.2 s gives 2.5
        // and so 2 ticks.
        for (int i = 0; i < static_cast<int>(s / 0.1 + 0.5); ++i) scene.Tick(0.1);
    };
    seconds(0.9);
    EXPECT_TRUE(handed.empty());
    seconds(0.2);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(shelf->reserve.Ready(*t.crate), 0u) << "made only when the runner runs it";
    // While one waits with the runner, neither the timer nor another take hands over more.
    shelf->reserve.TopUpLater(*shelf, 1.0, &HoldCopy);
    seconds(2.0);
    // Each copy is made when the runner runs it; the next is handed over a delay after.
    for (std::size_t ready = 1; ready <= 2; ++ready) {
        ASSERT_EQ(handed.size(), 1u);
        // The list is emptied before the job runs, so the checks after it see only newly handed
        // jobs. The temporary keeps the job alive until the call returns.
        std::exchange(handed, {}).front()();
        EXPECT_EQ(shelf->reserve.Ready(*t.crate), ready);
        seconds(0.9);
        EXPECT_TRUE(handed.empty());
        seconds(0.2);
    }
    EXPECT_TRUE(handed.empty()) << "none once the reserve is whole";
    seconds(3.0);
    EXPECT_TRUE(handed.empty());
}

TEST(CopyReserveTest, ACopyOfItsOwnerStartsWithNoneAndCopiesOnTheSpot) {
    Scene scene;
    Templates t = Make(scene);
    GameObject& shelfObj = scene.CreateObject("Shelf");
    Shelf& shelf = shelfObj.AddComponent<Shelf>();
    shelf.reserve.Keep(scene, *t.crate, 2);
    Shelf& copy = *scene.Instantiate(shelfObj).GetComponent<Shelf>();
    EXPECT_EQ(shelf.reserve.Ready(*t.crate), 2u);
    // The copied shelf keeps nothing, yet can still instantiate the template directly.
    EXPECT_FALSE(copy.reserve.Keeps(*t.crate));
    EXPECT_EQ(copy.reserve.Instantiate(scene, *t.crate).GetComponent<Crate>()->coins, 1);
}

}  // namespace
}  // namespace brim
