// Cost of the core's frame: objects with an every-frame component and pending timers.
// Compare against BM_EmptyFrame and BM_BareVirtualCalls from the same run, not across runs.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace brim {
namespace {

struct Spinner : Behaviour<Spinner> {
    float angle = 0.0f;
    void Update() override { angle += time().deltaTime; }
};

// Never fires during the benchmark; it only has to sit in the queue.
struct Sleeper : Behaviour<Sleeper> {
    void Start() override { Invoke("CheckDistance", 1e6 + Random::Range(0.0f, 100.0f), [] {}); }
};

// Fires about once a second, as distance checks do.
struct Checker : Behaviour<Checker> {
    void Start() override { Schedule(); }
    void Schedule() {
        Invoke("CheckDistance", Random::Range(0.5f, 1.5f), [this] { Schedule(); });
    }
};

void BM_EmptyFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.Tick(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame);

void BM_BareVirtualCalls(benchmark::State& state) {
    // What 10,000 virtual Update calls cost with nothing else around them.
    Scene scene;
    std::vector<Component*> comps;
    for (int i = 0; i < 10000; ++i) comps.push_back(&scene.CreateObject("o").AddComponent<Spinner>());
    for (auto _ : state)
        for (Component* c : comps) c->Update();
}
BENCHMARK(BM_BareVirtualCalls);

void BM_Frame10kUpdates10kTimers(benchmark::State& state) {
    Random::Seed(1);
    Scene scene;
    for (int i = 0; i < 10000; ++i) {
        GameObject& o = scene.CreateObject("Prop");
        o.AddComponent<Spinner>();
        if (state.range(0) == 0) o.AddComponent<Sleeper>();
        else o.AddComponent<Checker>();
    }
    scene.Tick(1.0 / 60.0);
    for (auto _ : state) scene.Tick(1.0 / 60.0);
    state.counters["timers"] = static_cast<double>(scene.timers().pendingCount());
}
// 0: timers pending far ahead; 1: timers firing and rescheduling about once a second.
BENCHMARK(BM_Frame10kUpdates10kTimers)->Arg(0)->Arg(1);

void BM_Frame10kInactive(benchmark::State& state) {
    // A streamed island: thousands of hidden objects must cost next to nothing.
    Scene scene;
    for (int i = 0; i < 10000; ++i) {
        GameObject& o = scene.CreateObject("Hidden");
        o.AddComponent<Spinner>();
        o.SetActive(false);
    }
    for (auto _ : state) scene.Tick(1.0 / 60.0);
}
BENCHMARK(BM_Frame10kInactive);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    Scene scene;
    GameObject& tpl = scene.CreateTemplate("Bullet");
    tpl.AddComponent<Spinner>();
    scene.CreateObject("Smoke", &tpl).AddComponent<Spinner>();
    for (auto _ : state) {
        GameObject& copy = scene.Instantiate(tpl);
        scene.Destroy(copy);
        scene.Tick(1.0 / 60.0);
    }
}
BENCHMARK(BM_InstantiateAndDestroy);

}  // namespace
}  // namespace brim
