/*
 * Moves cars and a plain body into a plant and checks that a car knocks it down and that it later
 * stands up again. Being down shows in three places that must change together: the flag, the
 * model's active state and both colliders. Times are read from the scene clock.
 */
#include "game/world/Plant.h"

#include <gtest/gtest.h>

#include "tests/world/WorldTestKit.h"

namespace brim {
namespace {

using worldkit::WorldTest;

class PlantTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        scene.BuildScene("Plant", [&](Scene& s) {
            GameObject& tree = s.CreateObject("Tree(Clone)");
            tree.transform().SetPosition({0, 0, 0});
            // The larger trigger box surrounds the small solid one, so a body coming in overlaps
            // the trigger first.
            auto& trigger = tree.AddComponent<BoxCollider>();
            trigger.size = {4, 8, 4};
            trigger.isTrigger = true;
            auto& solid = tree.AddComponent<BoxCollider>();
            solid.size = {1, 1, 1};
            model = &s.CreateObject("Model", &tree);
            plant = &tree.AddComponent<Plant>();
            plant->model = model;
            plant->boxCollider = &trigger;
            plant->boxCollider2 = &solid;
        });
    }
    Plant* plant = nullptr;
    GameObject* model = nullptr;
};

TEST_F(PlantTest, ACarKnocksItDownOnceAndItStandsUpThirtySecondsAfterTheFirstHit) {
    auto& first = Car({20, 0, 0}, 0, false);
    auto& second = Car({-20, 0, 0}, 1, true);
    Frames(2);
    Move(first, {0, 0, 0});
    const double hitAt = scene.time().time;
    ASSERT_TRUE(plant->beDestroy);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(plant->boxCollider->enabled());
    EXPECT_FALSE(plant->boxCollider2->enabled());
    // The first car leaves so that the next entry is the second car's alone.
    Move(first, {20, 0, 0});
    RunUntil([&] { return scene.time().time >= hitAt + 10.0; }, hitAt + 11.0, 0.05);
    // A hit ten seconds in must not restart the wait. If it did, the plant would rise at about 40
    // seconds, still inside the 45 second limit, and the time check below would catch it.
    Move(second, {0, 0, 0});
    Move(second, {-20, 0, 0});
    const double upAt = RunUntil([&] { return !plant->beDestroy; }, hitAt + 45.0, 0.05);
    EXPECT_NEAR(upAt - hitAt, 30.0, 0.1);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_TRUE(plant->boxCollider->enabled());
    EXPECT_TRUE(plant->boxCollider2->enabled());
}

TEST_F(PlantTest, OnlyCarBodiesKnockItDown) {
    GameObject& ball = scene.CreateObject("Ball");
    ball.transform().SetPosition({20, 0, 0});
    // The ball has a body and a solid collider, so a plant that reacted to any moving body would
    // fall.
    ball.AddComponent<Rigidbody>().useGravity = false;
    ball.AddComponent<BoxCollider>().size = {1, 1, 1};
    Frames(2);
    ball.transform().SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_FALSE(plant->beDestroy);
    EXPECT_TRUE(model->activeSelf());
}

}  // namespace
}  // namespace brim
