#include "engine/ui/Sprite.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiFillContext.h"

namespace brim {

const UIAtlas* Sprite::activeAtlas() const {
    if (atlas && atlas->Has(spriteName)) return atlas.get();
    return UIAtlas::Default().get();  // the default slot keeps it alive
}

void Sprite::MakePixelPerfect() {
    const UIAtlas* a = activeAtlas();
    if (const UIAtlas::Entry* e = a ? a->Find(spriteName) : nullptr)
        size = {static_cast<float>(e->w), static_cast<float>(e->h)};
}

namespace {
// Cuts of one axis: the rect's edges and its two border lines, with the matching atlas pixels.
struct Cuts {
    float pos[4];
    float px[4];
};

Cuts Axis(float lo, float hi, int start, int length, int borderLo, int borderHi) {
    // A rect smaller than both borders shrinks them alike, so the corners never overlap.
    const float span = hi - lo;
    const float want = static_cast<float>(borderLo + borderHi);
    const float k = want > span && want > 0 ? span / want : 1.0f;
    return {{lo, lo + static_cast<float>(borderLo) * k, hi - static_cast<float>(borderHi) * k, hi},
            {static_cast<float>(start), static_cast<float>(start + borderLo),
             static_cast<float>(start + length - borderHi), static_cast<float>(start + length)}};
}
}  // namespace

void Sprite::Fill(UiDrawList& list, const UiFillContext& ctx) {
    const UIAtlas* a = activeAtlas();
    const UIAtlas::Entry* e = a ? a->Find(spriteName) : nullptr;
    if (!e || !a->texture()) return;
    const float tw = static_cast<float>(a->texture()->width), th = static_cast<float>(a->texture()->height);
    const UiRect r = LocalRect();
    const Color c = DrawColor(ctx.alpha);

    auto quad = [&](float x0, float y0, float x1, float y1, float px0, float py0, float px1, float py1) {
        if (x1 <= x0 || y1 <= y0) return;
        Vector2 corners[4];
        ctx.toUI.Corners({x0, y0, x1, y1}, corners);
        // Atlas rows run from the top: the quad's bottom edge samples the larger row number.
        list.AddQuad(a->texture(), corners, {px0 / tw, py1 / th}, {px1 / tw, py0 / th}, c, ctx.clip, e->solid);
    };

    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (!e->sliced()) {
        const float x1 = r.xMin + r.width() * fill;
        quad(r.xMin, r.yMin, x1, r.yMax, static_cast<float>(e->x), static_cast<float>(e->y),
             static_cast<float>(e->x) + static_cast<float>(e->w) * fill, static_cast<float>(e->y + e->h));
        return;
    }
    const Cuts xs = Axis(r.xMin, r.xMax, e->x, e->w, e->borderLeft, e->borderRight);
    const Cuts ys = Axis(r.yMin, r.yMax, e->y, e->h, e->borderBottom, e->borderTop);
    // Atlas rows run from the top, so the rect's bottom edge is the picture's last row.
    const float ypx[4] = {static_cast<float>(e->y + e->h), static_cast<float>(e->y + e->h - e->borderBottom),
                          static_cast<float>(e->y + e->borderTop), static_cast<float>(e->y)};
    const float clipX = r.xMin + r.width() * fill;
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k) {
            float x0 = xs.pos[k], x1 = xs.pos[k + 1], px0 = xs.px[k], px1 = xs.px[k + 1];
            if (x0 >= clipX) continue;
            if (x1 > clipX) {
                px1 = px0 + (px1 - px0) * (clipX - x0) / (x1 - x0);
                x1 = clipX;
            }
            quad(x0, ys.pos[i], x1, ys.pos[i + 1], px0, ypx[i + 1], px1, ypx[i]);
        }
    }
}

}  // namespace brim
