// The match view as a player sees it: a seeded match with the autopilot at the wheel, drawn
// by GL ES at 1280 x 720 for a fixed number of frames, with shadows on and off in
// alternating blocks (so both see the same moments of the match), then the result screen.
// Frames per second at the median and the 95th-percentile frame. The reference is the 3D
// kart racer measured on this machine at its lowest settings with 8 computer karts at
// 1280 x 720 on two pinned cores of the same software renderer: 87-88 fps. `vsKartRacer`
// is our median with shadows over that. scripts/bench-view runs it the way it counts: in a
// real window under Xvfb, pinned to two cores. Without SDL_VIDEODRIVER=x11 it draws off screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/render/GlRenderer.h"
#include "game/match/Autopilot.h"
#include "game/match/GameManager.h"
#include "tests/integration/HeadlessGame.h"

namespace {

using namespace brim;
using Clock = std::chrono::steady_clock;

constexpr double kKartRacerFps = 87.5;
constexpr int kBlock = 30;          // frames per shadows-on or -off block
constexpr int kMatchFrames = 1200;  // both settings together
constexpr int kResultFrames = 300;
// The result screen's blur settles over the first second.
constexpr int kResultSettle = 60;

double Fps(std::vector<double> frames, double quantile) {
    if (frames.empty()) return 0.0;
    std::sort(frames.begin(), frames.end());
    const double t = frames[static_cast<std::size_t>(quantile * static_cast<double>(frames.size() - 1))];
    return t > 0 ? 1.0 / t : 0.0;
}

void BM_MatchView(benchmark::State& state) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool window = driver && std::strcmp(driver, "x11") == 0;
    std::vector<double> shadowed, plain, result;
    for (auto _ : state) {
        testkit::HeadlessGame g(7, window ? DisplayOptions::Mode::Window : DisplayOptions::Mode::Offscreen);
        auto* gl = g.screen ? dynamic_cast<GlRenderer*>(&g.screen->renderer()) : nullptr;
        if (!g.loaded || !gl) {
            state.SkipWithError("no GL ES display");
            return;
        }
        // A window's swap waits for the drawing; off screen, nothing would.
        gl->SetFinishEachFrame(!window);
        RenderSettings& settings = gl->settings();
        Ref<Autopilot> autopilot = &g.AddAutopilot();
        while (GameManager::gameState != GameState::Start && !autopilot->finished()) g.Frame();
        for (int i = 0; i < kBlock; ++i) g.Frame();  // first uses of meshes and textures
        auto timed = [&g] {
            const auto t0 = Clock::now();
            g.Frame();
            return std::chrono::duration<double>(Clock::now() - t0).count();
        };
        for (int i = 0; i < kMatchFrames && GameManager::gameState == GameState::Start; ++i) {
            const bool on = (i / kBlock) % 2 == 0;
            settings.shadows = on;
            (on ? shadowed : plain).push_back(timed());
        }
        settings.shadows = true;
        // The player's death opens the result screen over the blurred match.
        if (GameManager::gameState == GameState::Start) g.manager().GameOver();
        for (int i = 0; i < kResultSettle; ++i) g.Frame();
        for (int i = 0; i < kResultFrames; ++i) result.push_back(timed());
    }
    const double p50 = Fps(shadowed, 0.5);
    state.counters["fpsP50Shadows"] = p50;
    state.counters["fpsP95Shadows"] = Fps(shadowed, 0.95);
    state.counters["fpsP50NoShadows"] = Fps(plain, 0.5);
    state.counters["fpsP95NoShadows"] = Fps(plain, 0.95);
    state.counters["fpsP50Result"] = Fps(result, 0.5);
    state.counters["fpsP95Result"] = Fps(result, 0.95);
    state.counters["vsKartRacer"] = p50 / kKartRacerFps;
    state.counters["matchFrames"] = static_cast<double>(shadowed.size() + plain.size());
    const bool ok = p50 >= 90.0 && Fps(result, 0.5) >= 60.0;
    state.SetLabel(ok ? "ok" : "FAIL: under 90 fps with shadows or 60 on the result screen");
}
BENCHMARK(BM_MatchView)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
