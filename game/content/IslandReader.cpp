/*
 * Turns the island's JSON into an IslandData and stops at the first value that breaks a rule. Read
 * and Parse differ only in where the text comes from, and both end in FromDocument. That settles
 * the grid first, since the limits on a tile's row, column and cell counts follow from it, then
 * fills the surfaces, templates, scatter lists, districts and tiles. The helpers in the unnamed
 * namespace build one piece each from one JSON node.
 */
#include "game/content/IslandReader.h"

#include <cmath>

#include "engine/core/JsonIn.h"

namespace brim {

namespace {

Color Rgba(const JsonIn& j) {
    const std::vector<JsonIn> c = j.Elements(4);
    // Fail throws, so c[0] to c[2] exist below; a colour of three numbers, such as [1, 0.5, 0],
    // gets alpha 1.
    if (c.size() < 3) j.Fail("expected a colour of three or four numbers");
    return {c[0].AsReal(0, 1), c[1].AsReal(0, 1), c[2].AsReal(0, 1), c.size() > 3 ? c[3].AsReal(0, 1) : 1.0f};
}

Color RgbaOf(const JsonIn& parent, const char* key) { return parent.Has(key) ? Rgba(parent.At(key)) : Color::white(); }

// No box at all when the key is absent, which differs from a box without a size: that one is 1 on
// each axis.
std::optional<IslandData::Box> BoxOf(const JsonIn& t, const char* key) {
    if (!t.Has(key)) return std::nullopt;
    const JsonIn b = t.Object(key);
    return IslandData::Box{b.Vec3("size", Vector3::one()), b.Vec3("center")};
}

IslandData::Template TemplateOf(const JsonIn& t) {
    IslandData::Template out;
    for (const JsonIn& p : t.Items("parts", 1000))
        out.parts.push_back({p.String("shape", "box"), p.Vec3("size", Vector3::one()), p.Vec3("center"), RgbaOf(p, "color")});
    out.trigger = BoxOf(t, "trigger");
    out.solid = BoxOf(t, "solid");
    out.volume = BoxOf(t, "volume");
    if (t.Has("particles")) {
        const JsonIn p = t.Object("particles");
        out.particles = IslandData::Particles{RgbaOf(p, "color"),        p.Int("count", 0, 0, 10000),
                                              p.Real("rate", 0, 0, 1e4f), p.Real("speed", 1),
                                              p.Real("life", 1, 0, 1e4f), p.Bool("playOnAwake", true)};
    }
    if (t.Has("plant")) {
        const JsonIn plant = t.Object("plant");
        // Set by the presence of the "plant" object alone, so a template can have plant true and
        // isPlant false.
        out.plant = true;
        out.isPlant = plant.Bool("isPlant", true);
        out.particle = plant.String("particle");
    }
    out.tag = t.String("tag", "Untagged");
    out.layer = t.Int("layer", 0, 0, 31);
    out.component = t.String("component");
    out.renderQueue = t.Int("renderQueue", 2000, 0, 10000);
    out.castShadows = t.Bool("castShadows", true);
    out.euler = t.Vec3("euler");
    return out;
}

// Needs d.rows and d.columns already read, as they bound the tile's indexes, and a cellsAcross
// already checked to be whole.
IslandData::Tile TileOf(const JsonIn& tj, const IslandData& d, int cellsAcross) {
    IslandData::Tile t;
    t.row = tj.Int("row", 0, 0, d.rows - 1);
    t.column = tj.Int("column", 0, 0, d.columns - 1);
    t.position = tj.Vec3("position");
    const std::vector<JsonIn> cells = tj.Items("cells", IslandReader::kMaxCellsAcross);
    // An empty list passes; otherwise the cells form a full square. With 1000 m tiles and 25 m
    // cells that is 40 rows of 40 characters.
    if (!cells.empty() && static_cast<int>(cells.size()) != cellsAcross)
        tj.At("cells").Fail("expected " + std::to_string(cellsAcross) + " rows of cells, got " + std::to_string(cells.size()));
    for (const JsonIn& row : cells) {
        std::string text = row.AsString();
        // size() counts bytes, so each cell is a one-byte code, the same form the surface keys
        // must have.
        if (static_cast<int>(text.size()) != cellsAcross)
            row.Fail("expected " + std::to_string(cellsAcross) + " cells, got " + std::to_string(text.size()));
        t.cells.push_back(std::move(text));
    }
    const std::vector<JsonIn> heights = tj.Items("heights", IslandReader::kMaxCellsAcross + 1);
    // Heights belong to the corners of cells, hence one more each way: 40 cells need 41 rows of 41
    // heights.
    if (!heights.empty() && static_cast<int>(heights.size()) != cellsAcross + 1)
        tj.At("heights").Fail("expected " + std::to_string(cellsAcross + 1) + " rows of corner heights, got " +
                              std::to_string(heights.size()));
    for (const JsonIn& row : heights) {
        std::vector<int> line;
        const std::vector<JsonIn> corners = row.Elements(IslandReader::kMaxCellsAcross + 1);
        if (static_cast<int>(corners.size()) != cellsAcross + 1)
            row.Fail("expected " + std::to_string(cellsAcross + 1) + " corner heights, got " + std::to_string(corners.size()));
        for (const JsonIn& h : corners) line.push_back(h.AsInt(-100000, 100000));  // decimetres: +-10 km
        t.heights.push_back(std::move(line));
    }
    for (const JsonIn& e : tj.Items("objects", IslandReader::kMaxObjectsPerTile)) {
        const std::vector<JsonIn> f = e.Elements(4);
        // The four fields are told apart by position only, so a short entry cannot be filled with
        // defaults.
        if (f.size() != 4) e.Fail("expected [template, position, angles, size]");
        t.objects.push_back({f[0].AsString(), f[1].AsVec3(), f[2].AsVec3(), f[3].AsVec3()});
    }
    return t;
}

}  // namespace

IslandData IslandReader::Read(const std::string& path) { return FromDocument(JsonIn::ReadFile(path), path); }

IslandData IslandReader::Parse(std::string_view text, const std::string& file) {
    return FromDocument(JsonIn::Parse(text, file), file);
}

IslandData IslandReader::FromDocument(const nlohmann::json& doc, const std::string& file) {
    const JsonIn j(doc, file);
    if (!doc.is_object()) j.Fail("expected the island as an object");
    IslandData d;
    d.tileSize = j.Real("tileSize", 1000.0f, 1.0f, 100000.0f);
    // Unlike tileSize and cell, the grid's rows and columns have no fallback value.
    d.rows = j.At("rows").AsInt(1, kMaxTilesAcross);
    d.columns = j.At("columns").AsInt(1, kMaxTilesAcross);
    // Capped at tileSize, which must therefore be read first; a tile then holds at least one cell.
    d.cell = j.Real("cell", 25.0f, 0.01f, d.tileSize);
    const double across = static_cast<double>(d.tileSize) / d.cell;
    // The bounds above keep the quotient at about 10 million at most, so it fits an int before the
    // limit is tested.
    const int cellsAcross = static_cast<int>(std::lround(across));
    // The tolerance absorbs float rounding: 10 / 0.1 comes out just under 100 and passes as 100.
    // 1000 / 30 is 33.33, which rounds to 33, is off by 0.33 and fails.
    if (std::fabs(across - cellsAcross) > 1e-3 || cellsAcross > kMaxCellsAcross)
        j.At("cell").Fail("a tile of " + std::to_string(d.tileSize) + " m must hold a whole number of cells, at most " +
                          std::to_string(kMaxCellsAcross));
    const JsonIn layers = j.Object("layers");
    d.groundLayer = layers.Int("ground", 8, 0, 31);
    d.volumeLayer = layers.Int("volume", 2, 0, 31);
    for (const auto& [code, s] : j.Object("surfaces").Members(256)) {
        if (code.size() != 1) s.Fail("a surface code is one letter");
        IslandData::Surface out{s.String("template"), s.String("tag", "Untagged"), RgbaOf(s, "color"), {}};
        // RgbaOf would turn a missing key into white; here markings keeps its initial value
        // instead.
        if (s.Has("markings")) out.markings = Rgba(s.At("markings"));
        d.surfaces[code[0]] = out;
    }
    for (const auto& [name, t] : j.Object("templates").Members(kMaxTemplates)) d.templates[name] = TemplateOf(t);
    // The entry is made by the first name pushed, so a kind with an empty list gets no entry in
    // d.scatter.
    for (const auto& [kind, names] : j.Object("scatter").Members(64))
        for (const JsonIn& n : names.Elements(kMaxTemplates)) d.scatter[kind].push_back(n.AsString());
    for (const JsonIn& dj : j.Items("districts", 256))
        d.districts.push_back({dj.String("name"), dj.Vec3("center"), dj.Vec3("size")});
    // At most one tile per grid place, 16 for a 4 x 4 island; the cast makes the product a size_t.
    const std::vector<JsonIn> tiles = j.Items("tiles", static_cast<std::size_t>(d.rows) * d.columns);
    for (const JsonIn& tj : tiles) d.tiles.push_back(TileOf(tj, d, cellsAcross));
    return d;
}

}  // namespace brim
