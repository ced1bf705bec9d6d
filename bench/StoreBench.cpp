#include <benchmark/benchmark.h>
#include <stdlib.h>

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

void BM_FileStore_SetIntFlush(benchmark::State& state) {
    std::string dir = (fs::temp_directory_path() / "brimhaul-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("could not create a temp directory");
        return;
    }
    std::ostringstream warnings;
    {
        auto store = SqliteStore::Open(fs::path(dir) / "prefs.db", warnings);
        SetIntAndFlush(state, store.get());
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_FileStore_SetIntFlush);

// Baseline: the same work with no file underneath.
void BM_InMemoryStore_SetIntFlush(benchmark::State& state) {
    std::ostringstream warnings;
    auto store = SqliteStore::OpenInMemory(warnings);
    SetIntAndFlush(state, store.get());
}
BENCHMARK(BM_InMemoryStore_SetIntFlush);

}  // namespace
