/*
 * Puts the match's zone into the scene: a safe point, a gas circle wrapped in two fog walls, and
 * the background simulation. Build does this in one pass, using WallMesh for both cylinders and a
 * single FogTexture shared by the two wall materials. Each component is created before the
 * pointers to it are handed out, so the gas and the simulation refer to the same safe point, and
 * the reset system, the manager and the returned Zone refer to the same gas. The walls start
 * disabled and the circle ends up inactive, so nothing of the fog shows until other code switches
 * it on.
 */
#include "game/scene/ZoneAssembly.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/match/GameManager.h"
#include "game/match/GameResetSystem.h"
#include "game/match/SimulationEventSystem.h"
#include "game/spawning/ItemCreater.h"
#include "game/spawning/PoisonGas.h"
#include "game/spawning/SafePoint.h"

namespace brim {

namespace {

// One segment covers 360 / 160 = 2.25 degrees of the wall.
constexpr int kWallSegments = 160;

// Adds one wall as a child of the circle, so it follows the circle's transform. The renderer comes
// back disabled, and Build passes it to the gas, which needs the reference to show it.
MeshRenderer& FogLayer(Scene& scene, GameObject& parent, const char* name, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material) {
    GameObject& obj = scene.CreateObject(name, &parent);
    auto& renderer = obj.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    renderer.castShadows = false;
    renderer.receiveShadows = false;
    // Shown one second after the start.
    renderer.SetEnabled(false);
    return renderer;
}

// Takes the queue as a parameter because the two see-through walls overlap on screen: Build gives
// the outer one a queue one higher, which fixes their order relative to each other.
std::shared_ptr<Material> FogMaterial(const Color& color, int queue, std::shared_ptr<Texture> texture) {
    auto m = Material::SelfIlluminated(color, std::move(texture));
    m->renderQueue = queue;
    m->castShadows = false;
    return m;
}

}  // namespace

// Builds columns of one bottom and one top vertex round the circle, once per face side, then joins
// neighbouring columns with two triangles. With 160 segments that is 161 columns, 322 vertices per
// side, 644 in all, and 1920 indices. The base lies at y = 0 and the top at y = height. The
// segment count divides, so it must be above zero.
std::shared_ptr<Mesh> ZoneAssembly::WallMesh(float radius, float height, int segments) {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> indices;
    // Two rings of vertices per face side, so each side gets its own outward normal.
    for (int side = 0; side < 2; ++side) {
        // Runs to segments inclusive: the last column repeats the first one's position but carries
        // u = 1 instead of 0. Sharing one column would squeeze the whole texture backwards into
        // the final segment.
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float a = u * 2.0f * 3.14159265f;
            const Vector3 rim{radius * std::sin(a), 0.0f, radius * std::cos(a)};
            vertices.push_back(rim);
            vertices.push_back(rim + Vector3{0.0f, height, 0.0f});
            uv.push_back({u, 0.0f});
            uv.push_back({u, 1.0f});
        }
    }
    // Vertices in one side, and so the index at which the second side starts.
    const auto ring = static_cast<std::uint32_t>((segments + 1) * 2);
    for (std::uint32_t side = 0; side < 2; ++side) {
        const std::uint32_t base = side * ring;
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            // Columns were pushed bottom first, so even offsets are bottoms and odd ones tops. For
            // i = 1 on the first side the corners are b0 = 2, t0 = 3, b1 = 4 and t1 = 5.
            const std::uint32_t b0 = base + i * 2, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
            // The second side uses the same corners in the opposite winding, which turns its
            // triangles to face the other way.
            if (side == 0) indices.insert(indices.end(), {b0, t0, b1, b1, t0, t1});
            else indices.insert(indices.end(), {b0, b1, t0, b1, t1, t0});
        }
    }
    return Mesh::FromData(std::move(vertices), std::move(indices), {}, std::move(uv));
}

// Colour and alpha vary along x only, so the streaks run straight up the wall. The material is
// given the strip as its texture, and u = 0 to 1 lays it once round.
std::shared_ptr<Texture> ZoneAssembly::FogTexture() {
    constexpr int w = 64, h = 4;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    for (int x = 0; x < w; ++x) {
        // Whole periods of two waves, so the strip repeats without a seam.
        const float t = static_cast<float>(x) / w * 2.0f * 3.14159265f;
        // The weights keep streak between 0 and 1 (0.5 plus or minus at most 0.3 + 0.2). Green
        // therefore stays within 70 to 130 and alpha within 90 to 200, and both fit a byte.
        // Raising a weight needs that range checked again.
        const float streak = 0.5f + 0.3f * std::sin(3.0f * t) + 0.2f * std::sin(7.0f * t + 1.3f);
        for (int y = 0; y < h; ++y) {
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = 170;
            p[1] = static_cast<std::uint8_t>(70 + 60 * streak);
            p[2] = 210;
            p[3] = static_cast<std::uint8_t>(90 + 110 * streak);
        }
    }
    return Texture::FromPixels(w, h, std::move(rgba));
}

ZoneAssembly::Zone ZoneAssembly::Build(Scene& scene, GameManager& manager, GameResetSystem& reset,
                                       ItemCreater* itemCreater) {
    Zone out;
    GameObject& safeObj = scene.CreateObject("SafePoint");
    auto& safePoint = safeObj.AddComponent<SafePoint>();

    GameObject& circle = scene.CreateObject("PoisonGas");
    auto& gas = circle.AddComponent<PoisonGas>();
    gas.safePoint = &safePoint;
    gas.centerPosition = {2000.0f, 10.0f, 2000.0f};
    const std::shared_ptr<Texture> fog = FogTexture();
    auto inner = FogMaterial({0.75f, 0.45f, 0.95f, 0.55f}, Material::Transparent, fog);
    auto outer = FogMaterial({0.65f, 0.5f, 0.9f, 0.3f}, Material::Transparent + 1, fog);
    gas.myMaterial = inner.get();
    // Both walls sit a little below the circle's height so they meet the ground on hills' feet.
    MeshRenderer& wu = FogLayer(scene, circle, "Wu", WallMesh(PoisonGas::TemplateRadius, WallHeight, kWallSegments),
                                inner);
    // One percent wider than the inner wall so that the two surfaces never coincide, and twice as
    // high.
    MeshRenderer& wu2 = FogLayer(scene, circle, "Wu2",
                                 WallMesh(PoisonGas::TemplateRadius * 1.01f, OuterWallHeight, kWallSegments), outer);
    // In the circle's local space the inner wall now runs from -15 to 15 and the outer one from
    // -15 to 45.
    wu.transform().SetLocalPosition({0.0f, -15.0f, 0.0f});
    wu2.transform().SetLocalPosition({0.0f, -15.0f, 0.0f});
    gas.wuRenderer = &wu;
    gas.wu2Renderer = &wu2;
    // Not part of stand-by: the match start switches it on.
    circle.SetActive(false);

    GameObject& simObj = scene.CreateObject("SimulationEventSystem");
    auto& simulation = simObj.AddComponent<SimulationEventSystem>();
    simulation.gameManager = &manager;
    // Stored as given, so a null itemCreater leaves the simulation without one.
    simulation.itemCreater = itemCreater;
    simulation.safePoint = &safePoint;

    reset.poisonGas = &gas;
    reset.simulationEventSystem = &simulation;
    manager.poisonGas = &gas;

    out.poisonGas = &gas;
    out.safePoint = &safePoint;
    out.simulationEventSystem = &simulation;
    return out;
}

}  // namespace brim
