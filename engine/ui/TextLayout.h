#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace brim {

class Font;
struct Glyph;

enum class TextAlign { Left, Center, Right };

// Places the glyphs of a text: lines split at '\n', each aligned within the block, the block
// centred vertically on (0, 0). Units are the font's pixels at `pixelSize`, which are UI units.
class TextLayout {
public:
    struct Quad {
        const Glyph* glyph;
        Vector2 min, max;  // bottom-left and top-right of the bitmap
    };

    void Build(Font* font, std::string_view text, int pixelSize, TextAlign align, float lineSpacing);
    const std::vector<Quad>& quads() const { return quads_; }
    // Width of the widest line and the height of all lines; (0, 0) for empty text or no font.
    Vector2 size() const { return size_; }

private:
    std::vector<Quad> quads_;
    Vector2 size_{0, 0};
};

}  // namespace brim
