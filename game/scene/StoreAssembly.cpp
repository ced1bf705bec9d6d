/*
 * Builds the car store in two halves: a 3D stage with a row of turning car copies, and the UI
 * screen that shows the selected car's data. Both are tied together by one LDrag, which slides the
 * row sideways, and by the CarsStoreMenu, which holds pointers to the labels, buttons, stage and
 * car data it updates. Car texts are registered first, then the stage is filled, then the widgets
 * are made. Button handlers call back into the store, the drag, the main menu or the player
 * spawner through captured pointers, so those objects must live as long as the buttons.
 */
#include "game/scene/StoreAssembly.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIRoot.h"
#include "game/content/CarReader.h"
#include "game/hud/UIButtonEffect.h"
#include "game/match/GameManager.h"
#include "game/menus/CarsStoreMenu.h"
#include "game/menus/GameMainMenu.h"
#include "game/menus/LDrag.h"
#include "game/scene/UiKit.h"
#include "game/scene/VehicleAssembly.h"
#include "game/spawning/PlayerCreater.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarChangeColor.h"
#include "game/vehicles/CarInfo.h"

namespace brim {

namespace {

using namespace uikit;

// Far off the island and above the sea, where nothing of the match is near.
const Vector3 kStagePosition{-6000.0f, 400.0f, -6000.0f};

void OnStage(GameObject& obj) { obj.layer = StoreAssembly::StageLayer; }

// Stage objects should be made through here rather than with CreateObject: the store camera's mask
// draws a single layer, so an object left on another layer would not appear on the stage.
GameObject& StageChild(Scene& scene, GameObject& parent, std::string name) {
    GameObject& obj = scene.CreateObject(std::move(name), &parent);
    OnStage(obj);
    return obj;
}

// A copy of what a car template shows, renderers only: the real model without its physics,
// guns or game logic. Returns false when nothing under `source` is drawn.
bool CopyLook(Scene& scene, const GameObject& source, GameObject& copy) {
    // Becomes true when this object or anything below it has a renderer; the caller uses it to
    // decide whether the copy is worth keeping.
    bool drawn = false;
    if (const auto* r = source.GetComponent<MeshRenderer>()) {
        copy.AddComponent<MeshRenderer>(r->mesh, r->sharedMaterial);
        drawn = true;
    }
    // The transform of `source` itself is not copied, only those of its children, so the caller
    // decides where the top of the copy stands.
    const Transform& from = source.transform();
    for (int i = 0; i < from.childCount(); ++i) {
        const GameObject& child = from.GetChild(i).gameObject();
        GameObject& mirrored = StageChild(scene, copy, child.name);
        mirrored.transform().SetLocalPosition(child.transform().localPosition());
        mirrored.transform().SetLocalRotation(child.transform().localRotation());
        mirrored.transform().SetLocalScale(child.transform().localScale());
        // The child is copied first and judged afterwards, since a renderer may sit several levels
        // down. An empty pivot above a drawn mesh is kept, as its offset places that mesh, while a
        // branch with no renderer is removed. The loop counts the source's children, so destroying
        // a copy does not shift the index.
        if (CopyLook(scene, child, mirrored)) drawn = true;
        else scene.Destroy(mirrored);
    }
    return drawn;
}

// One car on its turning stand; the model carries its store data and paints.
GameObject& DisplayCar(Scene& scene, GameObject& row, const GameObject& carTemplate, int index,
                       const std::shared_ptr<Mesh>& standMesh, const std::shared_ptr<Material>& standLook) {
    GameObject& stand = StageChild(scene, row, "Stand" + std::to_string(index));
    // Car 0 stands at x = 0, car 1 at 9, car 2 at 18. Moving the row to minus that value brings
    // the car to the middle, which is what the drag limits in BuildStage rely on.
    stand.transform().SetLocalPosition({static_cast<float>(StoreAssembly::Spacing * index), 0, 0});
    stand.AddComponent<MeshRenderer>(standMesh, standLook);
    auto& turn = stand.AddComponent<TweenRotation>();
    // From 150 to 510 degrees is exactly one full turn, so the loop restarts without a visible
    // jump. At 16 seconds a turn the stand moves 22.5 degrees a second.
    turn.from = {0, 150, 0};
    turn.to = {0, 510, 0};
    turn.duration = 16.0f;
    turn.style = TweenStyle::Loop;

    // The model is a child of the stand, so the slow turn of the stand and the purchase spin on
    // the model add up instead of both writing to one rotation.
    GameObject& model = StageChild(scene, stand, carTemplate.name);
    model.transform().SetLocalPosition({0, 0.1f, 0});
    CopyLook(scene, carTemplate, model);
    if (const auto* src = carTemplate.GetComponent<CarInfo>()) {
        auto& info = model.AddComponent<CarInfo>();
        info.carName = src->carName;
        info.hp = src->hp;
        info.hitRate = src->hitRate;
        info.stunt = src->stunt;
        info.money = src->money;
    }
    if (const auto* src = carTemplate.GetComponent<CarChangeColor>()) {
        auto& paint = model.AddComponent<CarChangeColor>();
        paint.carColorInfos = src->carColorInfos;
    }
    // The spin a purchase plays.
    auto& spin = model.AddComponent<TweenRotation>();
    // Two whole turns, so the model ends facing the way it began. The tween is left disabled
    // below, or it would play without a purchase.
    spin.from = {0, 0, 0};
    spin.to = {0, 720, 0};
    spin.duration = 1.2f;
    spin.method = TweenMethod::EaseOut;
    spin.SetEnabled(false);
    return model;
}

// The car files' own names and trait texts, for the languages the game has. The files
// were read whole when their templates were built, so a read here cannot fail differently.
void AddCarTexts(const std::vector<GameObject*>& templates) {
    const std::string dir = VehicleAssembly::DefaultAssetsRoot() + "/cars/";
    std::vector<std::pair<std::string, std::string>> en, zh;
    for (const GameObject* t : templates) {
        // The template's object name doubles as its file name, so renaming a template object
        // breaks this lookup.
        const CarModel model = CarReader::Read(dir + t->name + ".json");
        // Runs once per language and appends to that language's list; a car file without texts for
        // a language adds nothing to it.
        for (auto [code, out] : {std::pair{"en", &en}, std::pair{"zh", &zh}})
            if (auto texts = model.texts.find(code); texts != model.texts.end())
                out->insert(out->end(), texts->second.begin(), texts->second.end());
    }
    Localization::AddTexts(Localization::kEnglish, en);
    Localization::AddTexts(Localization::kChinese, zh);
}

void BuildStage(Scene& scene, GameObject& stage, LDrag& drag, const std::vector<GameObject*>& templates,
                std::vector<Ref<CarInfo>>& infos) {
    stage.transform().SetPosition(kStagePosition);
    OnStage(stage);
    GameObject& floor = StageChild(scene, stage, "Floor");
    floor.transform().SetLocalPosition({0, -0.05f, 20});
    floor.AddComponent<MeshRenderer>(Mesh::Plane(400, 200), Material::Lit({0.32f, 0.34f, 0.38f, 1}));

    GameObject& lens = StageChild(scene, stage, "StoreCamera");
    // With the camera 12 back and tilted down 11 degrees, the line of sight drops about 2.3 on its
    // way to the row (12 * tan 11°), so it meets the cars roughly 1.1 above the stage origin.
    lens.transform().SetLocalPosition({0, 3.4f, -12.0f});
    lens.transform().SetLocalEulerAngles({11.0f, 0, 0});
    auto& camera = lens.AddComponent<Camera>();
    camera.orthographic = false;
    // This angle and the camera's distance of 12 are repeated in Build's dragUnitsPerUiUnit: 2 *
    // 12 * tan(20°) / 720, about 0.012. Change them together, or the row will no longer keep pace
    // with the finger.
    camera.fieldOfView = 40.0f;
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 300.0f;
    camera.depth = 5.0f;  // over the island's camera, under the UI
    camera.backgroundColor = {0.16f, 0.18f, 0.23f, 1};
    camera.cullingMask = 1u << StoreAssembly::StageLayer;

    GameObject& row = StageChild(scene, stage, "Row");
    drag.movementTarget = &row;
    drag.dragDirection = DragDirection::Horizontal;
    drag.dragEffect = DragEffect::InertiaAndSpringAndCenter;
    drag.separationDistance = StoreAssembly::Spacing;
    const int count = static_cast<int>(templates.size());
    drag.indexMin = 0;
    // With 5 cars the last index is 4 and the row may slide from -36 to 0. With no cars the clamp
    // gives index 0, so both limits are zero and the row has nowhere to go.
    drag.indexMax = std::max(count - 1, 0);
    drag.min = -static_cast<float>(StoreAssembly::Spacing * drag.indexMax);
    drag.max = 0.0f;
    // One mesh and one material serve all the stands.
    const auto standMesh = Mesh::Cylinder(3.4f, 0.2f, 40);
    const auto standLook = Material::Lit({0.55f, 0.57f, 0.6f, 1});
    // Adds one entry per template in template order, so a position in `infos` is also the stand's
    // index and the drag's index.
    for (int i = 0; i < count; ++i)
        infos.emplace_back(
            DisplayCar(scene, row, *templates[static_cast<std::size_t>(i)], i, standMesh, standLook)
                .GetComponent<CarInfo>());
}

// The heart rows: one to five icons, then the count as text with one icon.
void BuildHearts(Scene& scene, GameObject& parent, CarsStoreMenu& store) {
    constexpr float kStep = 40.0f;
    for (int n = 1; n <= 5; ++n) {
        GameObject& rowObj = Child(scene, parent, "Hearts" + std::to_string(n), false);
        for (int i = 0; i < n; ++i) {
            GameObject& heart = Child(scene, rowObj, "Heart" + std::to_string(i));
            // Centres the row on its parent: three hearts sit at -40, 0 and 40, two at -20 and 20.
            Place(heart, {(static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * kStep, 0});
            MakeSprite(heart, "Heart", {36, 36});
        }
        // The order matters: entry n - 1 holds the row with n hearts, and the count row added
        // after the loop is entry 5. All of them start hidden.
        store.hps.emplace_back(&rowObj);
    }
    GameObject& many = Child(scene, parent, "HeartsCount", false);
    GameObject& heart = Child(scene, many, "Heart");
    Place(heart, {-34, 0});
    MakeSprite(heart, "Heart", {36, 36});
    store.hp_UILabel = &MakeLabel(scene, many, "Count", {"", "x 0", 32, kWhite}, {22, 0});
    store.hps.emplace_back(&many);
}

void Pops(GameObject& obj) {
    auto& scale = obj.AddComponent<TweenScale>();
    scale.from = {1.35f, 1.35f, 1};
    scale.to = {1, 1, 1};
    scale.duration = 0.3f;
    scale.method = TweenMethod::EaseOut;
}

}  // namespace

CarsStoreMenu& StoreAssembly::Build(Scene& scene, GameObject& ui, GameManager& manager, GameMainMenu& mainMenu,
                                    const std::vector<GameObject*>& storeTemplates, PlayerCreater* playerCreater) {
    AddCarTexts(storeTemplates);
    GameObject& obj = Child(scene, ui, "CarsStoreMenu", false);
    auto& store = obj.AddComponent<CarsStoreMenu>();
    store.gameManager = &manager;
    store.uiRoot = ui.GetComponent<UIRoot>();
    // One UI unit of drag moves the row as far as the stage moves under the finger.
    store.dragUnitsPerUiUnit = 2.0f * 12.0f * std::tan(20.0f * 3.14159265f / 180.0f) / 720.0f;

    // The stage turns on and off with the store screen.
    GameObject& stage = scene.CreateObject("StoreStage");
    // The drag sits on the stage, but what it moves is the "Row" child, so the floor and the
    // camera stay still while the cars slide.
    auto& drag = stage.AddComponent<LDrag>();
    store.lDrag = &drag;
    BuildStage(scene, stage, drag, storeTemplates, store.carInfos);
    // Hidden only once it is complete. The stage is not a child of the store screen, so hiding the
    // screen does not hide it, and the store needs its own pointer to switch it.
    stage.SetActive(false);
    store.stage = &stage;

    GameObject& coins = Anchored(scene, obj, "Coins", UIAnchor::Side::TopLeft, {130, -50});
    CoinIcon(scene, coins);
    // Moves the icon from CoinIcon's default of -70 to -30. At 48 wide it then covers -54 to -6,
    // just left of the number, which starts at 0 and grows to the right.
    Place(coins.transform().Find("CoinIcon")->gameObject(), {-30, 0});
    store.playerMoney_UILabel = &AddLabel(coins, {"", "0", 36, kGold});
    store.playerMoney_UILabel->alignment = TextAlign::Left;
    store.playerMoney_UILabel->pivot = Pivot::Left;
    // The number is on the group object and the icon is its child, so both are scaled together.
    Pops(coins);

    GameObject& details = Anchored(scene, obj, "Details", UIAnchor::Side::Top, {0, -60});
    store.carName_UILabel = &MakeLabel(scene, details, "CarName", {"", "", 52, kGold});
    GameObject& stats = Child(scene, details, "Stats");
    Place(stats, {0, -62});
    GameObject& hearts = Child(scene, stats, "Hearts");
    Place(hearts, {-150, 0});
    BuildHearts(scene, hearts, store);
    // The caption ends at 90 and the value starts at 104. Because their pivots face each other,
    // the gap of 14 stays the same however long the translated caption or the number is.
    Label& hitCaption = MakeLabel(scene, stats, "HitRateCaption", {"Hit Rate", "", 28, kWhite}, {90, 0});
    hitCaption.alignment = TextAlign::Right;
    hitCaption.pivot = Pivot::Right;
    store.carHitRate_UILabel = &MakeLabel(scene, stats, "HitRate", {"", "0%", 32, kGold}, {104, 0});
    store.carHitRate_UILabel->alignment = TextAlign::Left;
    store.carHitRate_UILabel->pivot = Pivot::Left;
    store.carStunt_UILabel = &MakeLabel(scene, details, "Stunt", {"", "", 28, kWhite}, {0, -110});

    GameObject& bottom = Anchored(scene, obj, "Bottom", UIAnchor::Side::Bottom, {0, 80});
    GameObject& price = Child(scene, bottom, "Price");
    Place(price, {0, 110});
    GameObject& priceIcon = Child(scene, price, "CoinIcon");
    Place(priceIcon, {-30, 0});
    MakeSprite(priceIcon, "Coin", {44, 44});
    store.carNeedMoney_Money_UILabel = &MakeLabel(scene, price, "Money", {"", "0", 40, kGold});
    store.carNeedMoney_Money_UILabel->alignment = TextAlign::Left;
    store.carNeedMoney_Money_UILabel->pivot = Pivot::Left;

    CarsStoreMenu* s = &store;
    // Buy and Choose have the same place and size and both start hidden; shown together they would
    // cover each other.
    store.buyCarButton = &MakeButton(scene, bottom, "BuyCarButton", "Buy", {}, [s] { s->BuyCarByMoney(); },
                                     {300, 100}, false, "", "Button_Green");
    // Choosing also swaps the car waiting on the birth point, once there is one.
    store.chooseCarButton = &MakeButton(
        scene, bottom, "ChooseCarButton", "Choose", {},
        [s, playerCreater] {
            // The choice is made before the waiting car is swapped. The swap is skipped when there
            // is no player spawner or no car on the birth point, so the store also works without
            // them.
            s->ChooseCar();
            if (playerCreater && playerCreater->nowCar) playerCreater->PlayerCarChange();
        },
        {300, 100}, false);
    store.inUse = &MakeLabel(scene, bottom, "InUse", {"In Use", "", 26, kGold}, {0, 68}, false).gameObject();

    GameObject& tip = MakeLabel(scene, obj, "NotEnoughMoney", {"Not Enough Coins", "", 40, kGold}, {0, -60}, false)
                          .gameObject();
    Pops(tip);
    // The tip stays solid for 1 second, fades for 0.4 and is then switched off, 1.4 seconds in
    // all. The captured pointer is to the tween's own object, so it cannot outlive its target.
    auto& fade = tip.AddComponent<TweenAlpha>();
    fade.from = 1.0f;
    fade.to = 0.0f;
    fade.delay = 1.0f;
    fade.duration = 0.4f;
    GameObject* tipObj = &tip;
    fade.onFinished.push_back([tipObj] { tipObj->SetActive(false); });
    store.notEnoughMoneyTip = &tip;

    MakeButton(scene, Anchored(scene, obj, "BottomLeft", UIAnchor::Side::BottomLeft, {170, 80}), "PaintButton",
               "Paint", {}, [s] { s->ChangeColor(); }, {240, 100}, true, "", "Button_Blue");
    // The offset points inwards from the corner: a button 260 wide centred 170 from the right edge
    // leaves a margin of 40.
    GameObject& video = Anchored(scene, obj, "BottomRight", UIAnchor::Side::BottomRight, {-170, 80});
    store.waterVideo = &MakeButton(scene, video, "WatchVideoButton", "Watch Video", {}, [s] { s->WatchVideo(); },
                                   {260, 100}, false, "", "Button_Green");
    store.watchVideo_UIButtonEffect = &Blink(*store.waterVideo, "Button_Green", "Button_Green_Pressed");
    store.watchVideoMoney_UILabel =
        &MakeLabel(scene, *store.waterVideo, "Amount", {"", "+100", 30, kGold}, {0, 78});

    LDrag* list = &drag;
    // MakeButton adds a caption even when key and text are empty, so the arrow buttons look it up
    // by the name "Caption" and hide it. Renaming that child in UiKit would break this lookup.
    MakeButton(scene, Anchored(scene, obj, "Left", UIAnchor::Side::Left, {80, 0}), "LeftButton", "", {},
               [list] { list->OnClickLeft(); }, {110, 110}, true, "", "Arrow_Left")
        .transform().Find("Caption")->gameObject().SetActive(false);
    MakeButton(scene, Anchored(scene, obj, "Right", UIAnchor::Side::Right, {-80, 0}), "RightButton", "", {},
               [list] { list->OnClickRight(); }, {110, 110}, true, "", "Arrow_Right")
        .transform().Find("Caption")->gameObject().SetActive(false);
    GameMainMenu* main = &mainMenu;
    MakeButton(scene, Anchored(scene, obj, "TopRight", UIAnchor::Side::TopRight, {-120, -60}), "BackButton", "Back",
               {}, [main] { main->BackToMenu(); }, {200, 96});

    const std::string sounds = VehicleAssembly::DefaultAssetsRoot() + "/sounds/";
    store.gotNewCarSound = AudioClip::Load(sounds + "NewBest.wav");
    store.notEnoughMoneySound = AudioClip::Load(sounds + "DryFire.wav");
    return store;
}

}  // namespace brim
