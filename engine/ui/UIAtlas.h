#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace brim {

class Texture;

// A packed picture with named rects, made by tools/ui/make_atlas.py into assets/ui/atlas.png
// and atlas.json.
class UIAtlas {
public:
    struct Entry {
        int x = 0, y = 0, w = 0, h = 0;                       // pixels, y from the top row
        int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;  // 9-slice, 0 = plain
        // Every pixel opaque white (found when the atlas is made): a quad of it shows its colour alone.
        bool solid = false;
        bool sliced() const { return borderLeft + borderRight + borderTop + borderBottom > 0; }
    };

    using Entries = std::map<std::string, Entry, std::less<>>;
    // The atlas is optional content: null (with a warning naming the file, the place and the
    // reason) when either file is unusable; a malformed rect or one outside the picture is
    // dropped with a warning.
    static std::shared_ptr<UIAtlas> Load(const std::string& pngPath, const std::string& jsonPath);
    // The rects of an atlas description for a picture of `width` × `height`; a ContentError
    // when the text is no description.
    static Entries ParseEntries(std::string_view text, const std::string& file, int width, int height);
    static constexpr std::size_t kMaxSprites = 4096;
    // From a picture and its rects made in memory.
    static std::shared_ptr<UIAtlas> FromTexture(std::shared_ptr<Texture> texture, std::map<std::string, Entry, std::less<>> entries);
    bool Has(std::string_view name) const { return entries_.find(name) != entries_.end(); }
    const Entry* Find(std::string_view name) const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const std::map<std::string, Entry, std::less<>>& entries() const { return entries_; }

    // assets/ui/atlas, loaded once; null (warned once) when it cannot be read.
    static std::shared_ptr<UIAtlas> Default();
    // Replaces the default for the rest of the process (null: load the file again on next use).
    static void SetDefault(std::shared_ptr<UIAtlas> atlas);

private:
    std::shared_ptr<Texture> texture_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace brim
