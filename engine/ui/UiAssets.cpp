#include "engine/ui/UiAssets.h"

#include <cstdlib>
#include <filesystem>

namespace brim {

std::string UiAssetsRoot() {
    if (const char* env = std::getenv("BRIMHAUL_ASSETS"); env && *env) return env;
    // The source tree's assets: the game runs from its build folder on desktops and CI.
    const std::filesystem::path fromSource =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
    std::error_code ec;
    if (std::filesystem::is_directory(fromSource, ec)) return fromSource.string();
    return "assets";
}

}  // namespace brim
