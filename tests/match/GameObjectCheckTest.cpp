/*
 * Checks when an object is hidden and shown again by its distance to the player's car. The fixture
 * builds a scene with a tagged camera rig, a car and a tree that carries the check, then ticks it
 * in steps of 0.01 s. The camera leads the check to the car, so the tests move the car and watch
 * isShow until it flips or time runs out.
 */
#include "game/match/GameObjectCheck.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace brim {
namespace {

TEST(GameObjectCheck, NextCheckWaitsLongerFartherAway) {
    struct Case {
        float d, lo, hi;
    };
    // The wait grows by 1.5 s per band of 300 units, and a band includes its far edge: 300 still
    // waits 1 to 1.01 s, 300.5 waits 1.01 to 2.51 s, and 1000, in the fourth band, 4.01 to 5.51 s.
    for (Case c : {Case{0.0f, 1.0f, 1.01f}, Case{299.0f, 1.0f, 1.01f}, Case{300.0f, 1.0f, 1.01f},
                   Case{300.5f, 1.01f, 2.51f}, Case{600.0f, 1.01f, 2.51f}, Case{601.0f, 2.51f, 4.01f},
                   Case{1000.0f, 4.01f, 5.51f}}) {
        float lo, hi;
        GameObjectCheck::NextCheckRange(c.d, lo, hi);
        EXPECT_NEAR(lo, c.lo, 1e-4f) << c.d;
        EXPECT_NEAR(hi, c.hi, 1e-4f) << c.d;
    }
}

struct CheckFixture : ::testing::Test {
    Scene scene;
    GameCamera* camera = nullptr;
    GameObject* car = nullptr;
    GameObject* tree = nullptr;
    GameObjectCheck* check = nullptr;

    void SetUp() override {
        Random::Seed(11);
        scene.BuildScene("Game", [&](Scene& s) {
            GameObject& rig = s.CreateObject("CameraRig");
            rig.SetTag("GameCamera");
            camera = &rig.AddComponent<GameCamera>();
            car = &s.CreateObject("PlayerCar");
            tree = &s.CreateObject("Tree(Clone)");
            check = &tree->AddComponent<GameObjectCheck>();
        });
        camera->player = car;
    }
    // Runs until the object's shown state changes; returns the game time of the change.
    double RunUntilShown(bool shown, double limit) {
        // The limit is an absolute game time, not a duration.
        while (scene.time().time < limit) {
            scene.Tick(0.01);
            if (check->isShow == shown) return scene.time().time;
        }
        return -1.0;
    }
};

TEST_F(CheckFixture, FindsTheCameraByTag) {
    scene.Tick(0.01);
    EXPECT_EQ(check->gameCamera.get(), camera);
}

TEST_F(CheckFixture, HidesAtExactlyThreeHundred) {
    car->transform().SetPosition({300, 0, 0});
    double t = RunUntilShown(false, 3.0);
    EXPECT_GE(t, 1.0);
    EXPECT_LE(t, 2.11);
    EXPECT_FALSE(tree->activeSelf());
}

TEST_F(CheckFixture, StaysShownJustInside) {
    car->transform().SetPosition({0, 0, 299});
    EXPECT_LT(RunUntilShown(false, 10.0), 0.0);
    EXPECT_TRUE(tree->activeSelf());
}

TEST_F(CheckFixture, HiddenObjectKeepsCheckingOnItsDistanceSchedule) {
    car->transform().SetPosition({1000, 0, 0});
    double hiddenAt = RunUntilShown(false, 3.0);
    ASSERT_GT(hiddenAt, 0.0);
    car->transform().SetPosition({10, 0, 0});
    double shownAt = RunUntilShown(true, hiddenAt + 10.0);
    ASSERT_GT(shownAt, 0.0);
    // The wait was drawn while the car stood at 1000, so bringing it to 10 does not shorten it;
    // 0.011 allows for one tick of 0.01 s.
    EXPECT_GE(shownAt - hiddenAt, 4.01 - 0.011);
    EXPECT_LE(shownAt - hiddenAt, 5.51 + 0.011);
    EXPECT_TRUE(tree->activeSelf());
}

TEST_F(CheckFixture, MeasuresFromTheRigWithoutAPlayer) {
    // With no player set, the distance is taken from the rig: 500 hides, 0 shows.
    camera->player = nullptr;
    camera->transform().SetPosition({0, 0, 500});
    EXPECT_GT(RunUntilShown(false, 3.0), 0.0);
    scene.Destroy(*car);
    camera->transform().SetPosition({0, 0, 0});
    EXPECT_GT(RunUntilShown(true, 8.0), 0.0);
}

}  // namespace
}  // namespace brim
