#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace brim {

namespace {

std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// stb_image sizes its buffers for a PNG from what the file says rather than what it holds:
// it grows the compressed data's buffer to each chunk's stated length before reading it (a
// hundred bytes claiming a 2 GB chunk allocate 2 GB, and abort where memory cannot grow), and
// inflates the image data without limit (a few megabytes can inflate to gigabytes). So a PNG
// is checked first: its chunks must fit in its bytes, and its image data must inflate to no
// more than its width and height need. Other formats are sized from their width and height,
// which Decode bounds.
bool PngIsBounded(std::string_view bytes) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.substr(0, kSignature.size()) != kSignature) return true;
    std::string compressed;
    std::uint64_t rowBytes = 0, rows = 0;
    bool rawDeflate = false;  // Apple's crushed PNGs leave out the zlib header
    for (std::size_t at = kSignature.size(); bytes.size() - at >= 8;) {
        const std::uint64_t length = BigEndian(bytes, at);
        if (length + 12 > bytes.size() - at) return false;  // length, type, data and check sum
        const std::string_view type = bytes.substr(at + 4, 4), data = bytes.substr(at + 8, length);
        if (type == "IHDR" && data.size() >= 10) {
            static constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};
            const auto depth = static_cast<unsigned char>(data[8]), kind = static_cast<unsigned char>(data[9]);
            const int channels = kind < 7 ? kChannels[kind] : 0;
            rows = BigEndian(data, 4);
            rowBytes = 1 + (static_cast<std::uint64_t>(BigEndian(data, 0)) * channels * depth + 7) / 8;
        }
        if (type == "CgBI") rawDeflate = true;
        if (type == "IDAT") compressed.append(data);
        if (type == "IEND") break;
        at += 12 + static_cast<std::size_t>(length);
    }
    if (compressed.empty() || rows == 0) return true;  // stb refuses it on its own
    // Interlacing adds at most a filter byte and a partly used byte per row in each pass.
    const std::uint64_t limit = rows * rowBytes + 14 * rows + 1024;
    if (limit > static_cast<std::uint64_t>(INT32_MAX) || compressed.size() > static_cast<std::size_t>(INT32_MAX))
        return false;
    const std::unique_ptr<char[]> out(new char[static_cast<std::size_t>(limit)]);
    const int in = static_cast<int>(compressed.size()), room = static_cast<int>(limit);
    return (rawDeflate ? stbi_zlib_decode_noheader_buffer(out.get(), room, compressed.data(), in)
                       : stbi_zlib_decode_buffer(out.get(), room, compressed.data(), in)) >= 0;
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
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    // Sized before decoding, so a hostile header cannot make it allocate gigabytes.
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels) || w <= 0 || h <= 0 || w > maxSide || h > maxSide ||
        !PngIsBounded(bytes))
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

std::vector<std::uint8_t> HalveRgba(const std::uint8_t* rgba, int width, int height) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)]);
    };
    for (int y = 0; y < h; ++y) {
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            for (int c = 0; c < 4; ++c) {
                const unsigned sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
                out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

}  // namespace brim
