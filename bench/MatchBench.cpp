// A headless match on the real island with the autopilot at the wheel, over a fixed length
// of match time: how many simulated seconds one wall second buys, what a car costs per
// simulated second, and the worst frame against the median one (a hitch shows there). The
// outside reference is raw Bullet (bench/RawBullet.h) stepping as many driving cars as the
// match had on average for the same simulated time, in the same run: `vsRawBulletCars`.
//
// The seeded match is played three times over. A frame's cost is its best of the three: a
// hitch the game makes comes back in every replay (cold caches included, since each replay
// reaches that frame the same way), while the machine's interruptions land on different
// frames each time. The speed is the middle replay's; `worstVsMedianOneRun` is that replay's
// own ratio, with the machine's noise left in.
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
constexpr int kReplays = 3;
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

struct Replay {
    std::vector<double> frames;
    double wall = 0.0, simulated = 0.0, carSeconds = 0.0;
};

Replay PlayMatch() {
    Replay r;
    Match m(7);
    Ref<Autopilot> autopilot = &m.AddAutopilot();
    while (GameManager::gameState != GameState::Start && !autopilot->finished()) m.Frame();
    while (r.simulated < kMatchSeconds && GameManager::gameState == GameState::Start) {
        const double t = m.TimedFrame();
        r.frames.push_back(t);
        r.wall += t;
        r.simulated += testkit::HeadlessGame::kFrame;
        r.carSeconds += Match::CarsAlive() * testkit::HeadlessGame::kFrame;
    }
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double WorstVsMedian(const std::vector<double>& frames) {
    const double median = Median(frames);
    return median > 0 ? *std::max_element(frames.begin(), frames.end()) / median : 0.0;
}

void BM_HeadlessMatch(benchmark::State& state) {
    std::vector<Replay> replays;
    for (auto _ : state) {
        replays.clear();
        for (int i = 0; i < kReplays; ++i) replays.push_back(PlayMatch());
    }
    const Replay& first = replays.front();
    if (first.frames.empty() || first.simulated <= 0.0) {
        state.SkipWithError("the match never started");
        return;
    }
    for (const Replay& r : replays) {
        if (r.frames.size() != first.frames.size() || r.carSeconds != first.carSeconds) {
            state.SkipWithError("the replays of the seeded match played out differently");
            return;
        }
    }
    std::vector<double> best = first.frames;
    for (const Replay& r : replays)
        for (std::size_t i = 0; i < best.size(); ++i) best[i] = std::min(best[i], r.frames[i]);
    std::vector<const Replay*> bySpeed;
    for (const Replay& r : replays) bySpeed.push_back(&r);
    std::sort(bySpeed.begin(), bySpeed.end(), [](const Replay* a, const Replay* b) { return a->wall < b->wall; });
    const Replay& middle = *bySpeed[bySpeed.size() / 2];

    const double median = Median(best), worst = *std::max_element(best.begin(), best.end());
    const double cars = middle.carSeconds / middle.simulated;
    const double raw = RawBulletSecondsPerSimSecond(std::max(1, static_cast<int>(cars + 0.5)), 5.0);
    const double speed = middle.simulated / middle.wall;
    state.counters["carsAlive"] = cars;
    state.counters["matchSimSeconds"] = middle.simulated;
    state.counters["simSecondsPerWallSecond"] = speed;
    state.counters["msPerCarPerSimSecond"] = cars > 0 ? middle.wall / middle.simulated / cars * 1e3 : 0.0;
    state.counters["medianFrameUs"] = median * 1e6;
    state.counters["worstFrameUs"] = worst * 1e6;
    state.counters["worstVsMedian"] = median > 0 ? worst / median : 0.0;
    state.counters["worstVsMedianOneRun"] = WorstVsMedian(middle.frames);
    state.counters["vsRawBulletCars"] = raw > 0 ? middle.wall / middle.simulated / raw : 0.0;
    const bool ok = median > 0 && worst / median <= kWorstLimit && speed >= kSpeedLimit;
    state.SetLabel(ok ? "ok" : "FAIL: a hitch over 3x the median frame, or under 150x real time");
}
BENCHMARK(BM_HeadlessMatch)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
