/*
 * Packs glyph bitmaps from left to right on shelves, and shelves one after another down a page.
 * Only the last page takes new glyphs; room left on earlier shelves and pages is not used again.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace brim {

namespace {
constexpr int kPadding = 1;  // keeps bilinear sampling from picking up the neighbour
}

GlyphAtlas::Page& GlyphAtlas::NewPage() {
    Page page;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pageSize_) * static_cast<std::size_t>(pageSize_) * 4, 0);
    // Clear texels are white as well, so smoothing at a glyph's edge blends alpha alone and leaves
    // no dark rim.
    for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    page.texture = Texture::FromPixels(pageSize_, pageSize_, std::move(pixels));
    page.texture->repeat = false;
    page.texture->smooth = true;  // scaled and turned text stays smooth
    pages_.push_back(std::move(page));
    return pages_.back();
}

GlyphAtlas::Slot GlyphAtlas::Add(int w, int h, const std::uint8_t* coverage, int pitch) {
    // A larger bitmap is cut to what an empty page can hold: 1022 of 1024 pixels a side.
    w = std::min(w, pageSize_ - 2 * kPadding);
    h = std::min(h, pageSize_ - 2 * kPadding);
    Page* page = pages_.empty() ? &NewPage() : &pages_.back();
    if (page->shelfX + w + kPadding > pageSize_) {  // next shelf
        page->shelfY += page->shelfHeight + kPadding;
        page->shelfX = 0;
        page->shelfHeight = 0;
    }
    // Tested after the shelf change, which may have moved shelfY. NewPage can move the stored
    // pages, so the pointer is taken anew.
    if (page->shelfY + h + 2 * kPadding > pageSize_) page = &NewPage();
    const int x = page->shelfX + kPadding, y = page->shelfY + kPadding;
    Texture& t = *page->texture;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            t.pixels[(static_cast<std::size_t>(y + row) * static_cast<std::size_t>(pageSize_) +
                      static_cast<std::size_t>(x + col)) * 4 + 3] = coverage[row * pitch + col];
    // Without this a renderer that has already uploaded the page would not show the new glyph.
    t.Changed();
    page->shelfX += w + kPadding;
    page->shelfHeight = std::max(page->shelfHeight, h + kPadding);
    return {page->texture, x, y};
}

}  // namespace brim
