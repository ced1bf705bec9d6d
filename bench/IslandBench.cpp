// One frame of the island while the player's car crosses it at 80 m/s: tiles streamed in
// and out around it, distance activation on their objects, the scatter ringing the car.
// The car is moved by hand along a serpentine over every row of tiles, so the whole
// island is crossed once per run. A tile coming into range must not cost a hitch: read
// `worstVsMedian`, the worst frame over the median one, against a limit of 3.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/hud/GameCamera.h"
#include "game/scene/WorldAssembly.h"
#include "game/world/Map.h"
#include "game/world/MapsManager.h"
#include "game/world/PlantAndStoneCreater.h"

namespace {

using namespace brim;

constexpr double kFrame = 1.0 / 60.0;
constexpr float kSpeed = 80.0f;

// Back and forth along the middle of every row of tiles, stepping up a row at the ends.
std::vector<Vector3> Serpentine() {
    std::vector<Vector3> corners;
    for (int row = 0; row < 4; ++row) {
        const float z = row * 1000.0f + 500.0f;
        const bool east = row % 2 == 0;
        corners.push_back({east ? 400.0f : 3600.0f, 0, z});
        corners.push_back({east ? 3600.0f : 400.0f, 0, z});
    }
    std::vector<Vector3> path;
    const float step = kSpeed * static_cast<float>(kFrame);
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const Vector3 a = corners[i], b = corners[i + 1];
        const int n = static_cast<int>(Vector3::Distance(a, b) / step);
        for (int k = 0; k < n; ++k) path.push_back(Vector3::Lerp(a, b, static_cast<float>(k) / n));
    }
    return path;
}

struct Rig {
    Scene scene;
    PhysicsWorld physics{scene};
    GameCamera* camera = nullptr;
    GameObject* car = nullptr;
    WorldAssembly::World world;

    Rig() {
        Random::Seed(42);
        scene.BuildScene("Bench", [&](Scene& s) {
            GameObject& rig = s.CreateObject("GameCamera");
            rig.SetTag("GameCamera");
            camera = &rig.AddComponent<GameCamera>();
            car = &s.CreateObject("PlayerCar");
            WorldAssembly::Build(s, camera, world);
        });
        camera->player = car;
    }
    void Place(const Vector3& p) {
        car->transform().SetPosition(p);
        camera->transform().SetPosition(p);
    }
};

void BM_IslandCrossing(benchmark::State& state) {
    Rig rig;
    const auto path = Serpentine();
    // The reset's start: the birth column prepared at once, then the drive.
    rig.Place(path.front());
    rig.world.mapsManager->ShowMap(0, 0, nullptr);
    std::size_t frame = 0;
    std::size_t mostScattered = 0;
    std::vector<double> frames;
    for (auto _ : state) {
        const auto f0 = std::chrono::steady_clock::now();
        rig.Place(path[frame % path.size()]);
        rig.scene.Tick(kFrame);
        // A tile coming into range builds its whole list in one frame: the spike to watch.
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - f0).count());
        mostScattered = std::max(mostScattered, rig.world.plantAndStoneCreater->transforms.size());
        ++frame;
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames.empty() ? 0.0 : frames[frames.size() / 2];
    const double worst = frames.empty() ? 0.0 : frames.back();
    int built = 0;
    for (const Ref<Map>& m : rig.world.tiles) built += m->wasInstantiated ? 1 : 0;
    state.counters["tilesBuilt"] = built;
    state.counters["medianFrameUs"] = median * 1e6;
    state.counters["worstFrameUs"] = worst * 1e6;
    state.counters["worstVsMedian"] = median > 0.0 ? worst / median : 0.0;
    state.counters["mostScattered"] = static_cast<double>(mostScattered);
    state.counters["objects"] = static_cast<double>(rig.scene.objectCount());
    state.SetLabel(median > 0.0 && worst / median <= 3.0 ? "ok" : "FAIL: a frame over 3x the median");
}
// One run crosses the whole island once.
BENCHMARK(BM_IslandCrossing)->Iterations(static_cast<benchmark::IterationCount>(Serpentine().size()))->Unit(benchmark::kMicrosecond);

}  // namespace
