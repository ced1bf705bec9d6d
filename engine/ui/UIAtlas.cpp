/*
 * Builds a picture atlas from an image and a JSON list of named rects, and keeps one default atlas
 * for the process. Load reads the picture first, because the rects are checked against its size,
 * then hands both to FromTexture, which also marks the plain white rects. A bad rect is dropped
 * alone, while a bad file yields null. Default loads on first use unless SetDefault has put an
 * atlas in place.
 */
#include "engine/ui/UIAtlas.h"

#include "engine/core/JsonIn.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/platform/AssetsDir.h"

namespace brim {

namespace {
// `tried` tells a load that failed from one not yet attempted; `atlas` is null in both cases.
struct DefaultSlot {
    std::shared_ptr<UIAtlas> atlas;
    bool tried = false;
};
DefaultSlot& Slot() {
    static DefaultSlot slot;
    return slot;
}

constexpr int kMaxSide = 16384;

UIAtlas::Entry ReadEntry(const JsonIn& j, int width, int height) {
    UIAtlas::Entry e;
    e.x = j.At("x").AsInt(0, kMaxSide);
    e.y = j.At("y").AsInt(0, kMaxSide);
    e.w = j.At("w").AsInt(1, kMaxSide);
    e.h = j.At("h").AsInt(1, kMaxSide);
    // Both terms are at most kMaxSide, so the sums cannot overflow. A rect may end exactly at the
    // picture's edge: x 192 with w 64 fits a width of 256.
    if (e.x + e.w > width || e.y + e.h > height)
        j.Fail("lies outside the " + std::to_string(width) + "x" + std::to_string(height) + " picture");
    if (j.Has("border")) {
        const JsonIn border = j.At("border");
        const std::vector<JsonIn> sides = border.Elements(4);
        // The element limit does not rule out a shorter list, which would be indexed past its end
        // below.
        if (sides.size() != 4) border.Fail("expected four borders: left, right, top, bottom");
        e.borderLeft = sides[0].AsInt(0, e.w);
        e.borderRight = sides[1].AsInt(0, e.w);
        e.borderTop = sides[2].AsInt(0, e.h);
        e.borderBottom = sides[3].AsInt(0, e.h);
    }
    return e;
}

UIAtlas::Entries EntriesFrom(const JsonIn& j, int width, int height) {
    UIAtlas::Entries entries;
    for (const auto& [name, value] : j.At("sprites").Members(UIAtlas::kMaxSprites)) {
        try {
            entries.emplace(name, ReadEntry(value, width, height));
        } catch (const ContentError& e) {
            Log::Warning(std::string("UI atlas: ") + e.what() + "; the sprite is dropped");
        }
    }
    return entries;
}

// Expects a rect already inside the picture. The size test comes first, since the pixel buffer may
// hold less than four bytes per pixel for the whole picture. In a picture 256 wide, the row at x
// 3, y 2 starts at byte (2 * 256 + 3) * 4 = 2060.
bool AllOpaqueWhite(const Texture& t, const UIAtlas::Entry& e) {
    if (t.pixels.size() < static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4) return false;
    for (int y = e.y; y < e.y + e.h; ++y) {
        const std::uint8_t* p = &t.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) +
                                           static_cast<std::size_t>(e.x)) * 4];
        for (int i = 0; i < e.w * 4; ++i)
            if (p[i] != 255) return false;
    }
    return true;
}
}  // namespace

std::shared_ptr<UIAtlas> UIAtlas::FromTexture(std::shared_ptr<Texture> texture,
                                               std::map<std::string, Entry, std::less<>> entries) {
    auto atlas = std::make_shared<UIAtlas>();
    atlas->texture_ = std::move(texture);
    atlas->entries_ = std::move(entries);
    // Rects made in memory have not been through ReadEntry, so the bounds are tested here, ahead
    // of AllOpaqueWhite, which indexes the pixels by them. Without a texture the `solid` flags
    // stay as given.
    if (const Texture* t = atlas->texture_.get())
        for (auto& [name, e] : atlas->entries_)
            e.solid = e.x >= 0 && e.y >= 0 && e.x + e.w <= t->width && e.y + e.h <= t->height && AllOpaqueWhite(*t, e);
    return atlas;
}

std::shared_ptr<UIAtlas> UIAtlas::Load(const std::string& pngPath, const std::string& jsonPath) {
    std::shared_ptr<Texture> texture = Texture::Load(pngPath);
    if (!texture) {
        Log::Warning("UI atlas: cannot read the picture " + pngPath);
        return nullptr;
    }
    // Atlas pictures are drawn 1:1 and side by side: no wrap, no mipmaps bleeding into neighbours.
    texture->repeat = false;
    texture->smooth = false;
    try {
        const int w = texture->width, h = texture->height;
        return FromTexture(texture, JsonIn::FromFile(jsonPath, [w, h](const JsonIn& j) { return EntriesFrom(j, w, h); }));
    } catch (const ContentError& e) {
        Log::Warning(std::string("UI atlas: ") + e.what() + "; the menus are drawn without pictures");
        return nullptr;
    }
}

UIAtlas::Entries UIAtlas::ParseEntries(std::string_view text, const std::string& file, int width, int height) {
    return JsonIn::FromText(text, file, [width, height](const JsonIn& j) { return EntriesFrom(j, width, height); });
}

// The pointer leads into the atlas's own map and is valid only while the atlas lives.
const UIAtlas::Entry* UIAtlas::Find(std::string_view name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

std::shared_ptr<UIAtlas> UIAtlas::Default() {
    DefaultSlot& slot = Slot();
    if (!slot.tried) {
        // Set before loading, so a failed load is not repeated, with its warning, on each later
        // call.
        slot.tried = true;
        const std::string base = AssetsDir::Root() + "/ui/atlas";
        slot.atlas = Load(base + ".png", base + ".json");
    }
    return slot.atlas;
}

void UIAtlas::SetDefault(std::shared_ptr<UIAtlas> atlas) {
    DefaultSlot& slot = Slot();
    // Read before the move below, which leaves `atlas` null. Replacing the default drops the
    // slot's reference, so raw pointers taken from the old atlas may dangle unless something else
    // holds it.
    slot.tried = atlas != nullptr;
    slot.atlas = std::move(atlas);
}

}  // namespace brim
