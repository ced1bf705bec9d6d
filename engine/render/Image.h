#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace brim {

// An RGBA8 picture with rows from the top, as PNG files store them.
class Image {
public:
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width == 0 || height == 0; }
    // Pixel at (x, y) counted from the bottom-left, as screen points are.
    const std::uint8_t* At(int x, int yFromBottom) const {
        return &rgba[(static_cast<std::size_t>(height - 1 - yFromBottom) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)) * 4];
    }
    // Brightness 0..255 of a pixel, bottom-left origin.
    float Luma(int x, int yFromBottom) const;

    // From GL's bottom-up rows.
    static Image FromBottomUp(int width, int height, const std::uint8_t* rows);
    bool WritePng(const std::string& path) const;
    static Image ReadPng(const std::string& path);
};

}  // namespace brim
