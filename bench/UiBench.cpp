// Cost of the 2D overlay per frame: 500 labels and 500 sprites laid out and turned into the
// draw list (what the GL pass uploads), headless. The reference is the bare emission of the
// same quads (corners, texture coordinates and colours already known) into a draw list, in
// the same run: `vsBareQuads` is what layout, text and batching add on top.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"

namespace brim {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Hud {
    explicit Hud(int widgets) : renderer(scene, platform) {
        Random::Seed(7);
        GameObject& top = scene.CreateObject("UI Root");
        root = &top.AddComponent<UIRoot>();
        for (int i = 0; i < widgets; ++i) {
            const Vector3 p{Random::Range(-600.0f, 600.0f), Random::Range(-340.0f, 340.0f), 0};
            GameObject& l = scene.CreateObject("Label" + std::to_string(i), &top);
            l.transform().SetLocalPosition(p);
            auto& label = l.AddComponent<Label>();
            label.SetText("Kills " + std::to_string(i % 100));
            label.outline = i % 4 == 0;
            GameObject& s = scene.CreateObject("Sprite" + std::to_string(i), &top);
            s.transform().SetLocalPosition(p + Vector3{0, 30, 0});
            auto& sprite = s.AddComponent<Sprite>();
            sprite.spriteName = i % 3 ? "Heart" : "Button_Yellow";
            sprite.size = {48, 48};
        }
    }
    double Frame() {
        const auto t0 = std::chrono::steady_clock::now();
        scene.Tick(kFrame);
        root->BuildDrawList(list);
        benchmark::DoNotOptimize(list.quadCount());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }

    HeadlessPlatform platform;
    Scene scene;
    NullRenderer renderer;
    UIRoot* root = nullptr;
    UiDrawList list;
};

// The quads of `from` written again one by one, as a UI with nothing to lay out would.
double BareQuadsSeconds(const UiDrawList& from) {
    UiDrawList to;
    const auto& v = from.vertices();
    const int frames = 2000;
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        to.Clear(from.virtualSize());
        for (const UiDrawList::Batch& b : from.batches())
            for (std::uint32_t q = b.firstIndex / 6; q < (b.firstIndex + b.indexCount) / 6; ++q) {
                const UiDrawList::Vertex* c = &v[q * 4];
                const Vector2 corners[4] = {{c[0].x, c[0].y}, {c[1].x, c[1].y}, {c[2].x, c[2].y}, {c[3].x, c[3].y}};
                const Color colour{c[0].r / 255.0f, c[0].g / 255.0f, c[0].b / 255.0f, c[0].a / 255.0f};
                to.AddQuad(b.keepAlive, corners, {c[0].u, c[0].v}, {c[2].u, c[2].v}, colour, b.clip, b.solid);
            }
        benchmark::DoNotOptimize(to.quadCount());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void BM_Ui500Labels500Sprites(benchmark::State& state) {
    Hud hud(500);
    hud.Frame();  // the glyphs are rasterised once, on the first frame
    double total = 0;
    long frames = 0;
    for (auto _ : state) {
        total += hud.Frame();
        ++frames;
    }
    const double perFrame = total / static_cast<double>(std::max(frames, 1L));
    const double bare = BareQuadsSeconds(hud.list);
    state.counters["vsBareQuads"] = bare > 0 ? perFrame / bare : 0.0;
    state.counters["quads"] = static_cast<double>(hud.list.quadCount());
    state.counters["batches"] = static_cast<double>(hud.list.batches().size());
}
BENCHMARK(BM_Ui500Labels500Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brim
