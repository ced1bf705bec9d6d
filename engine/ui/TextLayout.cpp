/*
 * Lays out text in two passes: the first walks the code points and places glyphs on a pen line
 * starting at 0, the second shifts each line to its alignment and baseline. The second pass has to
 * wait because alignment needs the widest line and centring needs the line count. The quads keep
 * the font's Glyph pointers, so the font must outlive the layout.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace brim {

void TextLayout::Build(Font* font, std::string_view text, int pixelSize, TextAlign align, float lineSpacing) {
    quads_.clear();
    size_ = {0, 0};
    if (!font || !font->loaded() || text.empty() || pixelSize <= 0) return;
    const FontMetrics m = font->Metrics(pixelSize);
    const float lineHeight = static_cast<float>(pixelSize) * lineSpacing;

    // A half-open range [first, last) into quads_; an empty line has first == last but still takes
    // up a line height.
    struct Line {
        std::size_t first, last;
        float width;
    };
    std::vector<Line> lines{{0, 0, 0}};
    float pen = 0;
    const std::vector<std::uint32_t> codepoints = DecodeUtf8(text);
    // At most one quad a code point: a new label's first layout grows its list once, not
    // by doubling through several allocations.
    quads_.reserve(codepoints.size());
    for (std::uint32_t cp : codepoints) {
        if (cp == '\n') {
            lines.back().width = pen;
            lines.push_back({quads_.size(), quads_.size(), 0});
            pen = 0;
            continue;
        }
        if (cp == '\r') continue;
        const Glyph* g = font->GetGlyph(cp, pixelSize);
        if (!g) continue;
        // A glyph without a page has nothing to draw and gets no quad, but it still moves the pen.
        if (g->page) {
            const float x0 = pen + static_cast<float>(g->bearingX), y1 = static_cast<float>(g->bearingY);
            quads_.push_back({g, {x0, y1 - static_cast<float>(g->height)}, {x0 + static_cast<float>(g->width), y1}});
        }
        pen += g->advance;
        lines.back().last = quads_.size();
    }
    lines.back().width = pen;

    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    const float textHeight = m.ascender - m.descender;
    const float height = textHeight + lineHeight * static_cast<float>(lines.size() - 1);
    size_ = {widest, widest > 0 ? height : 0};
    // Baselines from the top of the block, the block centred on (0, 0).
    float baseline = height * 0.5f - m.ascender;
    // With ascender 20, descender -6 and line height 30, two lines are 56 high: the baselines are
    // 28 - 20 = 8 and then -22, and the last descender ends at -28, the block's lower edge.
    for (const Line& l : lines) {
        const float x = align == TextAlign::Left    ? -widest * 0.5f
                        : align == TextAlign::Right ? widest * 0.5f - l.width
                                                    : -l.width * 0.5f;
        for (std::size_t i = l.first; i < l.last; ++i) {
            quads_[i].min = quads_[i].min + Vector2{x, baseline};
            quads_[i].max = quads_[i].max + Vector2{x, baseline};
        }
        baseline -= lineHeight;
    }
}

}  // namespace brim
