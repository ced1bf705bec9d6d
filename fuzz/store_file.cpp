// Any bytes as the save file: the store opens it (or moves it aside and starts afresh) and
// every value reads and writes back, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/SqliteStore.h"

namespace {
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        // Memory-backed where there is one: the store syncs on every commit.
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        std::filesystem::path p = base / ("brimhaul-fuzz-store-" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
    std::filesystem::create_directories(Folder(), ec);
    const std::filesystem::path file = Folder() / "brimhaul.db";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::ostringstream warnings;
    if (auto store = brim::SqliteStore::Open(file, warnings)) {
        for (const char* key : {"Money", "OwnCars", "UsingCarIndex", "TheLastGotFreeGiftDateTime", "k"}) {
            store->SetInt(key, store->GetInt(key, 0));
            store->SetString(key, store->GetString(key, ""));
            (void)store->GetFloat(key, 0.0f);
        }
        store->Flush();
    }
    return 0;
}
