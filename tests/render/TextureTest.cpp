// Pictures decoded from downloaded bytes: what a server sends gives a picture or none. (That
// no stated length makes the decoder allocate more than the bytes hold is the notice_answer
// fuzz target's check, under its memory limit.)
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempDir.h"

namespace brim {
namespace {

std::string PngBytes(int width, int height) {
    testkit::TempDir dir("texture");
    Image img;
    img.width = width;
    img.height = height;
    img.rgba.assign(static_cast<std::size_t>(width * height) * 4, 200);
    const std::string file = (dir.path() / "p.png").string();
    EXPECT_TRUE(img.WritePng(file));
    return testkit::ReadFile(file);
}

// The PNG with the length of its first chunk after the header set to `length`.
std::string WithSecondChunkLength(std::string png, std::uint32_t length) {
    const std::size_t at = 8 + 12 + 13;  // signature, then the 13-byte header chunk
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(length >> (24 - 8 * i));
    return png;
}

TEST(TextureTest, DownloadedBytesGiveThePictureOrNone) {
    const std::string png = PngBytes(4, 3);
    const struct {
        const char* name;
        std::string bytes;
        int maxSide;
        bool decodes;
    } cases[] = {
        {"a small picture", png, 4096, true},
        {"nothing", "", 4096, false},
        {"not a picture", "<html>503</html>", 4096, false},
        {"cut short", png.substr(0, png.size() / 2), 4096, false},
        {"a chunk claiming 2 GB", WithSecondChunkLength(png, 0x7c7c7c7cu), 4096, false},
        {"a chunk claiming one byte past the end", WithSecondChunkLength(png, static_cast<std::uint32_t>(png.size())), 4096,
         false},
        {"wider than the game shows", PngBytes(40, 2), 32, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto texture = Texture::Decode(c.bytes, c.maxSide);
        EXPECT_EQ(texture != nullptr, c.decodes);
        if (texture) {
            EXPECT_EQ(texture->width, 4);
            EXPECT_EQ(texture->height, 3);
            EXPECT_EQ(texture->pixels.size(), 4u * 3u * 4u);
        }
    }
}

}  // namespace
}  // namespace brim
