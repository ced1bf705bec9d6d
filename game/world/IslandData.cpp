#include "game/world/IslandData.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/AssetsDir.h"

namespace brim {

namespace {
using nlohmann::json;

Vector3 V3(const json& j, Vector3 fallback = {}) {
    if (!j.is_array() || j.size() < 3) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

Color Rgba(const json& j) {
    if (!j.is_array() || j.size() < 3) return Color::white();
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
}

std::optional<IslandData::Box> BoxOf(const json& t, const char* key) {
    if (!t.contains(key)) return std::nullopt;
    const json& b = t[key];
    return IslandData::Box{V3(b.value("size", json()), Vector3::one()), V3(b.value("center", json()))};
}

IslandData::Template TemplateOf(const json& t) {
    IslandData::Template out;
    for (const json& p : t.value("parts", json::array()))
        out.parts.push_back({p.value("shape", "box"), V3(p.value("size", json()), Vector3::one()),
                             V3(p.value("center", json())), Rgba(p.value("color", json()))});
    out.trigger = BoxOf(t, "trigger");
    out.solid = BoxOf(t, "solid");
    out.volume = BoxOf(t, "volume");
    if (t.contains("particles")) {
        const json& p = t["particles"];
        out.particles = IslandData::Particles{Rgba(p.value("color", json())), p.value("count", 0),
                                              p.value("rate", 0.0f), p.value("speed", 1.0f), p.value("life", 1.0f),
                                              p.value("playOnAwake", true)};
    }
    if (t.contains("plant")) {
        out.plant = true;
        out.isPlant = t["plant"].value("isPlant", true);
        out.particle = t["plant"].value("particle", "");
    }
    out.tag = t.value("tag", "Untagged");
    out.layer = t.value("layer", 0);
    out.component = t.value("component", "");
    out.renderQueue = t.value("renderQueue", 2000);
    out.castShadows = t.value("castShadows", true);
    out.euler = V3(t.value("euler", json()));
    return out;
}
}  // namespace

std::string IslandData::DefaultPath() { return AssetsDir::Root() + "/island/island.json"; }

std::optional<IslandData> IslandData::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    try {
        IslandData d;
        d.tileSize = j.value("tileSize", 1000.0f);
        d.rows = j.value("rows", 0);
        d.columns = j.value("columns", 0);
        d.cell = j.value("cell", 25.0f);
        if (j.contains("layers")) {
            d.groundLayer = j["layers"].value("ground", 8);
            d.volumeLayer = j["layers"].value("volume", 2);
        }
        const json surfaces = j.value("surfaces", json::object());
        const json templates = j.value("templates", json::object());
        const json scatter = j.value("scatter", json::object());
        for (const auto& [code, s] : surfaces.items())
            if (!code.empty()) {
                Surface surface{s.value("template", ""), s.value("tag", "Untagged"), Rgba(s.value("color", json())), {}};
                if (s.contains("markings")) surface.markings = Rgba(s["markings"]);
                d.surfaces[code[0]] = surface;
            }
        for (const auto& [name, t] : templates.items()) d.templates[name] = TemplateOf(t);
        for (const auto& [kind, names] : scatter.items())
            d.scatter[kind] = names.get<std::vector<std::string>>();
        for (const json& dj : j.value("districts", json::array()))
            d.districts.push_back({dj.value("name", ""), V3(dj.value("center", json())), V3(dj.value("size", json()))});
        for (const json& tj : j.value("tiles", json::array())) {
            Tile t;
            t.row = tj.value("row", 0);
            t.column = tj.value("column", 0);
            t.position = V3(tj.value("position", json()));
            t.cells = tj.value("cells", std::vector<std::string>{});
            t.heights = tj.value("heights", std::vector<std::vector<int>>{});
            for (const json& e : tj.value("objects", json::array())) {
                if (!e.is_array() || e.size() < 4) continue;
                t.objects.push_back({e[0].get<std::string>(), V3(e[1]), V3(e[2]), V3(e[3], Vector3::one())});
            }
            d.tiles.push_back(std::move(t));
        }
        return d;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

}  // namespace brim
