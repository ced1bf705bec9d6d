/*
 * Steps a ParticleSystem through known stretches of time and checks how many particles are out,
 * where they are and whether it still plays or emits. The fixture's Make puts one on a new object,
 * normally stopped and with emission over time off, so a test turns on only what it needs before
 * calling Play or Emit. Run then advances that one system without ticking the scene. The test of
 * waking goes through Scene::Tick instead, and checks that the particles leave the shared Random
 * untouched.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

namespace brim {
namespace {

class ParticleTest : public ::testing::Test {
protected:
    ParticleSystem& Make(bool playOnAwake = false) {
        GameObject& o = scene.CreateObject("Effect");
        o.transform().SetPosition({10, 0, 0});
        o.transform().SetEulerAngles({270, 0, 0});  // sends particles up
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.playOnAwake = playOnAwake;
        if (!playOnAwake) ps.Stop(true);  // it woke playing with the defaults
        ps.rateOverTime = 0;
        ps.startLifetime = {0.5f, 0.5f};
        return ps;
    }
    static void Run(ParticleSystem& ps, float seconds, float step = 0.02f) {
        // Taking 1e-4 off the end absorbs rounding in the summed t: 0.4 s in steps of 0.02 must be
        // 20 steps, not 21 when the sum lands just short of 0.4.
        for (float t = 0; t < seconds - 1e-4f; t += step) ps.Simulate(step);
    }
    Scene scene;
};

TEST_F(ParticleTest, ABurstShowsAtOnceThenDiesOut) {
    ParticleSystem& ps = Make();
    ps.looping = false;
    ps.duration = 0.3f;
    ps.bursts = {{0.0f, 30}};
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 30);
    // 0.4 s is past the 0.3 s duration but short of the 0.5 s lifetime, so all 30 are still out.
    // The next 0.2 s takes them past it.
    Run(ps, 0.4f);
    EXPECT_EQ(ps.particleCount(), 30);
    Run(ps, 0.2f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

struct EmissionCase {
    const char* name;
    float rate;
    float duration;
    bool looping;
    std::vector<ParticleBurst> bursts;
    float runFor;
    int expected;  // particles sent out, all still alive
};

class Emission : public ParticleTest, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(Emission, SendsOutRateAndBurstsOverTheCycle) {
    const EmissionCase& c = GetParam();
    ParticleSystem& ps = Make();
    // The longest run is 5 s, so with 100 s to live nothing dies and the count equals what was
    // sent out.
    ps.startLifetime = {100, 100};
    ps.rateOverTime = c.rate;
    ps.duration = c.duration;
    ps.looping = c.looping;
    ps.bursts = c.bursts;
    ps.Play();
    Run(ps, c.runFor);
    EXPECT_EQ(ps.particleCount(), c.expected);
}

// In 2.3 s of 1 s cycles the burst at 0 fires at 0, 1 and 2, the one at 0.5 at 0.5 and 1.5: 15 + 6
// = 21. Without a cap the last case would send 5000. The names end up in the test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Particles, Emission,
                         ::testing::Values(EmissionCase{"RateOverTime", 20, 5, true, {}, 0.5f, 10},
                                           EmissionCase{"OneCycleThenStops", 20, 1, false, {}, 3.0f, 20},
                                           EmissionCase{"BurstsRepeatEachCycle", 0, 1, true, {{0, 5}, {0.5f, 3}}, 2.3f, 5 * 3 + 3 * 2},
                                           EmissionCase{"BurstsOnceWithoutLooping", 0, 1, false, {{0, 5}, {0.5f, 3}}, 2.5f, 8},
                                           EmissionCase{"CappedAtMaxParticles", 1000, 1, true, {}, 5.0f, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, StopEndsEmissionAndClearEndsTheParticles) {
    ParticleSystem& ps = Make();
    ps.rateOverTime = 50;
    ps.Play();
    Run(ps, 0.2f);
    const int out = ps.particleCount();
    EXPECT_GT(out, 0);
    ps.Stop();
    EXPECT_TRUE(ps.isPlaying());  // what is out still lives
    EXPECT_FALSE(ps.isEmitting());
    Run(ps, 0.1f);
    EXPECT_LE(ps.particleCount(), out);
    // With the 0.1 s before, this makes 0.6 s since Stop, longer than the 0.5 s even the youngest
    // particle has.
    Run(ps, 0.5f);
    EXPECT_FALSE(ps.isPlaying());
    ps.Play();
    Run(ps, 0.2f);
    ps.Stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindLocalOnesFollow) {
    for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
        ParticleSystem& ps = Make();
        ps.simulationSpace = space;
        ps.startSpeed = {0, 0};
        ps.startLifetime = {10, 10};
        // Emit works on the stopped system, so no Play is needed. With zero speed, only the
        // emitter's move can tell the two spaces apart.
        ps.Emit(1);
        ps.transform().SetPosition({50, 0, 0});
        ps.Simulate(0.1f);
        const Vector3 p = ps.particles()[0].position;
        if (space == ParticleSpace::World) EXPECT_EQ(p, Vector3(10, 0, 0));
        else EXPECT_EQ(p, Vector3(0, 0, 0));  // relative to the emitter wherever it goes
    }
}

TEST_F(ParticleTest, ParticlesLeaveAlongTheObjectsForwardWithTheStartColour) {
    ParticleSystem& ps = Make();
    ps.simulationSpace = ParticleSpace::World;
    ps.shapeAngle = 10;
    ps.startSpeed = {4, 6};
    ps.startColor = Color::red();
    ps.Emit(50);
    for (const Particle& p : ps.particles()) {
        // The slowest particle at the cone's rim still climbs at 4 * cos(10°), about 3.94.
        EXPECT_GT(p.velocity.y, 4 * std::cos(10 * Mathf::Deg2Rad) - 1e-3f);
        EXPECT_LE(p.velocity.magnitude(), 6.0f + 1e-4f);
        EXPECT_EQ(p.color, Color::red());
    }
    ps.gravityModifier = 1;
    ps.Simulate(1.0f);
    for (const Particle& p : ps.particles()) EXPECT_LT(p.velocity.y, 6.0f - 9.0f);
}

TEST_F(ParticleTest, PlaysOnAwakeInTheSceneAndLeavesTheGamesRandomAlone) {
    // Seeding twice with 7 rewinds the generator, so the draw at the end matches only if nothing
    // in between used it. The angle and radius set below give the particles something to pick at
    // random.
    Random::Seed(7);
    const std::uint32_t expected = Random::NextUInt();
    Random::Seed(7);
    ParticleSystem& ps = Make(true);
    ps.rateOverTime = 30;
    ps.shapeAngle = 40;
    ps.shapeRadius = 1;
    for (int i = 0; i < 10; ++i) scene.Tick(0.05);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_GT(ps.particleCount(), 0);
    EXPECT_EQ(Random::NextUInt(), expected);
    ps.gameObject().SetActive(false);  // back to a pool
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

}  // namespace
}  // namespace brim
