// One frame of the island while the player's car crosses it at 80 m/s: tiles streamed in
// and out around it, distance activation on their objects, the scatter ringing the car.
// The car is moved by hand along a serpentine over every row of tiles, so the whole
// island is crossed once per run. The baseline is an empty frame of a scene with only the
// physics world and the camera rig, timed in the same process: read `vsEmptyFrame`.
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

    explicit Rig(bool island) {
        Random::Seed(42);
        scene.BuildScene("Bench", [&](Scene& s) {
            GameObject& rig = s.CreateObject("GameCamera");
            rig.SetTag("GameCamera");
            camera = &rig.AddComponent<GameCamera>();
            car = &s.CreateObject("PlayerCar");
            if (island) WorldAssembly::Build(s, camera, world);
        });
        camera->player = car;
    }
    void Place(const Vector3& p) {
        car->transform().SetPosition(p);
        camera->transform().SetPosition(p);
    }
};

double EmptyFrameSeconds() {
    Rig empty(false);
    const auto path = Serpentine();
    const int frames = 2000;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        empty.Place(path[static_cast<std::size_t>(i) % path.size()]);
        empty.scene.Tick(kFrame);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void BM_IslandCrossing(benchmark::State& state) {
    const double empty = EmptyFrameSeconds();
    Rig rig(true);
    const auto path = Serpentine();
    // The reset's start: the birth column prepared at once, then the drive.
    rig.Place(path.front());
    rig.world.mapsManager->ShowMap(0, 0, nullptr);
    std::size_t frame = 0;
    std::size_t mostScattered = 0;
    double worst = 0.0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto f0 = std::chrono::steady_clock::now();
        rig.Place(path[frame % path.size()]);
        rig.scene.Tick(kFrame);
        // A tile coming into range builds its whole list in one frame: the spike to watch.
        worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - f0).count());
        mostScattered = std::max(mostScattered, rig.world.plantAndStoneCreater->transforms.size());
        ++frame;
    }
    const double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                            static_cast<double>(std::max<std::size_t>(frame, 1));
    int built = 0;
    for (const Ref<Map>& m : rig.world.tiles) built += m->wasInstantiated ? 1 : 0;
    state.counters["vsEmptyFrame"] = empty > 0.0 ? perFrame / empty : 0.0;
    state.counters["tilesBuilt"] = built;
    state.counters["worstFrameVsEmpty"] = empty > 0.0 ? worst / empty : 0.0;
    state.counters["mostScattered"] = static_cast<double>(mostScattered);
    state.counters["objects"] = static_cast<double>(rig.scene.objectCount());
}
// One run crosses the whole island once.
BENCHMARK(BM_IslandCrossing)->Iterations(static_cast<benchmark::IterationCount>(Serpentine().size()))->Unit(benchmark::kMicrosecond);

}  // namespace
