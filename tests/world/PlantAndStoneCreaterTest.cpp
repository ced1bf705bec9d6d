/*
 * Drives the scatter of plants, stones and buildings over test ground and checks what it places,
 * spaces out, removes and refuses. Some tests call its steps directly, while others run frames and
 * let its repeating routines do the work. Both kinds read the list in transforms, which holds the
 * objects the scatter counts as its own. The ground's tag picks the kind of object, and the car
 * reached through the camera rig is the centre for removal and refilling. The preset instead
 * clears by distance from the rig and dresses a given point.
 */
#include "game/world/PlantAndStoneCreater.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/SphereCollider.h"
#include "tests/world/WorldTestKit.h"

namespace brim {
namespace {

using worldkit::WorldTest;

// The scatter with one template per kind, named after its kind.
class ScatterTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        scene.BuildScene("Scatter", [&](Scene& s) {
            creater = &s.CreateObject("PlantAndStoneCreater").AddComponent<PlantAndStoneCreater>();
            creater->gameCamera = camera;
            // The scatter takes a bit mask here, while a GameObject's own layer is a plain index.
            creater->layer = 1u << worldkit::kGroundLayer;
            creater->tree_Templates = {&s.CreateTemplate("Tree")};
            creater->cactus_Templates = {&s.CreateTemplate("Cactus")};
            creater->stone_Templates = {&s.CreateTemplate("Stone")};
            creater->lawnBuilding_Templates = {&s.CreateTemplate("LawnBuilding")};
            creater->desertBuilding_Templates = {&s.CreateTemplate("DesertBuilding")};
            creater->sandbeach_Template = {&s.CreateTemplate("Beach")};
        });
    }
    // Puts an object straight into the scatter's list, bypassing PlaceAt and its ground and car
    // checks, so a test can choose exact positions. The list entry is what makes CheckDistance and
    // TooClose see it.
    GameObject& Scattered(const Vector3& at) {
        GameObject& o = scene.CreateObject("Tree(Clone)");
        o.transform().SetPosition(at);
        creater->transforms.emplace_back(o);
        return o;
    }
    // The car is found through the camera's player field, so a test that skips this call runs the
    // scatter without a car.
    GameObject& Player(const Vector3& at) {
        GameObject& car = scene.CreateObject("PlayerCar");
        car.transform().SetPosition(at);
        camera->player = &car;
        return car;
    }
    PlantAndStoneCreater* creater = nullptr;
};

TEST_F(ScatterTest, ACandidateExactlyTwentyAwayIsAccepted) {
    Scattered({0, 0, 0});
    struct Case {
        Vector3 c;
        bool tooClose;
    };
    // Height counts in the distance: (12, 16, 0) is exactly 20 away, as 144 + 256 = 400, while a
    // height of 15.9 gives 396.81 and is too close.
    for (Case c : {Case{{20, 0, 0}, false}, Case{{0, 0, 19.99f}, true}, Case{{12, 16, 0}, false},
                   Case{{12, 15.9f, 0}, true}, Case{{-25, 0, 0}, false}}) {
        EXPECT_EQ(creater->TooClose(c.c), c.tooClose) << c.c.x << "," << c.c.y << "," << c.c.z;
    }
}

TEST_F(ScatterTest, ObjectsMoreThanTwoHundredFromTheCarAreRemoved) {
    Player({1000, 0, 1000});
    // Exactly 200 away still counts as near; the one at 200.5 goes.
    GameObject& at200 = Scattered({1200, 0, 1000});
    GameObject& inside = Scattered({1000, 0, 850});
    GameObject& beyond = Scattered({1000, 0, 1200.5f});
    Ref<GameObject> gone = &beyond;
    creater->CheckDistance();
    ASSERT_EQ(creater->transforms.size(), 2u);
    // The survivors keep their order in the list.
    EXPECT_EQ(creater->transforms[0].get(), &at200);
    EXPECT_EQ(creater->transforms[1].get(), &inside);
    // The list entry goes at once, but the object itself is expected gone only after a tick.
    scene.Tick(0.01);
    EXPECT_FALSE(gone);
}

TEST_F(ScatterTest, WithoutACarTheRepeatingCheckRemovesNothing) {
    // The rig stands 5000 away, so a check that fell back to it when there is no car would remove
    // the object.
    camera->transform().SetPosition({5000, 0, 0});
    Scattered({0, 0, 0});
    Frames(60);
    EXPECT_EQ(creater->transforms.size(), 1u);
    // The reset measures from the rig instead.
    creater->CheckDistance_GameCamera();
    EXPECT_TRUE(creater->transforms.empty());
}

TEST_F(ScatterTest, TheSurfaceTagDecidesWhatStandsThere) {
    struct Case {
        const char* tag;
        PlantAndStoneCreater::Placed placed;
        std::string allowed;  // names of copies that may appear
    };
    const Case cases[] = {
        {"Lawn", PlantAndStoneCreater::Placed::Lawn, "Stone(Clone) LawnBuilding(Clone) Tree(Clone)"},
        {"Desert", PlantAndStoneCreater::Placed::Desert, "Stone(Clone) DesertBuilding(Clone) Cactus(Clone)"},
        {"Mountain", PlantAndStoneCreater::Placed::Mountain, "Tree(Clone)"},
        {"Sandbeach", PlantAndStoneCreater::Placed::Sandbeach, "Beach(Clone)"},
        {"Road", PlantAndStoneCreater::Placed::Nothing, ""},
        {"River", PlantAndStoneCreater::Placed::Nothing, ""},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        Ground(x, 0, c.tag);
        for (int k = 0; k < 6; ++k) {
            const std::size_t before = creater->transforms.size();
            // Candidates stand 15 apart, closer than the 20 that TooClose demands, and are still
            // placed: the spacing rule is the caller's to apply before PlaceAt.
            EXPECT_EQ(creater->PlaceAt({x - 40 + 15 * k, 0, 0}), c.placed) << c.tag;
            if (c.allowed.empty()) {
                EXPECT_EQ(creater->transforms.size(), before) << c.tag;
                continue;
            }
            ASSERT_EQ(creater->transforms.size(), before + 1) << c.tag;
            // A new copy is appended, so the last entry is the one just placed.
            GameObject& copy = *creater->transforms.back();
            EXPECT_NE(c.allowed.find(copy.name), std::string::npos) << c.tag << " made " << copy.name;
            EXPECT_NEAR(copy.transform().position().y, 0.0f, 1e-3f);
            const float yaw = copy.transform().eulerAngles().y;
            // The yaw must be a multiple of 90. Adding half a degree keeps rounding from wrapping
            // the remainder: 89.999 becomes 90.499 and leaves 0.499, where the bare value would
            // leave 89.999.
            EXPECT_NEAR(std::fmod(yaw + 0.5f, 90.0f), 0.5f, 1e-2f) << yaw;
            const float s = copy.transform().localScale().x;
            EXPECT_GE(s, 1.0f);
            EXPECT_LE(s, 1.5f);
        }
        x += 200.0f;
    }
    // Off the ground, the ray finds nothing.
    EXPECT_EQ(creater->PlaceAt({5000, 0, 5000}), PlantAndStoneCreater::Placed::Miss);
}

TEST_F(ScatterTest, TheRoutineKeepsAHundredObjectsAroundTheCar) {
    for (int i = -1; i <= 1; ++i)
        for (int k = -1; k <= 1; ++k) Ground(i * 100.0f, k * 100.0f, "Lawn");
    Player({0, 0, 0});
    Frames(400);
    const std::size_t n = creater->transforms.size();
    // A loose floor, since the number placed depends on random candidates; it also keeps the loops
    // below from passing on an empty list.
    ASSERT_GT(n, 10u);
    for (const Ref<GameObject>& t : creater->transforms) {
        const Vector3 p = t->transform().position();
        const float d = std::sqrt(p.x * p.x + p.z * p.z);
        EXPECT_GE(d, 75.0f - 1e-3f);
        EXPECT_LE(d, 101.0f + 1e-3f);
        for (const Ref<GameObject>& o : creater->transforms)
            if (o != t) {
                // Compared squared, so 400 stands for the spacing of 20 that TooClose enforces.
                EXPECT_GE((o->transform().position() - p).sqrMagnitude(), 400.0f - 1e-2f);
            }
    }
}

TEST_F(ScatterTest, AtAHundredObjectsNothingMoreIsAdded) {
    for (int i = -1; i <= 1; ++i)
        for (int k = -1; k <= 1; ++k) Ground(i * 100.0f, k * 100.0f, "Lawn");
    Player({0, 0, 0});
    // Within 200 of the car, so none is removed, and clear of the ring where new ones go.
    for (int i = 0; i < 100; ++i) Scattered({0, 0, 150.0f + 0.3f * i});
    // The farthest of the hundred stands at 150 + 0.3 * 99 = 179.7, inside the removal distance,
    // and the nearest is 49 beyond the ring's outer limit of 101, so none blocks a candidate by
    // spacing.
    Frames(100);
    EXPECT_EQ(creater->transforms.size(), 100u);
    // Once some are gone, the ring fills again.
    creater->transforms.resize(50);
    // Shrinking the list leaves the dropped objects in the scene; the scatter goes by its list, so
    // it sees room for more.
    Frames(60);
    EXPECT_GT(creater->transforms.size(), 50u);
}

TEST_F(ScatterTest, ThePresetOnGroundThatTakesNothingEndsAfterAHundredFailures) {
    Ground(0, 0, "Road");
    int called = 0;
    creater->PresetPlant({0, 0, 0}, [&] {
        ++called;
        EXPECT_TRUE(creater->transforms.empty());
    });
    // The callback has run by the time the call returns, without waiting for a frame.
    EXPECT_EQ(called, 1);
    // The first failure came in the call; one more each frame, and the hundredth ends it.
    Frames(98);
    // One failure in the call and 98 in frames make 99, so the routine still has one to go.
    EXPECT_TRUE(creater->IsRunning("PresetPlant2"));
    Frames(1);
    EXPECT_FALSE(creater->IsRunning("PresetPlant2"));
    EXPECT_TRUE(creater->transforms.empty());
}

TEST_F(ScatterTest, ThePresetDressesTheStartAreaWithTen) {
    for (int i = -1; i <= 1; ++i)
        for (int k = -1; k <= 1; ++k) Ground(1000 + i * 100.0f, 1000 + k * 100.0f, k < 0 ? "Desert" : "Lawn");
    camera->transform().SetPosition({1000, 0, 1000});
    Scattered({0, 0, 0});  // far from the rig: gone at the reset
    creater->PresetPlant({1000, 0, 1000}, nullptr);
    // The reset happens inside the call, so the old object is already out; the one entry allowed
    // for is a first placement made in the same call.
    EXPECT_LE(creater->transforms.size(), 1u);
    Frames(200);
    EXPECT_FALSE(creater->IsRunning("PresetPlant2"));
    ASSERT_EQ(creater->transforms.size(), 10u);
    for (const Ref<GameObject>& t : creater->transforms) {
        const Vector3 p = t->transform().position();
        // The preset fills a square reaching 75 to each side of the start point, not a ring.
        EXPECT_LE(std::fabs(p.x - 1000), 75.0f);
        EXPECT_LE(std::fabs(p.z - 1000), 75.0f);
        // The player's car is placed at the start point once the preset has begun.
        EXPECT_GE(std::hypot(p.x - 1000, p.z - 1000), PlantAndStoneCreater::kCarClearance);
    }
}

TEST_F(ScatterTest, NothingIsDroppedOntoACar) {
    // A building dropped over a car buried it, and its solid pushed the car through the ground.
    constexpr int kCoreLayer = 9;
    creater->carLayers = 1u << kCoreLayer;
    Ground(0, 0, "Lawn");
    GameObject& core = scene.CreateObject("CarCore");
    core.layer = kCoreLayer;
    core.transform().SetPosition({0, 1, 0});
    auto& sphere = core.AddComponent<SphereCollider>();
    // The car's sphere is a trigger, so the clearance check has to count triggers as well as
    // solids.
    sphere.isTrigger = true;
    struct Case {
        float x, z;
        bool placed;
    };
    // The refused points lie up to 13 from the car, with (9, 9) at about 12.7; the accepted ones
    // start at 16, with (-12, 12) at about 17. The limit may fall anywhere between.
    for (const Case& c : {Case{0, 0, false}, Case{3, -2, false}, Case{-13, 0, false}, Case{9, 9, false},
                          Case{16, 0, true}, Case{-12, 12, true}, Case{0, -30, true}}) {
        const std::size_t before = creater->transforms.size();
        const PlantAndStoneCreater::Placed placed = creater->PlaceAt({c.x, 0, c.z});
        // A spot blocked by a car reports Miss, the same result as a ray that finds no ground.
        EXPECT_EQ(placed != PlantAndStoneCreater::Placed::Miss, c.placed) << c.x << "," << c.z;
        EXPECT_EQ(creater->transforms.size(), before + (c.placed ? 1u : 0u)) << c.x << "," << c.z;
    }
}

}  // namespace
}  // namespace brim
