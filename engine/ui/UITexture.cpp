/*
 * Draws one texture as a single quad over the widget's rect, tinted by the widget's draw colour,
 * and adds nothing while no texture is set.
 */
#include "engine/ui/UITexture.h"

#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiFillContext.h"

namespace brim {

void UITexture::MakePixelPerfect() {
    // One UI unit per texel; without a texture the size stays as it was.
    if (mainTexture) size = {static_cast<float>(mainTexture->width), static_cast<float>(mainTexture->height)};
}

void UITexture::Fill(UiDrawList& list, const UiFillContext& ctx) {
    if (!mainTexture) return;
    Vector2 corners[4];
    ctx.toUI.Corners(LocalRect(), corners);
    list.AddQuad(mainTexture, corners, {0, 1}, {1, 0}, DrawColor(ctx.alpha), ctx.clip);
}

}  // namespace brim
