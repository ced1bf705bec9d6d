// A whole headless match on the real island with the autopilot at the wheel: how many
// simulated seconds one wall second buys, and what a frame costs at the busiest moment
// (most cars and projectiles alive). The baseline is a stand-by frame of the same scene
// (map, player's car, no match), timed in the same run: read `busiestVsStandBy`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "game/match/Autopilot.h"
#include "game/match/GameManager.h"
#include "game/match/GameResetSystem.h"
#include "game/vehicles/Car.h"
#include "tests/integration/HeadlessGame.h"

namespace {

using namespace brim;
using Clock = std::chrono::steady_clock;

constexpr double kMatchLimit = 900.0;
constexpr int kStandByFrames = 600;

// The game as the headless executable runs it, with timed frames and a head count.
struct Match : testkit::HeadlessGame {
    using HeadlessGame::HeadlessGame;
    double TimedFrame() {
        const auto t0 = Clock::now();
        Frame();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }
    int Alive() const {
        int n = 0;
        for (const auto& car : GameResetSystem::cars) n += car && !car->beDestroy ? 1 : 0;
        for (const char* tag : {"Bullet", "Rocket", "Grenade"})
            n += static_cast<int>(scene.FindGameObjectsWithTag(tag).size());
        return n;
    }
};

void BM_HeadlessMatch(benchmark::State& state) {
    double standBy = 0.0, busiest = 0.0, simPerWall = 0.0, matchSeconds = 0.0;
    int mostAlive = 0;
    for (auto _ : state) {
        Match m(7);
        // Stand-by with the map built and the player's car waiting: the baseline.
        while (GameManager::gameState == GameState::StandBy && !m.scene.Find("StartGameButton")) m.TimedFrame();
        double standByTotal = 0.0;
        for (int i = 0; i < kStandByFrames; ++i) standByTotal += m.TimedFrame();
        standBy = standByTotal / kStandByFrames;

        Ref<Autopilot> autopilot = &m.AddAutopilot();
        std::vector<std::pair<int, double>> frames;  // (cars and projectiles alive, frame time)
        double wall = 0.0, simulated = 0.0;
        while (!autopilot->finished() && simulated < kMatchLimit) {
            const double t = m.TimedFrame();
            wall += t;
            simulated += testkit::HeadlessGame::kFrame;
            if (GameManager::gameState == GameState::Start) frames.emplace_back(m.Alive(), t);
        }
        matchSeconds = simulated;
        simPerWall = wall > 0.0 ? simulated / wall : 0.0;
        // The busiest moment: the frames at the highest head count, averaged against noise.
        for (const auto& f : frames) mostAlive = std::max(mostAlive, f.first);
        double sum = 0.0;
        int count = 0;
        for (const auto& f : frames)
            if (f.first >= mostAlive * 9 / 10) {
                sum += f.second;
                ++count;
            }
        busiest = count > 0 ? sum / count : 0.0;
    }
    state.counters["simSecondsPerWallSecond"] = simPerWall;
    state.counters["standByFrameUs"] = standBy * 1e6;
    state.counters["busiestFrameUs"] = busiest * 1e6;
    state.counters["busiestVsStandBy"] = standBy > 0.0 ? busiest / standBy : 0.0;
    state.counters["mostAlive"] = mostAlive;
    state.counters["matchSimSeconds"] = matchSeconds;
}
BENCHMARK(BM_HeadlessMatch)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
