#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace brim {

namespace {

// stb_image grows its buffer for a PNG's image data to each chunk's stated length before it
// reads the chunk, so a hundred bytes that claim a 2 GB chunk make it allocate 2 GB (and
// abort where memory cannot grow). A PNG whose chunks do not fit in its own bytes is refused
// before stb sees it; other formats are sized from their width and height, checked below.
bool PngChunksFit(std::string_view bytes) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.substr(0, kSignature.size()) != kSignature) return true;
    for (std::size_t at = kSignature.size(); bytes.size() - at >= 8;) {
        std::uint64_t length = 0;
        for (std::size_t i = 0; i < 4; ++i) length = length << 8 | static_cast<unsigned char>(bytes[at + i]);
        if (length + 12 > bytes.size() - at) return false;  // length, type, data and check sum
        if (bytes.substr(at + 4, 4) == "IEND") break;
        at += 12 + static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) return nullptr;
    std::vector<std::uint8_t> px(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return FromPixels(w, h, std::move(px));
}

std::shared_ptr<Texture> Texture::Decode(std::string_view bytes, int maxSide) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX) || !PngChunksFit(bytes)) return nullptr;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    // Sized before decoding, so a hostile header cannot make it allocate gigabytes.
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels) || w <= 0 || h <= 0 || w > maxSide || h > maxSide)
        return nullptr;
    unsigned char* px = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!px) return nullptr;
    std::vector<std::uint8_t> rgba(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(px);
    return FromPixels(w, h, std::move(rgba));
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    t->width = width;
    t->height = height;
    t->pixels = std::move(rgba);
    t->pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return t;
}

std::shared_ptr<Texture> Texture::Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return FromPixels(1, 1, {r, g, b, a});
}

std::shared_ptr<Texture> Texture::SoftDisc(int size) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 255);
    const float c = (static_cast<float>(size) - 1.0f) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c) / (c + 0.5f);
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(a * a * 255.0f));
        }
    auto t = FromPixels(size, size, std::move(px));
    t->repeat = false;
    return t;
}

}  // namespace brim
