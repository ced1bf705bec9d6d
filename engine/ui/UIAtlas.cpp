#include "engine/ui/UIAtlas.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/platform/AssetsDir.h"

namespace brim {

namespace {
using json = nlohmann::json;

struct DefaultSlot {
    std::shared_ptr<UIAtlas> atlas;
    bool tried = false;
};
DefaultSlot& Slot() {
    static DefaultSlot slot;
    return slot;
}

bool ReadEntry(const json& j, UIAtlas::Entry& e) {
    if (!j.is_object()) return false;
    e.x = j.value("x", -1);
    e.y = j.value("y", -1);
    e.w = j.value("w", 0);
    e.h = j.value("h", 0);
    if (const auto b = j.find("border"); b != j.end() && b->is_array() && b->size() == 4) {
        e.borderLeft = (*b)[0].get<int>();
        e.borderRight = (*b)[1].get<int>();
        e.borderTop = (*b)[2].get<int>();
        e.borderBottom = (*b)[3].get<int>();
    }
    return true;
}
}  // namespace

std::shared_ptr<UIAtlas> UIAtlas::FromTexture(std::shared_ptr<Texture> texture,
                                               std::map<std::string, Entry, std::less<>> entries) {
    auto atlas = std::make_shared<UIAtlas>();
    atlas->texture_ = std::move(texture);
    atlas->entries_ = std::move(entries);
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
    std::ifstream in(jsonPath);
    std::stringstream text;
    text << in.rdbuf();
    const json j = json::parse(text.str(), nullptr, false);
    if (!in || j.is_discarded() || !j.is_object() || !j.contains("sprites") || !j["sprites"].is_object()) {
        Log::Warning("UI atlas: " + jsonPath + " is missing or not an atlas description");
        return nullptr;
    }
    std::map<std::string, Entry, std::less<>> entries;
    for (const auto& [name, value] : j["sprites"].items()) {
        Entry e;
        bool ok = false;
        try {
            ok = ReadEntry(value, e);
        } catch (const json::exception&) {
            ok = false;  // a field of the wrong type
        }
        ok = ok && e.x >= 0 && e.y >= 0 && e.w > 0 && e.h > 0 && e.x + e.w <= texture->width &&
             e.y + e.h <= texture->height;
        if (!ok) {
            Log::Warning("UI atlas: sprite '" + name + "' is malformed or lies outside " + pngPath + "; dropped");
            continue;
        }
        entries.emplace(name, e);
    }
    return FromTexture(std::move(texture), std::move(entries));
}

const UIAtlas::Entry* UIAtlas::Find(std::string_view name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

std::shared_ptr<UIAtlas> UIAtlas::Default() {
    DefaultSlot& slot = Slot();
    if (!slot.tried) {
        slot.tried = true;
        const std::string base = AssetsDir::Root() + "/ui/atlas";
        slot.atlas = Load(base + ".png", base + ".json");
    }
    return slot.atlas;
}

void UIAtlas::SetDefault(std::shared_ptr<UIAtlas> atlas) {
    DefaultSlot& slot = Slot();
    slot.tried = atlas != nullptr;
    slot.atlas = std::move(atlas);
}

}  // namespace brim
