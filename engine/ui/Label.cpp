/*
 * Draws a label's text as glyph quads, after resolving that text from a localisation key when one
 * is set. The key is resolved on enable, through SetKey, on a language change, and in LateUpdate
 * when the field was written directly. Measuring and drawing both go through LayoutAt, each with
 * its own cache, since they may ask for different pixel sizes and a shared cache would be rebuilt
 * at each switch.
 */
#include "engine/ui/Label.h"

#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiFillContext.h"

namespace brim {

void Label::SetKey(std::string k) {
    key = std::move(k);
    Localize();
}

void Label::Localize() {
    // Recorded even when the key is empty, so LateUpdate sees a match and stops calling; the text
    // then stays as it was.
    resolvedKey_ = key;
    if (!key.empty()) text = Localization::Get(key);
}

void Label::LateUpdate() {
    if (key != resolvedKey_) Localize();
}

void Label::OnEnable() {
    Localize();
    Localization::Track(this);
}

void Label::OnDisable() { Localization::Untrack(this); }

Label::~Label() { Localization::Untrack(this); }

const TextLayout& Label::LayoutAt(CachedLayout& c, int pixelSize) const {
    const std::shared_ptr<Font> font = Font::Default();
    if (c.pixelSize != pixelSize || c.text != text || c.alignment != alignment || c.lineSpacing != lineSpacing ||
        c.font != font) {
        c.layout.Build(font.get(), text, pixelSize, alignment, lineSpacing);
        c.text = text;
        c.pixelSize = pixelSize;
        c.alignment = alignment;
        c.lineSpacing = lineSpacing;
        c.font = font;
    }
    return c.layout;
}

void Label::PrepareGlyphs(const std::vector<std::unique_ptr<GameObject>>& objects) {
    std::set<int> sizes;
    for (const auto& obj : objects)
        for (const Label* label : obj->GetComponentsInChildren<Label>(true)) sizes.insert(label->fontSize);
    const std::shared_ptr<Font> font = Font::Default();
    for (int size : sizes) font->Prepare(size);
}

Vector2 Label::TextSize() const { return LayoutAt(measured_, fontSize).size(); }

void Label::Fill(UiDrawList& list, const UiFillContext& ctx) {
    if (text.empty() || fontSize <= 0) return;
    // With fontSize 28 and 1.5 pixels per unit the glyphs are laid out at 42 pixels, and k = 28/42
    // brings them back to label units. The floor of 1 keeps a tiny scale from rounding to 0, which
    // Build refuses and k would divide by.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * ctx.pixelsPerUnit)));
    const TextLayout& layout = LayoutAt(drawn_, pixelSize);
    if (layout.quads().empty()) return;
    const float k = static_cast<float>(fontSize) / static_cast<float>(pixelSize);  // layout pixels -> label units
    const UiRect r = LocalRect();
    const float w = layout.size().x * k;
    // The layout is centred on x = 0, so cx is the block's middle: in a rect from 0 to 200, a
    // block 80 wide gets 40 (left), 160 (right) or 100 (centre).
    const float cx = alignment == TextAlign::Left    ? r.xMin + w * 0.5f
                     : alignment == TextAlign::Right ? r.xMax - w * 0.5f
                                                     : (r.xMin + r.xMax) * 0.5f;
    const Vector2 centre{cx, (r.yMin + r.yMax) * 0.5f};

    auto pass = [&](Vector2 shift, const Color& c) {
        for (const TextLayout::Quad& q : layout.quads()) {
            const Vector2 lo = centre + shift + q.min * k, hi = centre + shift + q.max * k;
            Vector2 corners[4];
            ctx.toUI.Corners({lo.x, lo.y, hi.x, hi.y}, corners);
            list.AddQuad(q.glyph->page, corners, {q.glyph->u0, q.glyph->v1}, {q.glyph->u1, q.glyph->v0}, c, ctx.clip);
        }
    };
    if (outline && outlineWidth > 0) {
        const Color oc{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * ctx.alpha * tint.a};
        // 0.7071 is about 1/√2, so the diagonal copies lie as far out as the straight ones. The
        // outline goes in before the text, which then covers its middle.
        const float d = outlineWidth, e = outlineWidth * 0.7071f;
        const Vector2 shifts[8] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {e, e}, {-e, e}, {e, -e}, {-e, -e}};
        for (const Vector2& s : shifts) pass(s, oc);
    }
    pass({0, 0}, DrawColor(ctx.alpha));
}

}  // namespace brim
