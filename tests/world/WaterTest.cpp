/*
 * Drives the water and bubble-spot triggers through a simulated scene. Each fixture adds one
 * trigger box to the base rig, then the tests teleport car doubles in and out, and Move ticks
 * three frames before a result is read from the double's drowning count or the particle system's
 * state.
 */
#include "game/world/Water.h"

#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "game/world/QiPao.h"
#include "tests/world/WorldTestKit.h"

namespace brim {
namespace {

using worldkit::CarDouble;
using worldkit::WorldTest;

class WaterTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        scene.BuildScene("Sea", [&](Scene& s) {
            GameObject& sea = s.CreateObject("Env_Water_Tile_01(Clone)");
            sea.layer = 2;
            sea.transform().SetPosition({0, -10, 0});
            auto& box = sea.AddComponent<BoxCollider>();
            // Centred at y = -10 and 19 high, the box tops out at -0.5, so a one-unit-high car
            // body at y = -1 lies just under the surface.
            box.size = {100, 19, 100};
            box.isTrigger = true;
            sea.AddComponent<Water>();
        });
    }
};

TEST_F(WaterTest, ACarThatDrivesIntoTheSeaDrownsOnce) {
    auto& car = Car({0, 5, 0}, 3, true);
    Frames(2);
    EXPECT_EQ(car.drowned, 0);
    Move(car, {0, -1, 0});
    EXPECT_EQ(car.drowned, 1);
    // Out and in again: already destroyed, so no second drowning.
    Move(car, {0, 5, 0});
    // The double counts every Drowned() call without a guard, so a repeat would show here as 2.
    Move(car, {0, -1, 0});
    EXPECT_EQ(car.drowned, 1);
}

TEST_F(WaterTest, ACarsOwnTriggerVolumesDoNotDrownIt) {
    auto& car = Car({0, 30, 0}, 0, false);
    // A weapon-range sphere reaching far below the car.
    auto& range = car.gameObject().AddComponent<BoxCollider>();
    // Centred on the car at y = 30, this reaches down to -10, well into the water, while the body
    // stays clear.
    range.size = {40, 80, 40};
    range.isTrigger = true;
    Frames(3);
    EXPECT_EQ(car.drowned, 0);
    Move(car, {0, -1, 0});
    EXPECT_EQ(car.drowned, 1);
}

class QiPaoTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        scene.BuildScene("Bubbles", [&](Scene& s) {
            GameObject& spot = s.CreateObject("QiPao(Clone)");
            spot.SetTag("QiPaoTrigger");
            spot.layer = 2;
            auto& box = spot.AddComponent<BoxCollider>();
            box.size = {8, 4, 8};
            box.isTrigger = true;
            GameObject& fx = s.CreateObject("Bubbles", &spot);
            particles = &fx.AddComponent<ParticleSystem>();
            // Keeps the system idle at start, so isPlaying() can only turn true through the
            // trigger.
            particles->playOnAwake = false;
            spot.AddComponent<QiPao>().particleSystem = particles;
        });
    }
    ParticleSystem* particles = nullptr;
};

TEST_F(QiPaoTest, BubblesRiseOnlyWhileThePlayersCarIsInTheSpot) {
    auto& ai = Car({20, 0, 0}, 1, true);
    auto& player = Car({-20, 0, 0}, 0, false);
    Frames(2);
    Move(ai, {0, 0, 0});
    EXPECT_FALSE(particles->isPlaying());
    Move(player, {0, 0, 0});
    EXPECT_TRUE(particles->isPlaying());
    // The computer-driven car leaving must not stop bubbles the player still holds on.
    Move(ai, {20, 0, 0});
    EXPECT_TRUE(particles->isPlaying());
    Move(player, {-20, 0, 0});
    // Checks emission rather than playback, so bubbles already released may linger.
    EXPECT_FALSE(particles->isEmitting());
}

}  // namespace
}  // namespace brim
