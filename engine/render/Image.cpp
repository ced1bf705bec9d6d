/*
 * Converts pictures between GL's row order, PNG files and the top-down RGBA8 array, with stb doing
 * the file work.
 */
#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace brim {

// The weights add up to 1, so white gives 255; alpha is ignored.
float Image::Luma(int x, int y) const {
    const std::uint8_t* p = At(x, y);
    return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
}

Image Image::FromBottomUp(int width, int height, const std::uint8_t* rows) {
    Image img;
    img.width = width;
    img.height = height;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    img.rgba.resize(stride * static_cast<std::size_t>(height));
    // Of 3 rows, output row 0 takes source row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&img.rgba[static_cast<std::size_t>(y) * stride],
                    rows + static_cast<std::size_t>(height - 1 - y) * stride, stride);
    return img;
}

bool Image::WritePng(const std::string& path) const {
    if (empty()) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

Image Image::ReadPng(const std::string& path) {
    Image img;
    int channels = 0;
    // The final 4 makes stb expand every picture to RGBA, whatever `channels` reports.
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 4);
    // A failed load comes back as an empty image, so callers test empty().
    if (!data) return Image{};
    img.rgba.assign(data, data + static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    stbi_image_free(data);
    return img;
}

}  // namespace brim
