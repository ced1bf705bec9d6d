// What the autopilot's thinking costs in a busy match, beside the physics step it rides
// on. At the busiest moment of a seeded match (most computer cars near the player) the
// same scene is timed both ways: the autopilot's decision (gathering what is around and
// choosing, with its casts) and raw Bullet stepping the scene's bodies. The autopilot
// decides every 0.1 s, once in six frames: read `decisionPerFrameVsStep`, its share of a
// frame against one physics step.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>

#include "engine/physics/PhysicsWorld.h"
#include "game/match/Autopilot.h"
#include "game/match/GameManager.h"
#include "game/match/GameResetSystem.h"
#include "game/vehicles/Car.h"
#include "tests/integration/HeadlessGame.h"

namespace {

using namespace brim;
using Clock = std::chrono::steady_clock;

constexpr int kRepeats = 600;
constexpr double kMatchLimit = 900.0;

int ComputerCarsAlive() {
    int n = 0;
    for (const auto& car : GameResetSystem::cars) n += car && car->isAI && !car->beDestroy ? 1 : 0;
    return n;
}

template <typename F>
double MeanSeconds(F&& f) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kRepeats; ++i) f();
    return std::chrono::duration<double>(Clock::now() - t0).count() / kRepeats;
}

void BM_AutopilotDecision(benchmark::State& state) {
    double decision = 0.0, step = 0.0;
    int cars = 0;
    for (auto _ : state) {
        testkit::HeadlessGame game(7);
        Ref<Autopilot> autopilot = &game.AddAutopilot();
        // Play until the crowd around the player is at its largest for a while.
        double simulated = 0.0;
        int most = 0;
        double sinceMost = 0.0;
        while (!autopilot->finished() && simulated < kMatchLimit && (most < 8 || sinceMost < 5.0)) {
            game.Frame();
            simulated += testkit::HeadlessGame::kFrame;
            const int alive = GameManager::gameState == GameState::Start ? ComputerCarsAlive() : 0;
            sinceMost = alive > most ? 0.0 : sinceMost + testkit::HeadlessGame::kFrame;
            most = std::max(most, alive);
        }
        cars = ComputerCarsAlive();
        decision = MeanSeconds([&] { autopilot->Decide(); });
        btDiscreteDynamicsWorld& world = game.physics.bulletWorld();
        step = MeanSeconds([&] { world.stepSimulation(0.02f, 0); });
    }
    state.counters["computerCars"] = cars;
    state.counters["decisionUs"] = decision * 1e6;
    state.counters["bulletStepUs"] = step * 1e6;
    state.counters["decisionPerFrameVsStep"] =
        step > 0.0 ? decision * (1.0 / 60.0) / Autopilot::DecisionPeriod / step : 0.0;
}
BENCHMARK(BM_AutopilotDecision)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
