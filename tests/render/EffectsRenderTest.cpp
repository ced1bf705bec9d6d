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
