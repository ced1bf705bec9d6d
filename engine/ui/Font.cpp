/*
 * Opens a font file through FreeType and turns characters into glyphs stored in an atlas, keeping
 * each result by size. GetGlyph and Metrics look in their maps first and call SetSize only on a
 * miss, because the one face holds a single pixel size at a time. The default font is shared by
 * its callers and opened on the first request.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/GlyphAtlas.h"

namespace brim {

namespace {
FT_Library Lib(void* p) { return static_cast<FT_Library>(p); }
FT_Face Face(void* p) { return static_cast<FT_Face>(p); }

struct DefaultFont {
    std::string path = Font::kDefaultPath;
    std::shared_ptr<Font> font;
};
DefaultFont& DefaultSlot() {
    static DefaultFont slot;
    return slot;
}
}  // namespace

Font::Font(const std::string& path) : atlas_(std::make_unique<GlyphAtlas>()) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Log::Warning("UI font: FreeType did not start; text will not show");
        return;
    }
    // Stored before the face is opened, so the destructor frees the library even when that fails.
    library_ = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        Log::Warning("UI font: cannot open " + path + "; text will not show");
        return;
    }
    face_ = face;
}

Font::~Font() {
    // The face goes first, since closing the library would destroy its faces too.
    if (face_) FT_Done_Face(Face(face_));
    if (library_) FT_Done_FreeType(Lib(library_));
}

bool Font::SetSize(int pixelSize) {
    if (!face_ || pixelSize <= 0) return false;
    if (currentSize_ == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(Face(face_), 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    // Set only on success, so a size that failed is tried again next time.
    currentSize_ = pixelSize;
    return true;
}

FontMetrics Font::Metrics(int pixelSize) {
    if (auto it = metrics_.find(pixelSize); it != metrics_.end()) return it->second;
    FontMetrics m;
    if (!SetSize(pixelSize)) return m;
    const FT_Size_Metrics& sm = Face(face_)->size->metrics;
    // FreeType gives these in 1/64 pixel: 1216 becomes 19.
    m.ascender = static_cast<float>(sm.ascender) / 64.0f;
    m.descender = static_cast<float>(sm.descender) / 64.0f;
    m.lineHeight = static_cast<float>(sm.height) / 64.0f;
    metrics_[pixelSize] = m;
    return m;
}

const Glyph* Font::GetGlyph(std::uint32_t codepoint, int pixelSize) {
    // The size fills the upper 32 bits and the character the lower: 'A' (0x41) at size 16 gives
    // 0x1000000041.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (!SetSize(pixelSize)) return nullptr;
    FT_Face face = Face(face_);
    Glyph g;
    // A character that fails to load is still stored below, as an empty glyph with no advance, and
    // is not tried again.
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        g.bearingX = slot->bitmap_left;
        g.bearingY = slot->bitmap_top;
        if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const GlyphAtlas::Slot s =
                atlas_->Add(static_cast<int>(bm.width), static_cast<int>(bm.rows), bm.buffer, bm.pitch);
            // The same cut as in GlyphAtlas::Add, so that u1 and v1 end where the copied pixels
            // do.
            const int w = std::min(static_cast<int>(bm.width), atlas_->pageSize() - 2);
            const int h = std::min(static_cast<int>(bm.rows), atlas_->pageSize() - 2);
            const float size = static_cast<float>(atlas_->pageSize());
            g.width = w;
            g.height = h;
            g.page = s.page;
            g.u0 = static_cast<float>(s.x) / size;
            g.v0 = static_cast<float>(s.y) / size;
            g.u1 = static_cast<float>(s.x + w) / size;
            g.v1 = static_cast<float>(s.y + h) / size;
        }
    }
    // The pointer stays good while the font lives: the map never moves its elements, and none are
    // erased.
    return &glyphs_.emplace(key, std::move(g)).first->second;
}

void Font::Prepare(int pixelSize) {
    if (!face_ || pixelSize <= 0) return;
    for (std::uint32_t c = 0x20; c < 0x7f; ++c) GetGlyph(c, pixelSize);
}

std::shared_ptr<Font> Font::Default() {
    DefaultFont& slot = DefaultSlot();
    if (!slot.font) slot.font = std::make_shared<Font>(slot.path);  // warns once when the file is missing
    return slot.font;
}

void Font::SetDefaultPath(const std::string& path) {
    DefaultFont& slot = DefaultSlot();
    slot.path = path.empty() ? std::string(kDefaultPath) : path;
    // Fonts handed out earlier live on with their holders; the next Default() opens the new path.
    slot.font.reset();
}

}  // namespace brim
