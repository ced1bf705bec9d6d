#include "engine/render/BlurEffect.h"
#include "engine/render/GlBlur.h"
#include "engine/render/ParticleSystem.h"
#include "tests/render/RenderTestKit.h"

namespace brim::rendertest {
namespace {

TEST_F(RenderFixture, BlurSoftensTheImageAndIsOffWhenDisabledOrZero) {
    ground->sharedMaterial->color = Color(0.2f, 0.2f, 0.2f);
    AddMesh("A", Mesh::Box({2, 2, 2}), Color::white(), {-3, 1, 0});
    AddMesh("B", Mesh::Box({2, 2, 2}), Color::red(), {3, 1, 2});
    const std::vector<std::uint8_t> sharp = Frame().rgba;
    const double sharpEnergy = EdgeEnergy(renderer->lastFrame());

    BlurEffect& blur = camera->gameObject().AddComponent<BlurEffect>();
    blur.blurSize = 0;
    EXPECT_EQ(Frame().rgba, sharp);
    blur.blurSize = 3;
    blur.SetEnabled(false);
    EXPECT_EQ(Frame().rgba, sharp);

    blur.SetEnabled(true);
    double last = sharpEnergy;
    for (float size : {0.5f, 1.0f, 3.0f}) {
        blur.blurSize = size;
        const double e = EdgeEnergy(Frame());
        EXPECT_LT(e, last) << "blurSize " << size;
        last = e;
    }
    EXPECT_LT(last, sharpEnergy * 0.5);
    // Blurring moves light around but does not darken or brighten the picture overall.
    double sumSharp = 0, sumBlur = 0;
    const Image& blurred = renderer->lastFrame();
    for (std::size_t i = 0; i < sharp.size(); i += 4) {
        sumSharp += sharp[i];
        sumBlur += blurred.rgba[i];
    }
    EXPECT_NEAR(sumBlur / sumSharp, 1.0, 0.05);
}

TEST_F(RenderFixture, AFullBlurStandsForAFewFramesUnlessItsSizeMoves) {
    ground->sharedMaterial->color = Color(0.2f, 0.2f, 0.2f);
    MeshRenderer& box = AddMesh("A", Mesh::Box({4, 4, 4}), Color::white(), {-6, 2, 0});
    BlurEffect& blur = camera->gameObject().AddComponent<BlurEffect>();
    blur.blurSize = 3;
    const std::vector<std::uint8_t> first = Frame().rgba;
    // Behind a full blur a moved box shows only once the picture is drawn again.
    box.transform().SetPosition({6, 2, 0});
    for (int i = 1; i < GlBlur::kReuseFrames; ++i) EXPECT_EQ(Frame().rgba, first) << "frame " << i;
    EXPECT_NE(Frame().rgba, first);
    const std::vector<std::uint8_t> moved = renderer->lastFrame().rgba;
    blur.blurSize = 2.5f;
    EXPECT_NE(Frame().rgba, moved) << "a new size draws at once";
}

// Behind a full blur the picture is drawn at a quarter of the size each way, and its shadow
// map as much smaller: the blurred picture looks as with the whole map, shadow included.
TEST_F(RenderFixture, AFullBlurDrawsItsShadowsIntoAMapAsMuchSmallerAsItsPicture) {
    AddMesh("Tower", Mesh::Box({2, 6, 2}), Color::white(), {0, 3, 0});
    const Vector3 dir = light->transform().forward();
    const Vector3 shadowed = Vector3{0, 3, 0} + dir * (3.0f / -dir.y);
    BlurEffect& blur = camera->gameObject().AddComponent<BlurEffect>();
    blur.blurSize = 3;
    ASSERT_EQ(blur.downsample, 4);
    int mapDrawn = 0;
    auto blurred = [&](int mapSize, bool shadows) {
        renderer->settings().shadowMapSize = mapSize;
        renderer->settings().shadows = shadows;
        mapDrawn = 0;
        // Past the standing picture to one drawn afresh.
        for (int i = 0; i <= GlBlur::kReuseFrames; ++i)
            if (Frame(); renderer->stats().shadowMapSize > 0) mapDrawn = renderer->stats().shadowMapSize;
        return renderer->lastFrame();
    };
    // 4096 reduced is the map per pixel the sharp view has at 1024.
    const Image whole = blurred(4096, true);
    EXPECT_EQ(mapDrawn, 1024);
    const Image small = blurred(1024, true);
    EXPECT_EQ(mapDrawn, 256);
    const Image none = blurred(1024, false);
    int most = 0;
    double sum = 0;
    for (std::size_t i = 0; i < whole.rgba.size(); ++i) {
        const int d = std::abs(int(whole.rgba[i]) - int(small.rgba[i]));
        most = std::max(most, d);
        sum += d;
    }
    EXPECT_LE(most, 8);
    EXPECT_LT(sum / static_cast<double>(whole.rgba.size()), 0.5);
    EXPECT_LT(LumaOf(small, *camera, shadowed), LumaOf(none, *camera, shadowed) - 8) << "the shadow shows through";

    renderer->settings().shadows = true;
    blur.blurSize = 0;
    Frame();
    EXPECT_EQ(renderer->stats().shadowMapSize, 1024) << "a sharp picture takes the whole map";
}

TEST_F(RenderFixture, AParticleBurstShowsThenDiesOut) {
    ground->sharedMaterial->color = Color(0.1f, 0.1f, 0.1f);
    GameObject& fx = scene->CreateObject("Explosion");
    fx.transform().SetPosition({0, 1, 0});
    fx.transform().SetEulerAngles({270, 0, 0});
    ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
    ps.looping = false;
    ps.duration = 0.2f;
    ps.rateOverTime = 0;
    ps.bursts = {{0, 40}};
    ps.startSpeed = {0.5f, 1.5f};
    ps.startSize = {1.5f, 2.5f};
    ps.startLifetime = {0.3f, 0.3f};
    ps.startColor = Color(1, 0.6f, 0.1f);
    ps.Stop(true);  // it woke playing with the defaults; start again as set up
    ps.Play();
    const Vector3 at{0, 1.2f, 0};

    const std::uint8_t* during = PixelOf(Frame(), *camera, at);
    EXPECT_GT(during[0], 120);
    EXPECT_GT(during[0], during[2] + 60);
    EXPECT_GT(renderer->stats().particles, 0);
    for (int i = 0; i < 30; ++i) scene->Tick(1.0 / 60.0);  // half a second
    EXPECT_FALSE(ps.isPlaying());
    const std::uint8_t* after = PixelOf(Frame(), *camera, at);
    EXPECT_LT(after[0], 60);
    EXPECT_EQ(renderer->stats().particles, 0);
}

}  // namespace
}  // namespace brim::rendertest
