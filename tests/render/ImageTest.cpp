/*
 * Checks the pixel layout shared by Image and Texture, four bytes per pixel with the top row
 * stored first, while point lookups count y from the bottom. It also covers the PNG round trip and
 * the generated soft disc.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace brim {
namespace {

TEST(Image, GlRowsAreFlippedAndPointsCountFromTheBottomLeft) {
    // Two rows as GL returns them: the bottom row (red, green) first.
    const std::uint8_t rows[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const Image img = Image::FromBottomUp(2, 2, rows);
    EXPECT_EQ(img.rgba[0], 0);  // the file's first pixel is the top-left: blue
    EXPECT_EQ(img.rgba[2], 255);
    EXPECT_EQ(img.At(0, 0)[0], 255);  // bottom-left: red
    EXPECT_EQ(img.At(1, 0)[1], 255);  // bottom-right: green
    EXPECT_EQ(img.At(1, 1)[0], 255);  // top-right: white
    EXPECT_FLOAT_EQ(img.Luma(1, 1), 255.0f);
}

TEST(Image, PngRoundTripsAndLoadsAsATexture) {
    Image img;
    img.width = 3;
    img.height = 2;
    // Red runs from 0 to 200 in steps of 40, which fits a byte and makes all six pixels differ, so
    // a swapped row or column would show.
    for (int i = 0; i < 6; ++i) img.rgba.insert(img.rgba.end(), {static_cast<std::uint8_t>(i * 40), 7, 200, 255});
    const std::string path = ::testing::TempDir() + "brimhaul_image.png";
    ASSERT_TRUE(img.WritePng(path));
    EXPECT_EQ(Image::ReadPng(path).rgba, img.rgba);
    auto tex = Texture::Load(path);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width, 3);
    EXPECT_EQ(tex->pixels, img.rgba);
    std::filesystem::remove(path);
    EXPECT_EQ(Texture::Load(path), nullptr);
    // An image without pixels is refused.
    EXPECT_FALSE(Image{}.WritePng(path));
}

TEST(Texture, SoftDiscIsOpaqueInTheMiddleAndClearAtTheRim) {
    auto t = Texture::SoftDisc(32);
    // Picks the fourth byte of pixel y * 32 + x, its alpha.
    auto alpha = [&](int x, int y) { return t->pixels[(static_cast<std::size_t>(y) * 32 + static_cast<std::size_t>(x)) * 4 + 3]; };
    EXPECT_GT(alpha(16, 16), 230);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_LT(alpha(16, 1), 20);
}

}  // namespace
}  // namespace brim
