/*
 * Assembles the whole game scene in one pass, handing the results of earlier steps to later ones.
 * The manager, the camera rig and the tagged objects come first, then the combat templates, cars,
 * world, screens, spawners and front end. The order follows the data: the spawners need the cars
 * and the world, the front end needs the screens and the player spawner, and the glyph pass needs
 * the finished labels.
 */
#include "game/scene/GameScene.h"

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "game/hud/CameraCutaway.h"
#include "game/hud/GameCamera.h"
#include "game/hud/RECTools.h"
#include "game/match/GameFrameSetting.h"
#include "game/match/GameInitialize.h"
#include "game/ads/AD.h"
#include "game/match/GameManager.h"
#include "game/match/LaterFrames.h"
#include "game/menus/CarsStoreMenu.h"
#include "game/scene/AfterMatchAssembly.h"
#include "game/scene/AtmosphereAssembly.h"
#include "game/scene/CombatAssembly.h"
#include "game/scene/FrontEndAssembly.h"
#include "game/scene/HelicopterAssembly.h"
#include "game/scene/HudAssembly.h"
#include "game/scene/MenuAssembly.h"
#include "game/scene/OnlineAssembly.h"
#include "game/scene/SpawnAssembly.h"
#include "game/scene/VehicleAssembly.h"
#include "game/scene/WorldAssembly.h"
#include "game/spawning/PlayerCreater.h"
#include "game/world/AmbientSystem.h"

namespace brim {

namespace {

// Makes a new object without looking for an existing one, so each tag should be passed only once
// per scene.
GameObject& Tagged(Scene& scene, const char* tag) {
    GameObject& obj = scene.CreateObject(tag);
    obj.SetTag(tag);
    return obj;
}

GameObject& Child(Scene& scene, GameObject& parent, std::string name, bool active = true) {
    GameObject& obj = scene.CreateObject(std::move(name), &parent);
    obj.SetActive(active);
    return obj;
}

}  // namespace

// The lens is a child of the rig, so moving the rig carries the camera along at a fixed offset and
// angle.
GameCamera& GameScene::BuildCameraRig(Scene& scene) {
    GameObject& rig = Tagged(scene, "GameCamera");
    // Over the middle of the island until the first birth point moves it.
    rig.transform().SetPosition({2000.0f, 0.0f, 2000.0f});
    auto& gameCamera = rig.AddComponent<GameCamera>();
    // Zoomed out no further than keeps a car about 60 pixels long on a 720-pixel screen.
    gameCamera.maxSize = 22.0f;
    GameObject& lens = Child(scene, rig, "Camera");
    lens.SetTag("MainCamera");
    // Height and distance match the 60 degree tilt: 80 / tan 60 is about 46.2, so the view's
    // centre line passes through the rig's own position. Change one of the three values and the
    // rig's target leaves the middle of the screen.
    lens.transform().SetLocalPosition({0.0f, 80.0f, -46.2f});
    lens.transform().SetLocalEulerAngles({60.0f, 0.0f, 0.0f});
    gameCamera.myCamera = &lens.AddComponent<Camera>();
    gameCamera.blur = &lens.AddComponent<BlurEffect>();
    gameCamera.blur->SetEnabled(false);
    rig.AddComponent<CameraCutaway>().lens = gameCamera.myCamera;
    // A root object and not a child of the rig, so it can be placed on the car without following
    // the camera's offset.
    GameObject& listener = scene.CreateObject("AudioListener");
    listener.AddComponent<AudioListener>();
    gameCamera.audioListener = &listener;
    return gameCamera;
}

void GameScene::Register(Scene& scene) { scene.RegisterScene(std::string(Name), Build); }

// Steps may be added, but each must stay behind the ones whose results or tagged objects it uses.
void GameScene::Build(Scene& scene) {
    GameObject& managerObj = Tagged(scene, "GameManager");
    auto& manager = managerObj.AddComponent<GameManager>();
    managerObj.AddComponent<GameInitialize>();
    managerObj.AddComponent<GameFrameSetting>();
    managerObj.AddComponent<LaterFrames>();

    GameCamera& gameCamera = BuildCameraRig(scene);
    manager.gameCamera = &gameCamera;
    // The same component fills both fields, since GameCamera also holds the blur.
    manager.gameCameraBlur = &gameCamera;


    // Found by tag by the subsystems that live on them.
    for (const char* tag : {"GameNetwork", "WeaponsAndItemsDepot", "BroadcastSystem", "PersonSpeak", "HpUIManager",
                            "FlagUIManager"})
        Tagged(scene, tag);

    manager.logo = &scene.CreateObject("Logo");

    OnlineAssembly::Build(scene);
    // Comes after the tagged objects, so the depot goes on the one made above.
    CombatAssembly::Build(scene);
    const VehicleAssembly::CarTemplates cars = VehicleAssembly::Build(scene);
    // Filled in by the call below, then read by the HUD and the spawners.
    WorldAssembly::World world;
    WorldAssembly::Build(scene, &gameCamera, world);

    const MenuAssembly::Screens screens = MenuAssembly::Build(scene, manager);
    HudAssembly::Build(scene, manager, screens, world);

    const SpawnAssembly::Spawners spawners =
        SpawnAssembly::Build(scene, manager, &gameCamera, world, cars, screens.turboButton);
    HelicopterAssembly::Build(scene, manager);
    // The computer cars come first and the store cars after them, so both kinds are covered by the
    // thrown weapon preparation and the ambience.
    std::vector<GameObject*> allCars = cars.computer;
    allCars.insert(allCars.end(), cars.store.begin(), cars.store.end());
    // Needs the depot's weapons as well as the car templates, so it follows both builds.
    CombatAssembly::PrepareThrownWeapons(scene, allCars);
    AmbientSystem& ambient = AtmosphereAssembly::Build(scene, manager, &gameCamera.gameObject(), allCars);
    // The capture keys, for footage on a machine with a keyboard.
    auto& rec = scene.CreateObject("RECTools").AddComponent<RECTools>();
    rec.uiCamera = screens.uiRoot;
    rec.ambientSystem = &ambient;
    const FrontEndAssembly::FrontEnd front =
        FrontEndAssembly::Build(scene, manager, *screens.uiRoot, cars.store, spawners.playerCreater.get());
    OnlineAssembly::BuildScreens(scene, *screens.uiRoot, front.mainMenu, front.keys);
    // Last, so its windows and pages lie over every other screen.
    AD& ad = AfterMatchAssembly::Build(scene, manager, screens);
    // The store is built before the AD component exists, so the link is made here; front.store is
    // null when there are no store cars.
    if (front.store) front.store->ad = &ad;
    // Runs once all the screens are built. Templates are passed separately, among them the feed
    // line that HudAssembly creates.
    Label::PrepareGlyphs(scene.roots());
    Label::PrepareGlyphs(scene.templates());
}

}  // namespace brim
