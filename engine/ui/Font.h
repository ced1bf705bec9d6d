#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace brim {

class GlyphAtlas;
class Texture;

// One rasterised glyph at one pixel size, with where it sits in the glyph atlas.
struct Glyph {
    int width = 0, height = 0;      // bitmap pixels
    int bearingX = 0, bearingY = 0; // from the pen to the bitmap's left and top
    float advance = 0;              // pen move in pixels
    std::shared_ptr<Texture> page;  // null for blank glyphs (space)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 = top row
};

struct FontMetrics {
    float ascender = 0, descender = 0, lineHeight = 0;  // pixels at the size asked
};

// A FreeType face whose glyphs are rasterised on first use into a shared glyph atlas.
// Without its file it warns once and every glyph is empty, so text measures as nothing.
class Font {
public:
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool loaded() const { return face_ != nullptr; }
    // Null when the font is missing; a glyph the face lacks comes back as its "missing" box.
    const Glyph* GetGlyph(std::uint32_t codepoint, int pixelSize);
    // Rasterises the printable ASCII glyphs at that size now, so that no frame in play does.
    void Prepare(int pixelSize);
    std::size_t glyphCount() const { return glyphs_.size(); }
    FontMetrics Metrics(int pixelSize);
    GlyphAtlas& atlas() { return *atlas_; }

    // The UI font (WenQuanYi Micro Hei: Latin and Simplified Chinese), opened once.
    static std::shared_ptr<Font> Default();
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // Tests point the default elsewhere (a missing file, say); an empty path restores it.
    static void SetDefaultPath(const std::string& path);

private:
    bool SetSize(int pixelSize);

    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    int currentSize_ = 0;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<int, FontMetrics> metrics_;
};

}  // namespace brim
