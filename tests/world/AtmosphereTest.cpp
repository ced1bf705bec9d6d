// The island's mood: the lighting set-ups and their ambient colours, the clouds' spacing,
// count and removal, and the water spray under a car.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/BoxCollider.h"
#include "game/scene/AtmosphereAssembly.h"
#include "game/world/AmbientSystem.h"
#include "game/world/CarSprayOfWaterTrigger.h"
#include "game/world/Cloud.h"
#include "game/world/CloudSystem.h"
#include "game/world/SprayOfWater.h"
#include "game/world/Water.h"
#include "tests/world/WorldTestKit.h"

namespace brim {
namespace {

using worldkit::WorldTest;

// Compares all four channels with a tolerance of 1e-4, since the colours are rounded decimal
// fractions.
bool Same(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f &&
           std::fabs(a.a - b.a) < 1e-4f;
}

class AmbientTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ambient = &AtmosphereAssembly::BuildAmbient(scene);
        Frames(1);
    }
    // Gives the index of the active light, or -1 if none or more than one is active. Comparing the
    // result with an index therefore also proves that the other lights are off.
    int Lit() const {
        int shown = -1, count = 0;
        for (std::size_t i = 0; i < ambient->ambientlLights.size(); ++i)
            if (ambient->ambientlLights[i]->activeSelf()) {
                shown = static_cast<int>(i);
                ++count;
            }
        return count == 1 ? shown : -1;
    }
    AmbientSystem* ambient = nullptr;
};

TEST_F(AmbientTest, EachSetUpLightsAloneWithItsAmbientColour) {
    const Color grey{0.5451f, 0.5451f, 0.5451f, 1};
    const Color night{0.2274f, 0.3921f, 1, 1};
    struct Case {
        int setUp;
        Color ambient;
    };
    // The set-ups run one after another on the same object, so each case also checks that the
    // light of the one before was switched off.
    for (const Case& c : {Case{0, grey}, Case{1, grey}, Case{2, grey}, Case{3, night}}) {
        switch (c.setUp) {
            case 0: ambient->Morning(); break;
            case 1: ambient->Noon(); break;
            case 2: ambient->Sunset(); break;
            default: ambient->Night(); break;
        }
        EXPECT_EQ(Lit(), c.setUp);
        EXPECT_TRUE(Same(ambient->ambientLight(), c.ambient)) << c.setUp;
    }
}

TEST_F(AmbientTest, EveryMatchDrawsOneOfTheFourAndNightGetsTheBlueAmbient) {
    std::set<int> seen;
    // If the four are equally likely, the chance that 60 draws miss a given one is 0.75 to the
    // power of 60, about 3 in 100 million, so the check for all four below practically cannot fail
    // by bad luck.
    for (int match = 0; match < 60; ++match) {
        ambient->RandomAmbientlLight();
        ASSERT_EQ(Lit(), ambient->current);
        seen.insert(ambient->current);
        EXPECT_TRUE(Same(ambient->ambientLight(), AmbientSystem::AmbientFor(ambient->current)));
        if (ambient->current == AmbientSystem::NightSetUp) {
            // The colour is written out here because the check above only compares against
            // AmbientFor, and an error in that function would pass it.
            EXPECT_TRUE(Same(ambient->ambientLight(), {0.2274f, 0.3921f, 1, 1}));
        }
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

class CloudTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        clouds = &AtmosphereAssembly::BuildClouds(scene, &camera->gameObject());
        camera->transform().SetPosition({1000, 0, 1000});
        // A small limit lets the count test fill the sky within a few seconds.
        clouds->maxCount = 3;
    }
    // Placement alone, without the system's own timers adding clouds in between.
    void StopTimers() {
        // The timers are cancelled first so that no cloud is added during the clean-up. The list
        // is emptied by hand so that later placements are measured against no old clouds, and the
        // frame at the end lets the destruction take effect.
        clouds->CancelInvoke();
        for (const auto& c : clouds->clouds)
            if (c) scene.Destroy(*c);
        clouds->clouds.clear();
        Frames(1);
    }
    CloudSystem* clouds = nullptr;
};

TEST_F(CloudTest, ACloudNeedsSeventyUnitsOfRoom) {
    StopTimers();
    ASSERT_TRUE(clouds->PlaceCloud({1000, 0, 1000}));
    const Vector3 first = clouds->clouds.front()->transform().position();
    // 1000 - 30 = 970 on x and z.
    EXPECT_EQ(first, (Vector3{970, 40, 970})) << "placed 30 units back on both axes, at height 40";
    struct Case {
        float dx;
        bool placed;
    };
    // The limit of 70 is inclusive. Each candidate has height 0 while the cloud is at 40, so
    // refusing 69 also shows that height does not count: with it the distance would be about 79.8
    // and there would be room. The refused case comes first, so the first cloud is the only
    // neighbour in both.
    for (const Case& c : {Case{69, false}, Case{70, true}}) {
        // The check point is the candidate itself, measured from the cloud's position.
        EXPECT_EQ(clouds->PlaceCloud({first.x + c.dx, 0, first.z}), c.placed) << c.dx;
        if (c.placed) {
            EXPECT_EQ(clouds->clouds.size(), 2u);
        }
    }
    for (const auto& c : clouds->clouds) {
        EXPECT_FLOAT_EQ(c->GetComponent<Cloud>()->speed, 2.0f);
        // Rounding allows for the small error of turning the rotation back into angles.
        const float angle = c->transform().eulerAngles().y;
        EXPECT_NEAR(angle, std::round(angle), 1e-2f) << "a whole-degree turn";
    }
}

TEST_F(CloudTest, TheCountStopsAtMaxAndFarCloudsGo) {
    Frames(static_cast<int>(20.0 / 0.02));  // 40 tries at one every 0.5 s
    EXPECT_EQ(static_cast<int>(clouds->clouds.size()), clouds->maxCount);
    // A copy of the list, used twice: to show that nothing changes while it is full, and later to
    // see that these same clouds are destroyed after the system has dropped them.
    const auto before = clouds->clouds;
    // 50 frames are 1 s, long enough for two more tries at one every 0.5 s.
    Frames(50);
    EXPECT_EQ(clouds->clouds, before) << "no cloud added while full";
    for (const auto& c : clouds->clouds) {
        const Vector3 d = c->transform().position() - camera->transform().position();
        // 40000 is 200 squared, the distance beyond which a cloud is removed.
        EXPECT_LE(d.sqrMagnitude(), 40000.0f);
        EXPECT_NEAR(c->transform().position().y, 40.0f, 1e-3f);
    }
    // The camera moves on: every cloud is left more than 200 units behind and goes.
    camera->transform().SetPosition({2000, 0, 2000});
    // Called directly, so the test does not depend on when the system would check by itself. The
    // frame after it lets the destruction take effect.
    clouds->CheckDistance();
    Frames(1);
    for (const auto& c : before) EXPECT_FALSE(c) << "destroyed";
    EXPECT_TRUE(clouds->clouds.empty());
    // 500 frames are 10 s, or about 20 tries, so a few refused places do not matter.
    Frames(500);
    EXPECT_FALSE(clouds->clouds.empty()) << "new clouds near the camera";
    for (const auto& c : clouds->clouds)
        EXPECT_LE((c->transform().position() - camera->transform().position()).sqrMagnitude(), 300.0f * 300.0f);
}

TEST_F(CloudTest, CloudsDriftAtTheirSpeed) {
    StopTimers();
    ASSERT_TRUE(clouds->PlaceCloud({1000, 0, 1000}));
    GameObject& c = *clouds->clouds.front();
    const Vector3 from = c.transform().position();
    const Vector3 dir = c.GetComponent<Cloud>()->moveDirection;
    // 50 frames are 1 s, so at speed 2 the cloud should have moved 2 units along its direction.
    Frames(50);
    EXPECT_NEAR(Vector3::Distance(c.transform().position(), from + dir * 2.0f), 0.0f, 5e-3f);
}

// A car with the spray trigger of the game's cars, and water volumes to drive through.
class SprayTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The volumes reach only 15 units from z = 0, so at z = -100 the car starts outside all of
        // them.
        car = &Car({0, 0, -100}, 0, false);
        AtmosphereAssembly::AddSprayTriggers(scene, {&car->gameObject()});
        spray = car->gameObject().GetComponentInChildren<CarSprayOfWaterTrigger>();
        spray->audioClip2 = {};  // silent here; the spray object tells what runs
        // Two sea volumes overlapping between x = 5 and x = 15, and a district volume.
        Volume({0, 0, 0}, true);
        Volume({20, 0, 0}, true);
        Volume({-40, 0, 0}, false);
        Frames(2);
    }
    // Makes a trigger box 30 units long on x and z around the given point: the sea at 0 spans x
    // from -15 to 15, the one at 20 from 5 to 35, and the district at -40 from -55 to -25. The
    // Water component, not the name, is what tells the sea from the district.
    void Volume(const Vector3& at, bool water) {
        GameObject& v = scene.CreateObject(water ? "Sea" : "District");
        v.layer = 2;
        v.transform().SetPosition(at);
        auto& box = v.AddComponent<BoxCollider>();
        box.size = {30, 4, 30};
        box.isTrigger = true;
        if (water) v.AddComponent<Water>();
    }
    // Counts the roots that have a spray in their tree, so several sprays under one root count
    // once, while a spray left behind as a root of its own counts separately.
    int Sprays() const {
        int n = 0;
        for (const auto& r : scene.roots()) n += r->GetComponentInChildren<SprayOfWater>() ? 1 : 0;
        return n;
    }
    worldkit::CarDouble* car = nullptr;
    CarSprayOfWaterTrigger* spray = nullptr;
};

TEST_F(SprayTest, OverlappingVolumesStartOneSprayThatStopsOnlyWhenBothAreLeft) {
    Move(*car, {-40, 0, 0});
    EXPECT_EQ(spray->enterCount, 0) << "a district volume is not water";
    EXPECT_FALSE(spray->sprayOfWater);

    Move(*car, {0, 0, 0});
    ASSERT_TRUE(spray->sprayOfWater);
    EXPECT_EQ(spray->enterCount, 1);
    // Kept to show that the same spray is still in use after the second volume is entered and the
    // first one left.
    SprayOfWater* first = spray->sprayOfWater.get();
    EXPECT_EQ(first->gameObject().parent(), &spray->gameObject()) << "rides with the car";

    Move(*car, {10, 0, 0});  // inside both
    EXPECT_EQ(spray->enterCount, 2);
    EXPECT_EQ(spray->sprayOfWater.get(), first) << "one spray for two volumes";
    EXPECT_EQ(Sprays(), 1);

    // x = 22 is past the first volume's edge at 15 but inside the second, which ends at 35. The
    // count drops from 2 to 1, and the spray must stay until it reaches 0.
    Move(*car, {22, 0, 0});  // left the first only
    EXPECT_EQ(spray->enterCount, 1);
    EXPECT_EQ(spray->sprayOfWater.get(), first);

    Move(*car, {60, 0, 0});  // out of both
    EXPECT_EQ(spray->enterCount, 0);
    EXPECT_FALSE(spray->sprayOfWater);
    Ref<SprayOfWater> left(first);
    ASSERT_TRUE(left) << "the last drops fall for a second";
    EXPECT_EQ(left->gameObject().parent(), nullptr) << "left behind where the car was";
    // 60 frames are 1.2 s, just past the second the spray is given after it is dropped.
    Frames(60);
    EXPECT_FALSE(left) << "gone after its second";
}

TEST_F(SprayTest, ACarGoneInTheWaterTakesItsSprayAlong) {
    Move(*car, {0, 0, 0});
    ASSERT_TRUE(spray->sprayOfWater);
    Ref<SprayOfWater> left(spray->sprayOfWater.get());
    // The car vanishes without driving out of the water, so the trigger has to remove its spray
    // and reset the count itself. With a count left at 1, leaving the water after the next visit
    // would not bring it back to 0.
    car->gameObject().SetActive(false);  // recycled by its pool
    Frames(1);
    EXPECT_FALSE(left) << "no spray left standing in the water";
    EXPECT_EQ(spray->enterCount, 0);
    car->gameObject().SetActive(true);
    Move(*car, {0, 0, 0});
    ASSERT_TRUE(spray->sprayOfWater);
    // Destroying the car is the second way to vanish in the water; here the spray must go with it
    // instead of being dropped for a last second.
    scene.Destroy(car->gameObject());
    Frames(1);
    EXPECT_EQ(Sprays(), 0);
}

}  // namespace
}  // namespace brim
