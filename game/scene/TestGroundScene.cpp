/*
 * Sets up a small drivable scene: a tiled floor with walls and obstacles, then the camera, light
 * and UI, and last one car under player control. Register stores Build under the scene's name, and
 * Build runs top to bottom with the tagged manager objects first. The camera and the turbo button
 * are activated only at the end, once a car exists.
 */
#include "game/scene/TestGroundScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIRoot.h"
#include "game/hud/GameCamera.h"
#include "game/match/GameManager.h"
#include "game/match/PlayerInformation.h"
#include "game/scene/GameScene.h"
#include "game/scene/MenuAssembly.h"
#include "game/scene/VehicleAssembly.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/TurboButton.h"
#include "game/world/IslandData.h"

namespace brim {

namespace {

// Bullet's ray tests want ground in pieces of 100 m or less.
constexpr float kTile = 50.0f;

void BuildGround(Scene& scene) {
    GameObject& ground = scene.CreateObject("Ground");
    // Takes the layer from a default IslandData, so the tiles carry the same ground layer as that
    // data declares and follow it if the number changes.
    const int groundLayer = IslandData{}.groundLayer;
    const auto plane = Mesh::Plane(kTile, kTile);
    const auto light = Material::Lit({0.42f, 0.44f, 0.46f, 1});
    const auto dark = Material::Lit({0.33f, 0.35f, 0.37f, 1});
    // 2 * 250 / 50 gives 10 tiles a side, 100 in all. The cast drops any fraction, so a width that
    // is not a multiple of kTile would leave a strip without ground.
    const int n = static_cast<int>(2 * TestGroundScene::HalfSize / kTile);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            GameObject& tile = scene.CreateObject("Tile", &ground);
            tile.SetTag("Road");
            tile.layer = groundLayer;
            // The half step puts the position at the tile's centre: index 0 lands at -225 and
            // index 9 at 225, so the outer edges fall on -250 and 250.
            const float x = -TestGroundScene::HalfSize + (static_cast<float>(i) + 0.5f) * kTile;
            const float z = -TestGroundScene::HalfSize + (static_cast<float>(j) + 0.5f) * kTile;
            tile.transform().SetPosition({x, 0, z});
            auto& box = tile.AddComponent<BoxCollider>();
            box.size = {kTile, 1, kTile};
            // The box is 1 thick and lowered by half of that, so its top lies at y = 0, level with
            // the drawn plane.
            box.center = {0, -0.5f, 0};
            // A checkerboard, so speed and turning show against the ground.
            tile.AddComponent<MeshRenderer>(plane, (i + j) % 2 == 0 ? light : dark).castShadows = false;
        }
    // Walls round the edge and a few blocks to steer around.
    const auto wallLook = Material::Lit({0.7f, 0.45f, 0.3f, 1});
    // `at` is the centre of the block, so its y has to be half the height for it to stand on the
    // ground: 2 for the walls of 4, 1.5 for the blocks of 3.
    auto block = [&](const char* name, Vector3 at, Vector3 size) {
        GameObject& obj = scene.CreateObject(name, &ground);
        obj.transform().SetPosition(at);
        obj.AddComponent<BoxCollider>().size = size;
        obj.AddComponent<MeshRenderer>(Mesh::Box(size), wallLook);
    };
    const float h = TestGroundScene::HalfSize;
    block("WallNorth", {0, 2, h}, {2 * h, 4, 2});
    block("WallSouth", {0, 2, -h}, {2 * h, 4, 2});
    block("WallEast", {h, 2, 0}, {2, 4, 2 * h});
    block("WallWest", {-h, 2, 0}, {2, 4, 2 * h});
    // Places blocks at x = -120, -60, 60 and 120. Skipping 0 leaves the way straight ahead of the
    // starting car open.
    for (int k = -2; k <= 2; ++k)
        if (k != 0) block("Block", {60.0f * static_cast<float>(k), 1.5f, 80.0f}, {6, 3, 6});
}

}  // namespace

void TestGroundScene::Register(Scene& scene) { scene.RegisterScene(std::string(Name), Build); }

void TestGroundScene::Build(Scene& scene) {
    GameObject& managerObj = scene.CreateObject("GameManager");
    managerObj.SetTag("GameManager");
    managerObj.AddComponent<GameManager>();
    GameObject& hpManager = scene.CreateObject("HpUIManager");
    hpManager.SetTag("HpUIManager");

    GameCamera& gameCamera = GameScene::BuildCameraRig(scene);
    gameCamera.SetPosition({0, 0, 0});
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<Light>();
    BuildGround(scene);

    GameObject& ui = scene.CreateObject("UI");
    ui.AddComponent<UIRoot>();
    TurboButton& turbo = MenuAssembly::BuildTurboButton(scene, ui);

    const VehicleAssembly::CarTemplates cars = VehicleAssembly::Build(scene);
    // Without templates the scene keeps its ground, light and UI but has no car, and the
    // activation at the end is not reached.
    if (cars.store.empty()) return;
    const int index = PlayerInformation::usingCarIndex;
    // Falls back to the first car when the stored index is outside the list; with 5 cars both -1
    // and 5 give car 0.
    GameObject* model = index >= 0 && index < static_cast<int>(cars.store.size())
                            ? cars.store[static_cast<std::size_t>(index)]
                            : cars.store.front();
    GameObject& made = scene.Instantiate(*model, {0, 1, 0}, Quaternion::identity());
    if (Car* car = made.GetComponent<Car>()) {
        // The car is initialised before control is switched on, and both come before the camera
        // and turbo button are activated.
        car->Initialize(false, 100.0f);
        car->ActivePlayerControl();
    }
    gameCamera.Active();
    turbo.Active();
}

}  // namespace brim
