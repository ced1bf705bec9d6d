/*
 * Drives the closing poison circle through simulated time and checks its size, its drift, its
 * announcements and the cars it harms. The size is a scale factor that Radius() turns into world
 * units, and it falls steadily from maxSize to minSize once the gas is active. Target changes run
 * on a timer of their own, and poisoning starts when a car goes from inside to outside, so a test
 * must let a car be seen inside before moving it out. The last tests build the real zone objects
 * and take them through a match, a reset and a second match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "game/match/GameResetSystem.h"
#include "game/match/SimulationEventSystem.h"
#include "tests/spawning/GasTestKit.h"

namespace brim::spawnkit {
namespace {

using Kind = GameBroadcastEventType;

// Sizes are scale factors, not units. Going from 25 to 1 in one minute means a loss of 24 / 60 =
// 0.4 a second.
struct ShrinkCase {
    float maxSize;
    float minSize;
    float minutes;
};

class PoisonGasShrinkTest : public GasTest, public ::testing::WithParamInterface<ShrinkCase> {};

TEST_P(PoisonGasShrinkTest, ClosesAtAConstantRateAndReachesTheMinimumOnTime) {
    const ShrinkCase c = GetParam();
    gas->maxSize = c.maxSize;
    gas->minSize = c.minSize;
    gas->toMinimumSizeUsedTime_Minute = c.minutes;
    // Standing still leaves the shrinking as the only change to the transform.
    gas->moveSpeed = 0.0f;
    gas->Active();
    const double total = c.minutes * 60.0;
    Seconds(total / 2.0);
    // For 25 down to 1 this is 13 at half time, give or take 0.25.
    EXPECT_NEAR(gas->nowSize, (c.maxSize + c.minSize) / 2.0f, 0.01f * c.maxSize);
    EXPECT_FLOAT_EQ(gas->transform().localScale().x, gas->nowSize);
    // Only the width shrinks; the wall keeps its height.
    EXPECT_FLOAT_EQ(gas->transform().localScale().y, 1.0f);
    EXPECT_FLOAT_EQ(gas->Radius(), gas->nowSize * PoisonGas::TemplateRadius);
    // One second before the end the first case stands at 1 + 0.4 = 1.4, still above its minimum.
    Seconds(total / 2.0 - 1.0);
    EXPECT_GT(gas->nowSize, c.minSize) << "not closed a second early";
    // This runs half a second past the end, so the size has to stop exactly at the minimum and not
    // overshoot.
    Seconds(1.5);
    EXPECT_FLOAT_EQ(gas->nowSize, c.minSize);
    Seconds(60.0);
    EXPECT_FLOAT_EQ(gas->nowSize, c.minSize) << "and it stays there";
}

INSTANTIATE_TEST_SUITE_P(Sizes, PoisonGasShrinkTest,
                         ::testing::Values(ShrinkCase{25.0f, 1.0f, 1.0f}, ShrinkCase{25.0f, 1.0f, 2.5f},
                                           ShrinkCase{10.0f, 2.0f, 0.5f}));

TEST_F(GasTest, PlacementPutsTheBirthPointWellInsideTheFullCircle) {
    // Ranges this wide never clamp, so the distance checked below is the one the placement itself
    // chose.
    gas->moveRangeX = gas->moveRangeY = {-100000.0f, 100000.0f};
    for (int i = 0; i < 20; ++i) {
        const Vector3 birth{1500.0f, 3.0f, 2500.0f};
        gas->SetPosionGasPosition(birth);
        const Vector3 c = gas->transform().position();
        EXPECT_FLOAT_EQ(c.y, 10.0f);
        EXPECT_NEAR(Horizontal(c, birth), gas->maxSize * PoisonGas::TemplateRadius - 200.0f, 0.5f);
    }
}

TEST_F(GasTest, PlacementClampsTheCentreIntoItsRanges) {
    gas->moveRangeX = {1000.0f, 3000.0f};
    // moveRangeY limits the centre's world z, not its height, as the checks on c.z show.
    gas->moveRangeY = {1200.0f, 2800.0f};
    // Birth points of every corner tile: the clamp keeps the centre on the island's middle
    // and the birth point still inside the full circle.
    for (const Vector3 birth : {Vector3{500, 0, 950}, Vector3{3500, 0, 950}, Vector3{500, 0, 3050},
                                Vector3{3500, 0, 3050}}) {
        for (int i = 0; i < 10; ++i) {
            gas->SetPosionGasPosition(birth);
            const Vector3 c = gas->transform().position();
            EXPECT_GE(c.x, 1000.0f);
            EXPECT_LE(c.x, 3000.0f);
            EXPECT_GE(c.z, 1200.0f);
            EXPECT_LE(c.z, 2800.0f);
            EXPECT_LT(Horizontal(c, birth), gas->maxSize * PoisonGas::TemplateRadius);
        }
    }
}

TEST_F(GasTest, FirstTargetIsSilentAndEachLaterOneIsAnnounced) {
    gas->moveRangeX = {1000.0f, 3000.0f};
    StartGas(25.0f, 10.0f);
    // The first target is picked within these two frames, before it is read.
    Frames(2);
    const Vector3 first = gas->targetPosition;
    // In the square ring of half-sides 500 to 1500 around the centre.
    const float ring = std::max(std::abs(first.x - 2000.0f), std::abs(first.z - 2000.0f));
    // The larger of the two offsets measures a square ring: a target at (2600, 2200) has offsets
    // 600 and 200 and counts as 600.
    EXPECT_GE(ring, 500.0f);
    EXPECT_LE(ring, 1501.0f);
    EXPECT_EQ(feed->Count(Kind::TheSafetyPointChange), 0);
    // With the two frames above this makes 179.04 s, just short of the 180 s timer; the next step
    // passes it.
    Seconds(179.0);
    EXPECT_EQ(feed->Count(Kind::TheSafetyPointChange), 0);
    Seconds(2.0);
    ASSERT_EQ(feed->Count(Kind::TheSafetyPointChange), 1);
    EXPECT_EQ(feed->lines.back().second, "");
    Seconds(180.0);
    EXPECT_EQ(feed->Count(Kind::TheSafetyPointChange), 2);
}

TEST_F(GasTest, DriftsTowardItsTargetAndTheSafePointFollows) {
    StartGas(25.0f, 10.0f);
    // Let the gas choose its own target first, or that choice would overwrite the one set below.
    Frames(2);
    gas->moveSpeed = 5.0f;
    gas->targetPosition = {2030.0f, 10.0f, 2040.0f};  // 50 away
    // 5 s at 5 units a second covers 25 of the 50 units.
    Seconds(5.0);
    const Vector3 p = gas->transform().position();
    EXPECT_NEAR(Horizontal(p, {2000.0f, 0.0f, 2000.0f}), 25.0f, 0.3f);
    EXPECT_FLOAT_EQ(p.y, 10.0f) << "it moves only horizontally";
    // The other 25 units need 5 s, so the gas has arrived and rested well before this ends. It may
    // stop up to one unit short.
    Seconds(10.0);
    EXPECT_LE((gas->transform().position() - gas->targetPosition).sqrMagnitude(), 1.0f);
    const Vector3 stopped = gas->transform().position();
    Seconds(2.0);
    EXPECT_EQ(gas->transform().position().x, stopped.x) << "no jitter around the target";
    const Vector3 s = safePoint->transform().position();
    EXPECT_FLOAT_EQ(s.x, stopped.x);
    // The safe point takes x and z from the gas but keeps its own height, 1.5 against 10.
    EXPECT_FLOAT_EQ(s.y, 1.5f);
    EXPECT_FLOAT_EQ(s.z, stopped.z);
}

TEST_F(GasTest, OnlyACarThatLeavesTheCircleIsPoisoned) {
    StartGas(2.0f, 100.0f);  // radius 200, hardly shrinking
    Car& inside = CarAt(2050.0f, 2000.0f);
    Car& outside = CarAt(2500.0f, 2000.0f);
    const int hp = inside.nowHp;
    Seconds(10.0);
    EXPECT_EQ(inside.nowHp, hp) << "a car inside is never damaged";
    EXPECT_EQ(outside.nowHp, hp) << "a car that never was inside is never poisoned";
    EXPECT_FALSE(outside.IsInvoking("Poison"));

    // 300 from the centre, against a radius of about 200.
    inside.transform().SetPosition({2300.0f, 1.0f, 2000.0f});
    // Losses fall at about 3, 6 and 9 s after the exit; the extra 0.1 s covers the frames it takes
    // to notice it.
    Seconds(9.1);
    EXPECT_EQ(inside.nowHp, hp - 3) << "1 health every 3 s once out";
    inside.transform().SetPosition({2000.0f, 1.0f, 2000.0f});
    // Another 9 s outside would have cost three more health.
    Seconds(9.0);
    EXPECT_EQ(inside.nowHp, hp - 3) << "entering stops it";
    EXPECT_FALSE(inside.IsInvoking("Poison"));
}

TEST_F(GasTest, TheShrinkingEdgePassingACarStartsItsPoison) {
    StartGas(3.0f, 1.0f);  // radius 300 down to 100 in 60 s: 200 units a minute
    Car& car = CarAt(2200.0f, 2000.0f);
    const int hp = car.nowHp;
    // The radius is now about 203, and two seconds later about 197, so the car at 200 is passed in
    // between without moving.
    Seconds(29.0);
    EXPECT_FALSE(car.IsInvoking("Poison"));
    Seconds(2.0);  // the edge passes 200 at 30 s
    EXPECT_TRUE(car.IsInvoking("Poison"));
    // At 34 s the poison has run for about 4 s: the first loss came near 33 s and the second is
    // not due until 36 s.
    Seconds(3.0);
    EXPECT_EQ(car.nowHp, hp - 1);
}

TEST_F(GasTest, ADestroyedCarLeavingIsNotPoisoned) {
    StartGas(2.0f, 100.0f);
    Car& car = CarAt(2000.0f, 2000.0f);
    // The car must first be known as inside. Otherwise it would stay unpoisoned for never having
    // entered, and beDestroy would prove nothing.
    Frames(2);
    car.beDestroy = true;
    car.transform().SetPosition({2500.0f, 1.0f, 2000.0f});
    Frames(2);
    EXPECT_FALSE(car.IsInvoking("Poison"));
}

TEST_F(GasTest, PauseFreezesSizeAndPlaceButTheTargetsAndTheVolumeGoOn) {
    StartGas(5.0f, 1.0f);
    gas->moveSpeed = 2.0f;
    Car& car = CarAt(2000.0f, 2000.0f);
    Seconds(10.0);
    gas->Pause();
    const float size = gas->nowSize;
    const Vector3 place = gas->transform().position();
    const Vector3 safe = safePoint->transform().position();
    // Long enough to show both halves: unpaused, the circle would have reached its minimum, and
    // the timer, at 210 s in all, has passed 180 s but not 360 s.
    Seconds(200.0);
    EXPECT_FLOAT_EQ(gas->nowSize, size);
    EXPECT_EQ(gas->transform().position().x, place.x);
    EXPECT_EQ(gas->transform().position().z, place.z);
    EXPECT_EQ(safePoint->transform().position().x, safe.x);
    EXPECT_EQ(feed->Count(Kind::TheSafetyPointChange), 1) << "the 180 s target still comes";
    // Ten units beyond the frozen edge, since a size of 1 is a radius of 100. The exit must be
    // noticed while paused.
    car.transform().SetPosition({place.x + size * 100.0f + 10.0f, 1.0f, place.z});
    Frames(2);
    EXPECT_TRUE(car.IsInvoking("Poison"));
}

TEST_F(GasTest, PausingTheMatchStopsTheCircle) {
    GameManager::gameState = GameState::Start;
    StartGas(5.0f, 1.0f);
    Seconds(5.0);
    manager->GamePause();
    const float size = gas->nowSize;
    // Unpaused, 30 s would take off 4 / 60 * 30 = 2 from the size.
    Seconds(30.0);
    EXPECT_FLOAT_EQ(gas->nowSize, size);
    manager->GameResume();
    Seconds(1.0);
    EXPECT_LT(gas->nowSize, size);
}

TEST_F(GasTest, ResetHidesAndStopsAndTheNextMatchStartsSilentAgain) {
    ZoneAssembly::Zone zone;
    GameResetSystem* reset = nullptr;
    scene.BuildScene("Zone", [&](Scene& s) {
        GameObject& r = s.CreateObject("GameResetSystem");
        reset = &r.AddComponent<GameResetSystem>();
        zone = ZoneAssembly::Build(s, *manager, *reset, nullptr);
    });
    ASSERT_TRUE(zone.poisonGas);
    EXPECT_EQ(reset->poisonGas.get(), zone.poisonGas.get());
    EXPECT_EQ(manager->poisonGas.get(), zone.poisonGas.get());
    EXPECT_NE(reset->simulationEventSystem.get(), nullptr);
    PoisonGas& g = *zone.poisonGas;
    EXPECT_FALSE(g.gameObject().activeSelf()) << "not there in stand-by";

    // The centre is set before the start, while the gas object is still inactive.
    g.SetPosionGasPosition({2000.0f, 0.0f, 2000.0f});
    reset->ActiveAll();
    EXPECT_TRUE(g.gameObject().activeSelf());
    EXPECT_FALSE(g.wuRenderer->enabled());
    Seconds(1.1);
    EXPECT_TRUE(g.wuRenderer->enabled()) << "the fog shows a second after the start";
    EXPECT_TRUE(g.wu2Renderer->enabled());
    // At about 201 s only the 180 s change has been announced.
    Seconds(200.0);
    EXPECT_EQ(feed->Count(Kind::TheSafetyPointChange), 1);

    reset->ResetAll();
    EXPECT_FALSE(g.gameObject().activeSelf());
    EXPECT_FALSE(g.wuRenderer->enabled());
    EXPECT_FALSE(g.active);
    EXPECT_FALSE(g.IsInvoking("ChangeCenterPoint"));
    const float size = g.nowSize;
    // Past the 180 s mark, so a shrink step that had survived the reset would show up in the size.
    Seconds(200.0);
    EXPECT_FLOAT_EQ(g.nowSize, size);

    reset->ActiveAll();
    Seconds(10.0);
    // The feed still holds the first match's line, so a total of 1 means that nothing was added.
    EXPECT_EQ(feed->Count(Kind::TheSafetyPointChange), 1) << "the new match's first target is silent";
    // Counted down from maxSize, not from the size the last match ended with.
    EXPECT_NEAR(g.nowSize, g.maxSize - 10.0f * g.reduceSpeedPerSecond, 0.01f) << "full size again";
}

TEST(ZoneAssemblyTest, WallMeshIsAClosedRingSeenFromBothSides) {
    const auto mesh = ZoneAssembly::WallMesh(100.0f, 30.0f, 16);
    // Each of the 16 segments is two triangles, six indices, and is listed twice, once for each
    // side: 192 in all.
    ASSERT_EQ(mesh->indices.size(), 16u * 6u * 2u);
    for (const Vector3& v : mesh->vertices) {
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), 100.0f, 1e-3f);
        EXPECT_TRUE(v.y == 0.0f || v.y == 30.0f);
    }
    // The last column meets the first, so the texture wraps once without a seam.
    EXPECT_NEAR(mesh->vertices.front().x, mesh->vertices[16 * 2].x, 1e-3f);
    // Each column has two vertices, so index 32 starts a 17th column. It repeats the first
    // position because it needs a texture coordinate of its own, 1.
    EXPECT_FLOAT_EQ(mesh->uv[16 * 2].x, 1.0f);
    const auto fog = ZoneAssembly::FogTexture();
    ASSERT_EQ(fog->pixels.size(), static_cast<std::size_t>(fog->width * fog->height * 4));
    EXPECT_TRUE(fog->repeat);
}

}  // namespace
}  // namespace brim::spawnkit
