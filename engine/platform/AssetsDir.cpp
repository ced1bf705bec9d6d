/*
 * Finds the content folder and remembers it for the process. Root() returns the stored choice, and
 * only when there is none does it ask Locate(), which tries the environment variable and then the
 * candidate folders in order.
 */
#include "engine/platform/AssetsDir.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#ifndef BRIMHAUL_DATA_FROM_BIN
#error "BRIMHAUL_DATA_FROM_BIN (the installed content folder, relative to the executable's) must be defined by the build"
#endif

namespace brim {

namespace {
namespace fs = std::filesystem;

fs::path ExecutableDir() {
    // SDL knows it on every platform we build for, without being started.
    char* base = SDL_GetBasePath();
    // The empty path makes Candidates() fall back to "assets" under the working directory.
    if (!base) return {};
    fs::path dir(base);
    SDL_free(base);
    return dir;
}

std::vector<fs::path> Candidates() {
    const fs::path exe = ExecutableDir();
    if (exe.empty()) return {"assets"};
    return {
        exe / BRIMHAUL_DATA_FROM_BIN,  // installed: bin/brimhaul beside share/brimhaul
        exe / ".." / "assets",         // build tree: app/brimhaul, tests/, bench/ beside assets/
        exe / "assets",                // packaged flat, as the browser build is
    };
}
}  // namespace

std::optional<std::string>& AssetsDir::Chosen() {
    static std::optional<std::string> chosen;
    return chosen;
}

void AssetsDir::Use(const std::string& dir) { Chosen() = dir; }

std::optional<std::string> AssetsDir::Locate() {
    // A set variable is returned without checking that the folder exists; an empty one counts as
    // unset.
    if (const char* env = std::getenv(kEnvironment); env && *env) return std::string(env);
    for (const fs::path& place : Candidates()) {
        std::error_code ec;
        // With the error code, a place that can't be examined counts as missing instead of
        // throwing.
        if (fs::is_directory(place, ec)) return place.lexically_normal().string();
    }
    return std::nullopt;
}

std::string AssetsDir::SearchedPlaces() {
    std::string out;
    for (const fs::path& place : Candidates()) out += (out.empty() ? "" : ", ") + place.lexically_normal().string();
    return out;
}

const std::string& AssetsDir::Root() {
    std::optional<std::string>& chosen = Chosen();
    // A failed search is stored as an empty string, so it isn't repeated; a later Use() still
    // replaces it.
    if (!chosen) chosen = Locate().value_or(std::string());
    return *chosen;
}

}  // namespace brim
