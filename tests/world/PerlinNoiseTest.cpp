/*
 * Ticks a scene and checks that the bobbing component sets its object's height from 2D noise
 * sampled at the scene clock. The expected height is worked out again from the same clock after
 * the tick, so the two must read the same time. Other tests pin the flat case and the inactive
 * object.
 */
#include "game/world/PerlinNoise.h"

#include <gtest/gtest.h>

#include "engine/core/Noise.h"
#include "engine/core/Scene.h"

namespace brim {
namespace {

struct Case {
    float heightScale;
    bool reverse;
};

class PerlinNoiseBob : public ::testing::TestWithParam<Case> {};

TEST_P(PerlinNoiseBob, HeightFollowsTheNoiseOfTheGameClock) {
    const Case c = GetParam();
    Scene scene;
    GameObject& obj = scene.CreateObject("Cloud");
    obj.transform().SetPosition({12.0f, 3.0f, -7.0f});
    auto& bob = obj.AddComponent<PerlinNoise>();
    bob.flyHeight = 40.0f;
    bob.heightScale = c.heightScale;
    bob.xScale = 0.7f;
    bob.reverse = c.reverse;
    for (int frame = 0; frame < 120; ++frame) {
        scene.Tick(0.05);
        float n = PerlinNoise2D(static_cast<float>(scene.time().time) * 0.7f, 0.0f);
        // Reversed, the offset is taken from one: a scale of 2.5 and noise of 0.5 give 1 - 1.25 =
        // -0.25, a height of 39.75.
        float offset = c.reverse ? 1.0f - c.heightScale * n : c.heightScale * n;
        Vector3 p = obj.transform().position();
        ASSERT_FLOAT_EQ(p.y, 40.0f + offset);
        ASSERT_EQ(p.x, 12.0f);
        ASSERT_EQ(p.z, -7.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PerlinNoiseBob,
                         ::testing::Values(Case{0.0f, false}, Case{0.0f, true}, Case{2.5f, false}, Case{2.5f, true}));

TEST(PerlinNoise, ZeroAmplitudeSitsAtTheBaseHeightOrOneAbove) {
    for (bool reverse : {false, true}) {
        Scene scene;
        GameObject& obj = scene.CreateObject("Buoy");
        auto& bob = obj.AddComponent<PerlinNoise>();
        bob.flyHeight = 5.0f;
        bob.heightScale = 0.0f;
        bob.reverse = reverse;
        for (int i = 0; i < 10; ++i) scene.Tick(0.1);
        // With no amplitude the noise drops out, and the reversed form still adds its one: 5 + 1 -
        // 0 = 6.
        EXPECT_EQ(obj.transform().position().y, reverse ? 6.0f : 5.0f);
    }
}

TEST(PerlinNoise, StopsWhileItsObjectIsInactive) {
    Scene scene;
    GameObject& obj = scene.CreateObject("Buoy");
    auto& bob = obj.AddComponent<PerlinNoise>();
    bob.heightScale = 10.0f;
    // One active tick first, so the frozen height is one the component has set.
    scene.Tick(0.3);
    obj.SetActive(false);
    float frozen = obj.transform().position().y;
    for (int i = 0; i < 10; ++i) scene.Tick(0.3);
    EXPECT_EQ(obj.transform().position().y, frozen);
}

}  // namespace
}  // namespace brim
