// Pictures decoded from downloaded bytes: what a server sends gives a picture or none, and
// never makes the game hold far more memory than the picture needs. (That no stated chunk
// length makes the decoder allocate more than the bytes hold is also the notice_answer fuzz
// target's check, under its memory limit.) And the smaller levels a smooth texture is drawn
// with from afar.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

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

// A zlib stream that inflates to about `bytes` zeros from about a two-hundredth of that: one
// block of fixed codes, a literal 0, then copies of 258 bytes at distance 1.
std::string ZeroBomb(std::size_t bytes) {
    std::string out = "\x78\x01";
    std::uint32_t bits = 0;
    int held = 0;
    const auto put = [&](std::uint32_t value, int count) {  // deflate packs from the low bit
        bits |= value << held;
        for (held += count; held >= 8; held -= 8, bits >>= 8) out += static_cast<char>(bits & 0xff);
    };
    const auto code = [&](std::uint32_t value, int count) {  // Huffman codes go high bit first
        std::uint32_t reversed = 0;
        for (int i = 0; i < count; ++i) reversed |= ((value >> i) & 1u) << (count - 1 - i);
        put(reversed, count);
    };
    put(1, 1);  // the last block
    put(1, 2);  // of fixed codes
    code(0x30, 8);  // literal 0
    for (std::size_t made = 1; made + 258 <= bytes; made += 258) {
        code(0xC5, 8);  // length 258
        code(0, 5);     // distance 1
    }
    code(0, 7);  // end of block
    if (held > 0) out += static_cast<char>(bits & 0xff);
    return out + std::string(4, '\0');
}

std::string Chunk(const char* type, const std::string& data) {
    std::string c;
    for (int i = 0; i < 4; ++i) c += static_cast<char>(data.size() >> (24 - 8 * i));
    return c + type + data + std::string(4, '\0');  // stb does not read the check sums
}

long PeakKilobytes() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss;
}

TEST(TextureTest, APictureWhoseDataInflatesFarPastItsSizeIsRefusedWithoutInflatingIt) {
    const std::string header{"\0\0\0\x04\0\0\0\x03\x08\x06\0\0\0", 13};  // 4 × 3, 8-bit RGBA
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) +
                            Chunk("IDAT", ZeroBomb(std::size_t{256} << 20)) + Chunk("IEND", "");
    const long before = PeakKilobytes();
    EXPECT_EQ(Texture::Decode(png), nullptr);
    EXPECT_LT(PeakKilobytes() - before, 64L << 10) << "kilobytes held at the peak while decoding";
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

// Each level's texel is the rounded mean of what it covers, channel by channel, so a texture
// seen from afar keeps its brightness; an odd last row or column is left out, a side of 1
// stays 1.
TEST(TextureTest, EachSmallerLevelAveragesWhatItCovers) {
    using Texels = std::vector<std::uint8_t>;  // RGBA, rows from the top
    struct Case {
        const char* name;
        int width, height;
        Texels in;
        int outWidth, outHeight;
        Texels expected;
    } cases[] = {
        {"channels apart", 2, 2, {0, 10, 20, 30, 4, 14, 24, 34, 8, 18, 28, 38, 12, 22, 32, 42}, 1, 1, {6, 16, 26, 36}},
        {"a half rounds up, less rounds down", 2, 2, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1}, 1, 1, {1, 0, 0, 1}},
        {"4 x 2 gives 2 x 1", 4, 2,
         {0, 0, 0, 0, 0, 0, 0, 0, 200, 200, 200, 200, 255, 255, 255, 255,
          0, 0, 0, 0, 0, 0, 0, 0, 100, 100, 100, 100, 255, 255, 255, 255},
         2, 1, {0, 0, 0, 0, 203, 203, 203, 203}},
        {"a side of 1 stays 1", 4, 1, {10, 10, 10, 10, 20, 20, 20, 20, 30, 30, 30, 30, 41, 41, 41, 41}, 2, 1,
         {15, 15, 15, 15, 36, 36, 36, 36}},
        {"the odd row and column are left out", 3, 3,
         {4, 4, 4, 4, 8, 8, 8, 8, 255, 255, 255, 255,
          12, 12, 12, 12, 16, 16, 16, 16, 255, 255, 255, 255,
          255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
         1, 1, {10, 10, 10, 10}},
        {"1 x 1 stays as it is", 1, 1, {77, 1, 2, 3}, 1, 1, {77, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.in.size(), static_cast<std::size_t>(c.width * c.height) * 4);
        EXPECT_EQ(HalveRgba(c.in.data(), c.width, c.height), c.expected);
        EXPECT_EQ(c.expected.size(), static_cast<std::size_t>(c.outWidth * c.outHeight) * 4);
    }
}

}  // namespace
}  // namespace brim
