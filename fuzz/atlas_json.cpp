// Any bytes as the UI atlas description of a 512 × 1024 picture: a ContentError or rects
// that all lie inside the picture, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/ui/UIAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (brim::Log::SetSink([](std::string_view, std::string_view) {}), true);
    (void)quiet;
    constexpr int kW = 512, kH = 1024;  // the shipped picture's size
    try {
        const auto entries =
            brim::UIAtlas::ParseEntries(std::string_view(reinterpret_cast<const char*>(data), size), "atlas.json", kW, kH);
        for (const auto& [name, e] : entries)
            if (e.x < 0 || e.y < 0 || e.w <= 0 || e.h <= 0 || e.x + e.w > kW || e.y + e.h > kH) std::abort();
    } catch (const brim::ContentError&) {
    }
    return 0;
}
