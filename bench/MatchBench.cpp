// A headless match on the real island with the autopilot at the wheel, over a fixed length
// of match time: how many simulated seconds one wall second buys, what a car costs per
// simulated second, and the worst frame against the median one (a hitch shows there). The
// outside reference is raw Bullet (bench/RawBullet.h) stepping as many driving cars as the
// match had on average for the same simulated time, in the same run: `vsRawBulletCars`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/RawBullet.h"
#include "game/match/Autopilot.h"
#include "game/match/GameManager.h"
#include "game/match/GameResetSystem.h"
#include "game/vehicles/Car.h"
#include "tests/integration/HeadlessGame.h"

namespace {

using namespace brim;
using Clock = std::chrono::steady_clock;

constexpr double kMatchSeconds = 45.0;
// A frame may cost this many median frames at worst, and the match must run this much
// faster than real time on one core.
constexpr double kWorstLimit = 3.0;
constexpr double kSpeedLimit = 150.0;

struct Match : testkit::HeadlessGame {
    using HeadlessGame::HeadlessGame;
    double TimedFrame() {
        const auto t0 = Clock::now();
        Frame();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }
    static int CarsAlive() {
        int n = 0;
        for (const auto& car : GameResetSystem::cars) n += car && !car->beDestroy ? 1 : 0;
        return n;
    }
};

double RawBulletSecondsPerSimSecond(int cars, double simSeconds) {
    benchkit::Layout layout(cars, 10);
    benchkit::RawWorld raw(layout);
    const int steps = static_cast<int>(simSeconds / benchkit::kStep);
    const auto t0 = Clock::now();
    for (int i = 0; i < steps; ++i) raw.Step();
    return std::chrono::duration<double>(Clock::now() - t0).count() / simSeconds;
}

void BM_HeadlessMatch(benchmark::State& state) {
    std::vector<double> frames;
    double wall = 0.0, simulated = 0.0, carSeconds = 0.0;
    for (auto _ : state) {
        Match m(7);
        Ref<Autopilot> autopilot = &m.AddAutopilot();
        while (GameManager::gameState != GameState::Start && !autopilot->finished()) m.Frame();
        frames.clear();
        wall = simulated = carSeconds = 0.0;
        while (simulated < kMatchSeconds && GameManager::gameState == GameState::Start) {
            const double t = m.TimedFrame();
            frames.push_back(t);
            wall += t;
            simulated += testkit::HeadlessGame::kFrame;
            carSeconds += Match::CarsAlive() * testkit::HeadlessGame::kFrame;
        }
    }
    if (frames.empty() || simulated <= 0.0) {
        state.SkipWithError("the match never started");
        return;
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2], worst = sorted.back();
    const double cars = carSeconds / simulated;
    const double raw = RawBulletSecondsPerSimSecond(std::max(1, static_cast<int>(cars + 0.5)), 5.0);
    const double speed = simulated / wall;
    state.counters["carsAlive"] = cars;
    state.counters["matchSimSeconds"] = simulated;
    state.counters["simSecondsPerWallSecond"] = speed;
    state.counters["msPerCarPerSimSecond"] = cars > 0 ? wall / simulated / cars * 1e3 : 0.0;
    state.counters["medianFrameUs"] = median * 1e6;
    state.counters["worstFrameUs"] = worst * 1e6;
    state.counters["worstVsMedian"] = median > 0 ? worst / median : 0.0;
    state.counters["vsRawBulletCars"] = raw > 0 ? wall / simulated / raw : 0.0;
    const bool ok = median > 0 && worst / median <= kWorstLimit && speed >= kSpeedLimit;
    state.SetLabel(ok ? "ok" : "FAIL: a hitch over 3x the median frame, or under 150x real time");
}
BENCHMARK(BM_HeadlessMatch)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
