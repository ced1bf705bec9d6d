#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/platform/SqliteStore.h"

namespace fs = std::filesystem;
using brim::SqliteStore;

namespace {

// What saving one pref costs: one changed value, then a commit. The value
// changes every iteration, so no write is skipped as a repeat.
void SetIntAndFlush(benchmark::State& state, SqliteStore* store) {
    if (store == nullptr) {
        state.SkipWithError("could not open the store");
        return;
    }
    int value = 0;
    for (auto _ : state) {
        store->SetInt("best_lap_ms", ++value);
        benchmark::DoNotOptimize(store->Flush());
    }
}

// Runs `body` on a store in a fresh temporary directory, removed afterwards.
template <class Body>
void WithFileStore(benchmark::State& state, Body body) {
    std::string dir = (fs::temp_directory_path() / "brimhaul-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("could not create a temp directory");
        return;
    }
    std::ostringstream warnings;
    {
        auto store = SqliteStore::Open(fs::path(dir) / "prefs.db", warnings);
        if (store == nullptr)
            state.SkipWithError("could not open the store");
        else
            body(*store);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void BM_FileStore_SetIntFlush(benchmark::State& state) {
    WithFileStore(state, [&state](SqliteStore& store) { SetIntAndFlush(state, &store); });
}
BENCHMARK(BM_FileStore_SetIntFlush);

// What the frame that changes a pref pays with a file underneath: the change, its hand-over
// and the frame's end. The next frame's end (which wakes the writer) and the commit are left
// out of the timing; each round starts with the writer asleep, as in a match.
void BM_FileStore_FrameThatSaves(benchmark::State& state) {
    WithFileStore(state, [&state](SqliteStore& store) {
        int value = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            store.SetInt("coins", ++value);
            store.FlushSoon();
            benchmark::DoNotOptimize(store.WaitForFlushes());
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            store.WaitForFlushes();
            store.Flush();
            // Other frames go by: the game's thread stays busy while the writer sleeps.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
            while (std::chrono::steady_clock::now() < until) {
            }
        }
    });
}
BENCHMARK(BM_FileStore_FrameThatSaves)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Baseline: the same work with no file underneath.
void BM_InMemoryStore_SetIntFlush(benchmark::State& state) {
    std::ostringstream warnings;
    auto store = SqliteStore::OpenInMemory(warnings);
    SetIntAndFlush(state, store.get());
}
BENCHMARK(BM_InMemoryStore_SetIntFlush);

}  // namespace
