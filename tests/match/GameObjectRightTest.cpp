/*
 * Checks that a knocked-away object is put back at its starting pose, at rest, once it lies more
 * than 200 units off, and is left alone below that. One test runs twice, for 199 and 201 units,
 * and steps the physics through a whole check period.
 */
#include "game/match/GameObjectRight.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace brim {
namespace {

struct Case {
    float pushedBy;
    bool putBack;
};

class GameObjectRightTest : public ::testing::TestWithParam<Case> {};

TEST_P(GameObjectRightTest, PutsBackOnlyPastTwoHundredUnits) {
    const Case c = GetParam();
    Random::Seed(3);
    Scene scene;
    PhysicsWorld physics{scene};
    GameObject& barrel = scene.CreateObject("Barrel");
    barrel.transform().SetPosition({10, 50, 20});
    barrel.transform().SetEulerAngles({0, 30, 0});
    barrel.AddComponent<BoxCollider>().size = {1, 1, 1};
    auto& body = barrel.AddComponent<Rigidbody>();
    // Without gravity the barrel stays at its height, so the sideways push alone decides the
    // distance.
    body.useGravity = false;
    barrel.AddComponent<GameObjectRight>();
    // This tick has to come before the push, so that the pose remembered is the original one.
    scene.Tick(0.02);

    // Knocked away and still flying: it must come back at rest, at its old pose.
    barrel.transform().SetPosition({10 + c.pushedBy, 50, 20});
    barrel.transform().SetEulerAngles({40, 0, 10});
    body.SetVelocity({0, 0, 0.001f});
    // 505 steps of 0.02 s make 10.1 s, just past the 10 s period.
    for (int i = 0; i < 10 * 50 + 5; ++i) scene.Tick(0.02);  // one whole check period

    Vector3 p = barrel.transform().position();
    if (c.putBack) {
        EXPECT_NEAR(p.x, 10.0f, 0.05f);
        EXPECT_NEAR(p.z, 20.0f, 0.05f);
        EXPECT_NEAR(barrel.transform().eulerAngles().y, 30.0f, 0.1f);
        EXPECT_LT(body.velocity().magnitude(), 0.01f);
    } else {
        EXPECT_GT(p.x, 10.0f + c.pushedBy - 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, GameObjectRightTest,
                         ::testing::Values(Case{199.0f, false}, Case{201.0f, true}));

}  // namespace
}  // namespace brim
