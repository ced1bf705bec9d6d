#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace brim {

class Texture;

// Shelf-packs glyph bitmaps into square RGBA pages (white, coverage in alpha); a full page
// starts the next one.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024) : pageSize_(pageSize) {}

    struct Slot {
        std::shared_ptr<Texture> page;
        int x = 0, y = 0;
    };
    // Copies a w x h coverage bitmap (rows from the top, `pitch` bytes apart) into a page.
    Slot Add(int w, int h, const std::uint8_t* coverage, int pitch);
    int pageSize() const { return pageSize_; }
    std::size_t pageCount() const { return pages_.size(); }

private:
    struct Page {
        std::shared_ptr<Texture> texture;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    Page& NewPage();

    int pageSize_;
    std::vector<Page> pages_;
};

}  // namespace brim
