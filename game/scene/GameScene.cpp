#include "game/scene/GameScene.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/hud/GameCamera.h"
#include "game/match/GameFrameSetting.h"
#include "game/match/GameInitialize.h"
#include "game/match/GameManager.h"
#include "game/menus/GameMainMenu.h"
#include "game/menus/GameOverMenu.h"
#include "game/menus/GamePlayingMenu.h"
#include "game/menus/GameWinMenu.h"
#include "game/menus/MenuLabel.h"
#include "game/scene/SpawnAssembly.h"
#include "game/scene/VehicleAssembly.h"
#include "game/vehicles/TurboButton.h"
#include "game/scene/WorldAssembly.h"

namespace brim {

namespace {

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

MenuLabel& Label(Scene& scene, GameObject& parent, std::string name, bool active = true) {
    return Child(scene, parent, std::move(name), active).AddComponent<MenuLabel>();
}

GameMainMenu& BuildMainMenu(Scene& scene, GameObject& ui) {
    GameObject& obj = Child(scene, ui, "GameMainMenu");
    auto& menu = obj.AddComponent<GameMainMenu>();
    // Hidden until the first map is ready.
    menu.startGameButton = &Child(scene, obj, "StartGameButton", false);
    menu.gameName_cn = &Child(scene, obj, "GameName_cn", false);
    menu.gameName_en = &Child(scene, obj, "GameName_en", false);
    menu.Text_Name = &Label(scene, obj, "Text_Name");
    return menu;
}

GamePlayingMenu& BuildPlayingMenu(Scene& scene, GameObject& ui, GameManager& manager) {
    GameObject& obj = Child(scene, ui, "GamePlayingMenu", false);
    auto& menu = obj.AddComponent<GamePlayingMenu>();
    manager.nowSurvivorCount_UIlabel = &Label(scene, obj, "NowSurvivorCount");
    menu.tips_Reloading_TweenAlpha = &Child(scene, obj, "Tips_Reloading", false);
    GameObject& getItem = Child(scene, obj, "Tips_GetItem", false);
    menu.tips_GetItem_TweenAlpha = &getItem;
    menu.tips_GetItem_UILabel = &Label(scene, getItem, "Label");
    GameObject& money = Child(scene, obj, "Money", false);
    menu.money_TweenAlpha = &money;
    menu.money_UILabel = &Label(scene, money, "Label");
    menu.warning_LeaveThePoisonGas_TweenAlpha = &Child(scene, obj, "Warning_LeaveThePoisonGas", false);
    menu.gameTarget = &Child(scene, obj, "GameTarget", false);
    return menu;
}

GameWinMenu& BuildWinMenu(Scene& scene, GameObject& ui, GameManager& manager) {
    GameObject& obj = Child(scene, ui, "GameWinMenu", false);
    auto& menu = obj.AddComponent<GameWinMenu>();
    menu.gameManager = &manager;
    menu.buttons = &Child(scene, obj, "Buttons", false);
    menu.particleCamera = &Child(scene, obj, "ParticleCamera", false);
    GameObject& win = Child(scene, obj, "Win", false);
    menu.win = &win;
    menu.win_cn_UILabel = &Child(scene, win, "Win_cn", false);
    menu.win_en_UILabel = &Child(scene, win, "Win_en", false);
    menu.playerMoney_UILabel = &Label(scene, obj, "PlayerMoney", false);
    menu.add_playerMoney_UILabel = &Label(scene, obj, "AddPlayerMoney", false);
    menu.add_playerMoney_UILabel->text = "+" + std::to_string(GameManager::WinBonus);
    return menu;
}

// The rig carries the orthographic camera looking down at it from behind, its blur, and the
// listener that the camera moves onto the player's car.
GameCamera& BuildCameraRig(Scene& scene) {
    GameObject& rig = Tagged(scene, "GameCamera");
    // Over the middle of the island until the first birth point moves it.
    rig.transform().SetPosition({2000.0f, 0.0f, 2000.0f});
    auto& gameCamera = rig.AddComponent<GameCamera>();
    GameObject& lens = Child(scene, rig, "Camera");
    lens.SetTag("MainCamera");
    lens.transform().SetLocalPosition({0.0f, 80.0f, -46.2f});
    lens.transform().SetLocalEulerAngles({60.0f, 0.0f, 0.0f});
    gameCamera.myCamera = &lens.AddComponent<Camera>();
    gameCamera.blur = &lens.AddComponent<BlurEffect>();
    gameCamera.blur->SetEnabled(false);
    GameObject& listener = scene.CreateObject("AudioListener");
    listener.AddComponent<AudioListener>();
    gameCamera.audioListener = &listener;
    return gameCamera;
}

GameOverMenu& BuildOverMenu(Scene& scene, GameObject& ui) {
    GameObject& obj = Child(scene, ui, "GameOverMenu", false);
    auto& menu = obj.AddComponent<GameOverMenu>();
    menu.time_UILabel = &Label(scene, obj, "Time");
    return menu;
}

}  // namespace

void GameScene::Register(Scene& scene) { scene.RegisterScene(std::string(Name), Build); }

void GameScene::Build(Scene& scene) {
    GameObject& managerObj = Tagged(scene, "GameManager");
    auto& manager = managerObj.AddComponent<GameManager>();
    managerObj.AddComponent<GameInitialize>();
    managerObj.AddComponent<GameFrameSetting>();

    GameCamera& gameCamera = BuildCameraRig(scene);
    manager.gameCamera = &gameCamera;
    manager.gameCameraBlur = &gameCamera;

    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<Light>();

    // Found by tag by the subsystems that live on them.
    for (const char* tag : {"GameNetwork", "WeaponsAndItemsDepot", "BroadcastSystem", "PersonSpeak", "HpUIManager",
                            "FlagUIManager"})
        Tagged(scene, tag);

    manager.logo = &scene.CreateObject("Logo");

    const VehicleAssembly::CarTemplates cars = VehicleAssembly::Build(scene);
    WorldAssembly::World world;
    WorldAssembly::Build(scene, &gameCamera, world);

    GameObject& ui = scene.CreateObject("UI");
    manager.gameMainMenu = &BuildMainMenu(scene, ui);
    manager.gamePlayingMenu = &BuildPlayingMenu(scene, ui, manager);
    manager.gameResumeMenu = &Child(scene, ui, "GameResumeMenu", false);
    manager.gameWinMenu = &BuildWinMenu(scene, ui, manager);
    manager.gameOverMenu = &BuildOverMenu(scene, ui);
    // Active from the start: its speed checks run while it is hidden.
    auto& turboButton = Child(scene, ui, "TurboButton").AddComponent<TurboButton>();

    SpawnAssembly::Build(scene, manager, &gameCamera, world, cars, &turboButton);
}

}  // namespace brim
