/*
 * Builds the island from its data in a fixed order: the shared templates, one object for each
 * tile, the scatter object and the district volumes. Tiles are not filled here; each Map gets a
 * list of templates with the position, rotation and size to place them at. Ground is made per
 * tile, one template for each surface template it contains, out of the tile's cells and heights.
 * The shared templates have to come first because particle links, tile entries and scatter lists
 * find them by name, and a name that is not found is skipped.
 */
#include "game/scene/WorldAssembly.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/AssetsDir.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/IslandReader.h"
#include "game/hud/GameCamera.h"
#include "game/scene/VehicleAssembly.h"
#include "game/world/District.h"
#include "game/world/DistrictSystem.h"
#include "game/world/IslandData.h"
#include "game/world/Map.h"
#include "game/world/MapsManager.h"
#include "game/world/Plant.h"
#include "game/world/PlantAndStoneCreater.h"
#include "game/world/QiPao.h"
#include "game/world/Water.h"

namespace brim {

namespace {

// Unit primitives, scaled per part; shared by every template of one build.
class Shapes {
public:
    // Makes a shape's mesh on first use. The solids are one unit across and high, so a part's
    // scale is its size: a cylinder of size 2, 3, 2 comes out 2 wide and 3 high. An unknown shape
    // name becomes a box.
    std::shared_ptr<Mesh> Get(const std::string& shape) {
        auto it = meshes_.find(shape);
        if (it != meshes_.end()) return it->second;
        std::shared_ptr<Mesh> m;
        if (shape == "cylinder") m = Mesh::Cylinder(0.5f, 1.0f, 12);
        else if (shape == "cone") m = Mesh::Cone(0.5f, 1.0f, 12);
        else if (shape == "sphere") m = Mesh::Sphere(0.5f, 12, 8);
        else if (shape == "plane") m = Mesh::Plane(1.0f, 1.0f);
        else m = Mesh::Box(Vector3::one());
        meshes_[shape] = m;
        return m;
    }

private:
    std::map<std::string, std::shared_ptr<Mesh>> meshes_;
};

void AddParts(Scene& scene, GameObject& parent, const IslandData::Template& t, Shapes& shapes) {
    for (const IslandData::Part& p : t.parts) {
        GameObject& part = scene.CreateObject(p.shape, &parent);
        part.transform().SetLocalPosition(p.center);
        // A plane's size has no height; keep its normal from being squashed to nothing.
        part.transform().SetLocalScale(p.shape == "plane" ? Vector3{p.size.x, 1.0f, p.size.z} : p.size);
        auto material = Material::Lit(p.color);
        material->renderQueue = t.renderQueue;
        material->castShadows = t.castShadows;
        auto& renderer = part.AddComponent<MeshRenderer>(shapes.Get(p.shape), material);
        renderer.castShadows = t.castShadows;
    }
}

BoxCollider& AddBox(GameObject& obj, const IslandData::Box& box, bool trigger) {
    auto& c = obj.AddComponent<BoxCollider>();
    c.size = box.size;
    c.center = box.center;
    c.isTrigger = trigger;
    return c;
}

void SetUpParticles(ParticleSystem& ps, const IslandData::Particles& p) {
    ps.startColor = p.color;
    // Spread downward from the data's values: speed 5 gives 3 to 5, and a life of 2 gives 1.4 to 2
    // seconds.
    ps.startSpeed = {p.speed * 0.6f, p.speed};
    ps.startLifetime = {p.life * 0.7f, p.life};
    ps.startSize = {0.4f, 0.9f};
    ps.playOnAwake = p.playOnAwake;
    if (p.count > 0) {
        ps.looping = false;
        ps.duration = p.life;
        ps.rateOverTime = 0.0f;
        ps.bursts = {ParticleBurst{0.0f, p.count}};
        ps.shapeAngle = 40.0f;
    } else {
        ps.looping = true;
        ps.rateOverTime = p.rate;
        ps.shapeAngle = 15.0f;
        ps.shapeRadius = 2.0f;
    }
}

GameObject& BuildTemplate(Scene& scene, const std::string& name, const IslandData::Template& t, Shapes& shapes,
                          const AudioClip& crash) {
    GameObject& root = scene.CreateTemplate(name);
    root.SetTag(t.tag);
    root.layer = t.layer;
    GameObject& model = scene.CreateObject("Model", &root);
    AddParts(scene, model, t, shapes);
    BoxCollider* trigger = t.trigger ? &AddBox(root, *t.trigger, true) : nullptr;
    BoxCollider* solid = t.solid ? &AddBox(root, *t.solid, false) : nullptr;
    if (t.volume) AddBox(root, *t.volume, true);
    if (t.particles) {
        // A QiPao's emitter is a child, so the rotation below turns only the bubbles; otherwise
        // the system sits on the root and the root itself is turned.
        GameObject& fx = t.component == "QiPao" ? scene.CreateObject("Bubbles", &root) : root;
        fx.transform().SetLocalEulerAngles(t.euler);
        auto& ps = fx.AddComponent<ParticleSystem>();
        SetUpParticles(ps, *t.particles);
        if (t.component == "QiPao") root.AddComponent<QiPao>().particleSystem = &ps;
    } else if (t.component == "QiPao") {
        root.AddComponent<QiPao>();
    }
    if (t.component == "Water") root.AddComponent<Water>();
    // The particle field is left for Build, which fills it once all templates exist. A box missing
    // from the data leaves its collider pointer null.
    if (t.plant) {
        auto& plant = root.AddComponent<Plant>();
        plant.isPlant = t.isPlant;
        plant.model = &model;
        plant.boxCollider = trigger;
        plant.boxCollider2 = solid;
        plant.crashSound = crash;
    }
    return root;
}

// The colour stays empty until the first dash is laid, which is how Markings tells that a tile has
// none.
struct Lines {
    std::shared_ptr<Mesh> mesh;
    std::optional<Color> color;
};

// Dashes down the middle of straight runs of a marked surface; crossings and bends stay bare.
std::optional<Lines> Markings(const IslandData& island, const IslandData::Tile& tile, const std::string& templateName) {
    const int n = static_cast<int>(tile.cells.size());
    const float half = island.tileSize * 0.5f;
    // Whether cell i, j has the template and markings. Beyond the grid it gives outside, so
    // callers choose: true when asking whether a run goes on, false when asking whether a side is
    // bare.
    auto marked = [&](int i, int j, bool outside) {
        if (j < 0 || j >= n || i < 0 || i >= static_cast<int>(tile.cells[static_cast<std::size_t>(j)].size()))
            return outside;
        auto s = island.surfaces.find(tile.cells[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)]);
        return s != island.surfaces.end() && s->second.templateName == templateName && s->second.markings;
    };
    Lines out;
    out.mesh = std::make_shared<Mesh>();
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < static_cast<int>(tile.cells[static_cast<std::size_t>(j)].size()); ++i) {
            if (!marked(i, j, false)) continue;
            // Beyond the tile's edge a run is taken to go on.
            const bool alongX = marked(i - 1, j, true) && marked(i + 1, j, true) && !marked(i, j - 1, false) &&
                                !marked(i, j + 1, false);
            const bool alongZ = marked(i, j - 1, true) && marked(i, j + 1, true) && !marked(i - 1, j, false) &&
                                !marked(i + 1, j, false);
            // Neither holds at a crossing, a bend or a dead end, or inside a wide marked area.
            // Both hold when a cell's four neighbours are all outside the grid, as in a tile of
            // one cell. Without a single direction no dash is laid.
            if (alongX == alongZ) continue;
            auto s = island.surfaces.find(tile.cells[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)]);
            out.color = s->second.markings;
            // The centre of the cell, measured from the middle of the tile: with cells of 10 on a
            // tile of 100, cell 0 lies at 5 - 50 = -45.
            const float cx = (i + 0.5f) * island.cell - half, cz = (j + 0.5f) * island.cell - half;
            const float hx = alongX ? 4.0f : 0.3f, hz = alongX ? 0.3f : 4.0f;
            // Slightly raised, or the paint would share the plane of ground at height 0 and
            // flicker.
            const float y = 0.04f;
            const std::uint32_t a = out.mesh->AddVertex({cx - hx, y, cz - hz}, Vector3::up(), {0, 0});
            const std::uint32_t b = out.mesh->AddVertex({cx + hx, y, cz - hz}, Vector3::up(), {1, 0});
            const std::uint32_t c = out.mesh->AddVertex({cx + hx, y, cz + hz}, Vector3::up(), {1, 1});
            const std::uint32_t d = out.mesh->AddVertex({cx - hx, y, cz + hz}, Vector3::up(), {0, 1});
            out.mesh->AddTriangle(a, b, c, Vector3::up());
            out.mesh->AddTriangle(a, c, d, Vector3::up());
        }
    if (!out.color) return std::nullopt;
    out.mesh->Changed();
    return out;
}

// One ground piece of a tile: the cells of one surface template as a triangle mesh, for
// the wheels, the ground rays and the picture alike.
GameObject* BuildGroundPiece(Scene& scene, const IslandData& island, const IslandData::Tile& tile,
                             const std::string& templateName, std::map<std::string, std::shared_ptr<Material>>& materials) {
    const int rowsOfCells = static_cast<int>(tile.cells.size());
    const float half = island.tileSize * 0.5f;
    // The same corners go into two stores, these lists for the collider and mesh for the renderer.
    // One index serves both, so a vertex added to one has to be added to the other in the same
    // order.
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::map<int, int> corner;  // corner index -> vertex
    auto mesh = std::make_shared<Mesh>();
    std::string tag = "Untagged";
    Color color = Color::white();
    // Heights are stored in tenths: 15 gives 1.5. Corners outnumber cells by one in each
    // direction, so a row or column missing from the data puts that edge at 0.
    auto height = [&](int i, int j) {
        if (j < 0 || j >= static_cast<int>(tile.heights.size())) return 0.0f;
        const auto& row = tile.heights[static_cast<std::size_t>(j)];
        return i >= 0 && i < static_cast<int>(row.size()) ? static_cast<float>(row[static_cast<std::size_t>(i)]) * 0.1f
                                                           : 0.0f;
    };
    auto vertex = [&](int i, int j) {
        // One number for each corner while i stays below 4096: corner 3, 2 becomes 2 * 4096 + 3 =
        // 8195. Neighbouring cells thus reuse a vertex, and the recalculated normals come out
        // smooth across them.
        const int key = j * 4096 + i;
        auto it = corner.find(key);
        if (it != corner.end()) return it->second;
        const Vector3 p{i * island.cell - half, height(i, j), j * island.cell - half};
        vertices.push_back(p);
        mesh->AddVertex(p, Vector3::up(), {p.x / island.cell, p.z / island.cell});
        const int v = static_cast<int>(vertices.size()) - 1;
        corner[key] = v;
        return v;
    };
    for (int j = 0; j < rowsOfCells; ++j) {
        const std::string& row = tile.cells[static_cast<std::size_t>(j)];
        for (int i = 0; i < static_cast<int>(row.size()); ++i) {
            auto s = island.surfaces.find(row[static_cast<std::size_t>(i)]);
            if (s == island.surfaces.end() || s->second.templateName != templateName) continue;
            // The last matching cell decides, so surfaces that share a template name are taken to
            // share tag and colour.
            tag = s->second.tag;
            color = s->second.color;
            // Each cell splits along the diagonal from a to c, in the collider and in the picture
            // alike. Where the four heights differ, another split in one of them would put wheels
            // above or below the visible ground.
            const int a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i + 1, j + 1), d = vertex(i, j + 1);
            triangles.insert(triangles.end(), {a, b, c, a, c, d});
            mesh->AddTriangle(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                              static_cast<std::uint32_t>(c), Vector3::up());
            mesh->AddTriangle(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(c),
                              static_cast<std::uint32_t>(d), Vector3::up());
        }
    }
    // Leaves before a template is created, so a tile without this surface adds nothing to the
    // scene.
    if (triangles.empty()) return nullptr;
    mesh->RecalculateNormals();
    mesh->Changed();
    GameObject& root = scene.CreateTemplate(templateName);
    root.SetTag(tag);
    root.layer = island.groundLayer;
    auto& ground = root.AddComponent<MeshCollider>();
    ground.SetMesh(std::move(vertices), std::move(triangles));
    ground.solidBelow = true;
    // At load, so no frame builds a tile's tree as the tile streams in.
    ground.Prepare();
    // Shared by the tiles of one build under the template's name, with the colour of the first
    // tile that has it. The suffix below keeps the line paint apart from the ground in the same
    // map.
    auto& material = materials[templateName];
    if (!material) material = Material::Lit(color);
    auto& renderer = root.AddComponent<MeshRenderer>(mesh, material);
    renderer.castShadows = false;
    if (auto lines = Markings(island, tile, templateName)) {
        GameObject& child = scene.CreateObject("Markings", &root);
        auto& paint = materials[templateName + "/Markings"];
        if (!paint) paint = Material::Lit(*lines->color);
        child.AddComponent<MeshRenderer>(lines->mesh, paint).castShadows = false;
    }
    return &root;
}

// A gives 1, C gives 3 and N gives 14, so the enum has to follow the alphabet from 1. Anything
// else, lower case and longer names included, is None.
DistrictName DistrictOf(const std::string& name) {
    if (name.size() != 1 || name[0] < 'A' || name[0] > 'N') return DistrictName::None;
    return static_cast<DistrictName>(name[0] - 'A' + 1);
}

std::vector<Ref<GameObject>> Kind(const IslandData& island, const WorldAssembly::World& world, const char* kind) {
    std::vector<Ref<GameObject>> out;
    auto it = island.scatter.find(kind);
    if (it == island.scatter.end()) return out;
    for (const std::string& name : it->second)
        if (auto t = world.templates.find(name); t != world.templates.end()) out.push_back(t->second);
    return out;
}

}  // namespace

void WorldAssembly::Build(Scene& scene, GameCamera* gameCamera, World& out) {
    const IslandData island = IslandReader::Read(IslandData::DefaultPath());
    out = Build(scene, island, gameCamera, AssetsDir::Root() + "/sounds");
}

WorldAssembly::World WorldAssembly::Build(Scene& scene, const IslandData& island, GameCamera* gameCamera,
                                          const std::string& soundsDir) {
    World world;
    Shapes shapes;
    AudioClip crash;
    if (!soundsDir.empty()) crash = AudioClip::Load((std::filesystem::path(soundsDir) / "Crash.wav").string());

    for (const auto& [name, t] : island.templates) world.templates[name] = &BuildTemplate(scene, name, t, shapes, crash);
    // A second pass, because a plant may name a particle template that the first one had not
    // reached yet. The Plant is there whenever t.plant is set, since BuildTemplate adds it on the
    // same test.
    for (const auto& [name, t] : island.templates) {
        if (!t.plant || t.particle.empty()) continue;
        auto p = world.templates.find(t.particle);
        if (p != world.templates.end()) world.templates[name]->GetComponent<Plant>()->particle = p->second;
    }

    GameObject& managerObj = scene.CreateObject("MapsManager");
    auto& manager = managerObj.AddComponent<MapsManager>();
    world.mapsManager = &manager;
    manager.map2DArray.resize(static_cast<std::size_t>(std::max(island.rows, 0)));

    std::map<std::string, std::shared_ptr<Material>> groundMaterials;
    for (const IslandData::Tile& tile : island.tiles) {
        GameObject& tileObj = scene.CreateObject("Map(" + std::to_string(tile.row) + "," + std::to_string(tile.column) + ")");
        tileObj.transform().SetPosition(tile.position);
        auto& map = tileObj.AddComponent<Map>();
        map.gameCamera = gameCamera;
        // Ground first: the tile's pieces under everything standing on them.
        std::set<std::string> pieces;
        // A set, since several surface codes can name one template and the ground piece gathers
        // all of them at once.
        for (const auto& [code, s] : island.surfaces) pieces.insert(s.templateName);
        for (const std::string& name : pieces)
            if (GameObject* piece = BuildGroundPiece(scene, island, tile, name, groundMaterials))
                map.templateInstantiaInfos.push_back({Vector3::zero(), Vector3::zero(), Vector3::one(), piece, &tileObj});
        for (const IslandData::Entry& e : tile.objects) {
            auto t = world.templates.find(e.templateName);
            if (t == world.templates.end()) continue;
            map.templateInstantiaInfos.push_back({e.position, e.euler, e.size, t->second, &tileObj});
        }
        // A tile with a row outside the grid is left out of map2DArray but still goes into
        // world.tiles.
        if (tile.row >= 0 && tile.row < island.rows) {
            auto& row = manager.map2DArray[static_cast<std::size_t>(tile.row)].maps;
            // Rows grow on demand: a tile at column 3 in an empty row makes four slots, and those
            // of tiles not yet met stay unset.
            if (static_cast<int>(row.size()) <= tile.column) row.resize(static_cast<std::size_t>(tile.column) + 1);
            row[static_cast<std::size_t>(tile.column)] = &map;
        }
        world.tiles.emplace_back(map);
    }

    GameObject& scatterObj = scene.CreateObject("PlantAndStoneCreater");
    auto& scatter = scatterObj.AddComponent<PlantAndStoneCreater>();
    scatter.gameCamera = gameCamera;
    // Layer masks with one bit for each layer: ground layer 8 would give 256, and CarCoreLayer 9
    // gives 512. The & 31 keeps the shift within 32 bits.
    scatter.layer = 1u << (island.groundLayer & 31);
    scatter.carLayers = 1u << VehicleAssembly::CarCoreLayer;
    scatter.tree_Templates = Kind(island, world, "tree");
    scatter.cactus_Templates = Kind(island, world, "cactus");
    scatter.stone_Templates = Kind(island, world, "stone");
    scatter.lawnBuilding_Templates = Kind(island, world, "lawnBuilding");
    scatter.desertBuilding_Templates = Kind(island, world, "desertBuilding");
    scatter.sandbeach_Template = Kind(island, world, "sandbeach");
    world.plantAndStoneCreater = &scatter;

    GameObject& districtsObj = scene.CreateObject("DistrictSystem");
    auto& districts = districtsObj.AddComponent<DistrictSystem>();
    world.districtSystem = &districts;
    // Each district becomes a trigger box, so it stops nothing, and its District points back to
    // the one system they all hang from.
    for (const IslandData::District& d : island.districts) {
        GameObject& volume = scene.CreateObject("District_" + d.name, &districtsObj);
        volume.layer = island.volumeLayer;
        volume.transform().SetPosition(d.center);
        auto& box = volume.AddComponent<BoxCollider>();
        box.size = d.size;
        box.isTrigger = true;
        auto& district = volume.AddComponent<District>();
        district.districtSystem = &districts;
        district.districtName = DistrictOf(d.name);
    }
    return world;
}

}  // namespace brim
