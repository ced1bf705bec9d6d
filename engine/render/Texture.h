#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brim {

// RGBA8 pixels, rows from the top. Renderers upload it on first use and again after Changed().
class Texture {
public:
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4
    bool repeat = true;                // wrap, so offsets can scroll it
    bool smooth = true;                // bilinear with mipmaps; false: nearest

    // Null when the file cannot be read as an image.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // From the bytes of a PNG or JPEG file (a download); null when they are not one, or
    // when the picture is larger than maxSide on either side.
    static std::shared_ptr<Texture> Decode(std::string_view bytes, int maxSide = 4096);
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba);
    static std::shared_ptr<Texture> Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
    // White with alpha falling off from the centre: the default particle.
    static std::shared_ptr<Texture> SoftDisc(int size = 64);

    void Changed() { ++version_; }
    std::uint64_t version() const { return version_; }

private:
    std::uint64_t version_ = 1;
};

// The next smaller mipmap level of RGBA8 pixels, half as wide and high (at least 1): each
// texel the rounded mean of the 2 x 2 it covers (of the 2 or 1 where a side is 1 already).
std::vector<std::uint8_t> HalveRgba(const std::uint8_t* rgba, int width, int height);

}  // namespace brim
