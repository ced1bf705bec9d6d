// Frames per second of the GL ES renderer on 3000 boxes at 1280 x 720, with and without
// shadows and blur. Software GL on shared machines is noisy: read `x_empty`, the frame's
// cost over an empty frame (clear and swap only) measured in the same process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace brim {
namespace {

struct Stage {
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<GlRenderer> renderer;
    Camera* camera = nullptr;

    bool Open(benchmark::State& state) {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.vsync = false;
        o.resizable = false;
        std::string error;
        platform = SdlPlatform::Open(o, &error);
        if (platform) {
            scene = std::make_unique<Scene>();
            renderer = GlRenderer::Create(*scene, *platform, &error);
        }
        if (!renderer) {
            state.SkipWithError(error.c_str());
            return false;
        }
        renderer->SetFinishEachFrame(true);
        GameObject& cam = scene->CreateObject("Camera");
        cam.transform().SetEulerAngles({60, 0, 0});
        cam.transform().SetPosition(-cam.transform().forward() * 100.0f);
        camera = &cam.AddComponent<Camera>();
        camera->orthographicSize = 36;  // the game's widest zoom
        return true;
    }

    void AddBoxes() {
        GameObject& sun = scene->CreateObject("Sun");
        sun.transform().SetEulerAngles({50, -30, 0});
        sun.AddComponent<Light>();
        // Flat ground receives shadows but has none to cast, as the island's tiles.
        auto& ground = scene->CreateObject("Ground").AddComponent<MeshRenderer>(Mesh::Plane(400, 400), Material::Lit({0.5f, 0.7f, 0.4f}));
        ground.castShadows = false;
        const Color colours[] = {{1, 0.2f, 0.2f}, {1, 0.9f, 0.2f}, {0.2f, 0.4f, 1}, {0.1f, 0.1f, 0.1f}, {0.95f, 0.95f, 0.95f}, {0.2f, 0.8f, 0.3f}};
        std::shared_ptr<Material> mats[6];
        for (int i = 0; i < 6; ++i) mats[i] = Material::Lit(colours[i]);
        auto box = Mesh::Box();
        // 75 x 40 boxes, most of them in view.
        for (int i = 0; i < 3000; ++i) {
            GameObject& o = scene->CreateObject("Box");
            const int gx = i % 75, gz = i / 75;
            const float h = 0.5f + static_cast<float>((i * 7) % 5) * 0.5f;
            o.transform().SetPosition({(static_cast<float>(gx) - 37.0f) * 1.8f, h * 0.5f, (static_cast<float>(gz) - 20.0f) * 1.8f});
            o.transform().SetLocalScale({1, h, 1});
            o.transform().SetEulerAngles({0, static_cast<float>(i % 90), 0});
            o.AddComponent<MeshRenderer>(box, mats[i % 6]);
        }
    }
};

double MeasureEmpty() {
    static double seconds = 0;
    if (seconds > 0) return seconds;
    Stage s;
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    s.platform = SdlPlatform::Open(o);
    if (!s.platform) return 0;
    s.scene = std::make_unique<Scene>();
    s.renderer = GlRenderer::Create(*s.scene, *s.platform);
    if (!s.renderer) return 0;
    s.renderer->SetFinishEachFrame(true);
    s.scene->CreateObject("Camera").AddComponent<Camera>();
    for (int i = 0; i < 10; ++i) s.scene->Tick(1.0 / 60.0);
    const auto start = std::chrono::steady_clock::now();
    const int frames = 100;
    for (int i = 0; i < frames; ++i) s.scene->Tick(1.0 / 60.0);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
    return seconds;
}

void Report(benchmark::State& state, const Stage& s, double seconds, long frames) {
    const double perFrame = seconds / static_cast<double>(frames);
    state.counters["fps"] = 1.0 / perFrame;
    const double empty = MeasureEmpty();
    if (empty > 0) state.counters["x_empty"] = perFrame / empty;
    state.counters["drawn"] = s.renderer->stats().itemsDrawn;
    state.counters["draw_calls"] = s.renderer->stats().drawCalls;
}

void RunFrames(benchmark::State& state, Stage& s) {
    for (int i = 0; i < 3; ++i) s.scene->Tick(1.0 / 60.0);  // uploads and first-use costs
    double seconds = 0;
    long frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.scene->Tick(1.0 / 60.0);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    Report(state, s, seconds, frames);
}

void BM_RenderEmptyFrame(benchmark::State& state) {
    Stage s;
    if (!s.Open(state)) return;
    RunFrames(state, s);
}
BENCHMARK(BM_RenderEmptyFrame)->Unit(benchmark::kMillisecond);

// Arguments: shadows (0/1), blur (0/1).
void BM_Render3000Boxes(benchmark::State& state) {
    Stage s;
    if (!s.Open(state)) return;
    s.AddBoxes();
    s.renderer->settings().shadows = state.range(0) != 0;
    if (state.range(1) != 0) s.camera->gameObject().AddComponent<BlurEffect>().blurSize = 3;
    RunFrames(state, s);
}
BENCHMARK(BM_Render3000Boxes)
    ->ArgNames({"shadows", "blur"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
}  // namespace brim
