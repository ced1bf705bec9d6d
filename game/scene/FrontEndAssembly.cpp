/*
 * Builds the screens and services used between matches and wires their controls to menu and
 * manager methods. BuildMainMenu comes first, and its menu has to be in manager.gameMainMenu
 * before Build runs, because Build and BindKeys read it from there. Build then adds the settings
 * object, the music, the key table, the options screen and, when there are car templates, the
 * store. Button and key callbacks hold plain pointers to these components, so the components must
 * live as long as the controls that call them.
 */
#include "game/scene/FrontEndAssembly.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "game/audio/GameBGM.h"
#include "game/match/GameInitialize.h"
#include "game/match/GameManager.h"
#include "game/menus/CarsStoreMenu.h"
#include "game/menus/ChooseSystemLanguage.h"
#include "game/menus/GameMainMenu.h"
#include "game/menus/GameOverMenu.h"
#include "game/menus/GameOptions.h"
#include "game/menus/GameOptionsMenu.h"
#include "game/menus/GamePlayingMenu.h"
#include "game/menus/GameResolutionSetting.h"
#include "game/menus/GameWinMenu.h"
#include "game/menus/LDrag.h"
#include "game/menus/MenuKeys.h"
#include "game/scene/StoreAssembly.h"
#include "game/scene/UiKit.h"
#include "game/scene/VehicleAssembly.h"

namespace brim {

namespace {

using namespace uikit;

// Narrower than this the whole UI shrinks to fit (portrait windows).
constexpr int kMinimumUiWidth = 1000;

// A screen over the main menu: a dark sheet, a panel and its title.
GameObject& Overlay(Scene& scene, GameObject& ui, const char* name, const char* titleKey, Vector2 panel) {
    // The returned object is the whole screen, so a menu component added to it shares its game
    // object with the sheet, the panel and the title.
    GameObject& obj = Child(scene, ui, name, false);
    Dim(scene, obj, 0.6f);
    GameObject& back = Child(scene, obj, "Panel");
    MakeSprite(back, "Panel_Background", panel, {0.1f, 0.12f, 0.16f, 0.92f}).depth = -1;
    // The title sits 56 units below the panel's top edge. For the 620-unit options panel that is
    // 310 - 56 = 254 above the centre.
    MakeLabel(scene, obj, "Title", {titleKey, "", 52, kGold}, {0, panel.y * 0.5f - 56});
    return obj;
}

// A toggle row: the caption on the left, the switch picture on the right.
Sprite& ToggleRow(Scene& scene, GameObject& parent, const char* name, const char* key, Vector2 at,
                  std::function<void()> pressed) {
    // The whole row is the button, and the switch is only a picture on it. The returned sprite
    // lets the menu keep hold of that picture. With the row 440 wide, the switch centred at 140
    // and 112 wide spans 84 to 196, inside the right edge at 220. The caption is looked up by
    // name, so "Caption" must match the child that MakeButton creates.
    GameObject& row = MakeButton(scene, parent, name, key, at, std::move(pressed), {440, 96}, true, "", "Button_Blue");
    Place(row.transform().Find("Caption")->gameObject(), {-70, 0});
    GameObject& knob = Child(scene, row, "Switch");
    Place(knob, {140, 0});
    Sprite& look = MakeSprite(knob, "Toggle_On", {112, 56});
    look.depth = 1;
    return look;
}

// Fills the options overlay and stores in the menu the controls it has to change later. The three
// rows lie 110 units apart and are 96 high, which leaves a gap of 14 between them. Going back runs
// through the main menu's BackToMenu, not through this menu.
GameOptionsMenu& BuildOptions(Scene& scene, GameObject& ui, GameMainMenu& mainMenu, GameBGM& bgm,
                              GameOptions& options) {
    GameObject& obj = Overlay(scene, ui, "GameOptionsMenu", "Options", {600, 620});
    auto& menu = obj.AddComponent<GameOptionsMenu>();
    menu.gameBGM = &bgm;
    menu.gameOptions = &options;
    // Callbacks capture this pointer by value, so they stay valid after the function returns for
    // as long as the component exists.
    GameOptionsMenu* m = &menu;
    menu.bgm_UIButtonEffect = &ToggleRow(scene, obj, "BGMButton", "Music", {0, 150}, [m] { m->BGMButton(); });
    menu.shadow_UIButtonEffect =
        &ToggleRow(scene, obj, "ShadowButton", "Shadows", {0, 40}, [m] { m->ShadowButton(); });
    GameObject& language =
        MakeButton(scene, obj, "LanguageButton", "Language", {0, -70}, [m] { m->SwitchLanguage(); }, {440, 96}, true,
                   "", "Button_Blue");
    // The caption moves left to make room for the language name, which shares the button at x =
    // 100.
    Place(language.transform().Find("Caption")->gameObject(), {-110, 0});
    MakeLabel(scene, language, "Current", {"LanguageName", "", 32, kWhite}, {100, 0}).depth = 1;
    menu.ratingButton = &MakeButton(scene, obj, "RatingButton", "Rate", {-120, -190}, [m] { m->GameRating(); },
                                    {220, 96}, false, "", "Button_Green");
    GameMainMenu* main = &mainMenu;
    MakeButton(scene, obj, "BackButton", "Back", {0, -190}, [main] { main->BackToMenu(); }, {220, 96});
    return menu;
}

// Puts the audio source and its controller on one object. The source is not spatial, so the music
// does not depend on where the listener stands.
GameBGM& BuildMusic(Scene& scene) {
    GameObject& obj = scene.CreateObject("GameBGM");
    auto& source = obj.AddComponent<AudioSource>();
    source.spatial = false;
    source.loop = true;
    // Silent until the first fade-in, so the start-up Play() fades the menu piece in.
    source.volume = 0.0f;
    auto& bgm = obj.AddComponent<GameBGM>();
    bgm.myAudioSource = &source;
    const std::string sounds = VehicleAssembly::DefaultAssetsRoot() + "/sounds/";
    bgm.menuBGM = AudioClip::Load(sounds + "MenuBGM.ogg");
    bgm.gameBGM = AudioClip::Load(sounds + "GameBGM.ogg");
    // Start-up plays the menu piece.
    source.clip = bgm.menuBGM;
    bgm.maxVolume = 0.5f;
    // Reads the static option on each call, so a change made in the options menu is seen without
    // wiring the music again.
    bgm.musicOption = [] { return GameOptions::_bgm; };
    return bgm;
}

// Lowest screen first: a key goes to the topmost one shown.
void BindKeys(MenuKeys& keys, GameManager& manager) {
    // The actions in an entry are told apart by position: the first does what the screen is there
    // for, the second leaves it, the third pauses or resumes, and the last two step left and
    // right.
    GameManager* gm = &manager;
    GameMainMenu* main = manager.gameMainMenu.get();
    // The start button is hidden until the first map is ready, so this check keeps the key from
    // starting a match before the button could.
    keys.Add({&main->gameObject(), [main, gm] {
                  if (main->StartGameButtonShown()) gm->GameStart();
              }});
    // The screens from here on are optional. An entry needs the screen's object, so an absent
    // screen gets none.
    if (manager.gamePlayingMenu) {
        auto pause = [gm] { gm->GamePause(); };
        keys.Add({&manager.gamePlayingMenu->gameObject(), nullptr, pause, pause});
    }
    if (manager.gameResumeMenu) {
        auto resume = [gm] { gm->GameResume(); };
        keys.Add({manager.gameResumeMenu, resume, resume, resume});
    }
    // Tied to the win menu's buttons and not to the menu itself, so the key applies while those
    // buttons are shown.
    if (manager.gameWinMenu && manager.gameWinMenu->buttons)
        keys.Add({manager.gameWinMenu->buttons, [gm] { gm->Win2(); }});
    if (manager.gameOverMenu) keys.Add({&manager.gameOverMenu->gameObject(), [gm] { gm->ResetGame(); }});
}

}  // namespace

// Hangs each group of controls on its own screen edge or corner and stores the controls in the
// menu's fields. The manager is used only for the start callback; putting the returned menu into
// manager.gameMainMenu is left to the caller.
GameMainMenu& FrontEndAssembly::BuildMainMenu(Scene& scene, GameObject& ui, GameManager& manager) {
    // The menu's columns need more than the HUD's 720 units side by side.
    if (auto* root = ui.GetComponent<UIRoot>(); root && root->minWidth < kMinimumUiWidth) root->minWidth = kMinimumUiWidth;
    GameObject& obj = Child(scene, ui, "GameMainMenu");
    auto& menu = obj.AddComponent<GameMainMenu>();
    GameObject& title = Anchored(scene, obj, "Title", UIAnchor::Side::Top, {0, -150});
    menu.Text_Name = &AddLabel(title, {"", "Brimhaul", 96, kGold});
    menu.gameName_cn = &MakeLabel(scene, title, "GameName_cn", {"", "布林豪", 96, kGold}, {}, false).gameObject();
    menu.gameName_en = &MakeLabel(scene, title, "GameName_en", {"", "Brimhaul", 96, kGold}, {}, false).gameObject();
    MakeLabel(scene, title, "Subtitle", {"Tagline", "", 30}, {0, -80});

    GameObject& coins = Anchored(scene, obj, "Coins", UIAnchor::Side::TopLeft, {130, -50});
    CoinIcon(scene, coins);
    menu.playerMoney_UILabel = &AddLabel(coins, {"", "0", 36, kGold});
    // Left alignment and a left pivot make the amount grow to the right, away from the coin icon
    // at -30.
    menu.playerMoney_UILabel->alignment = TextAlign::Left;
    menu.playerMoney_UILabel->pivot = Pivot::Left;
    Place(coins.transform().Find("CoinIcon")->gameObject(), {-30, 0});

    GameMainMenu* m = &menu;
    menu.optionsButton = &MakeButton(scene, Anchored(scene, obj, "TopRight", UIAnchor::Side::TopRight, {-140, -70}),
                                     "OptionsButton", "Options", {}, [m] { m->OpenOptions(); }, {220, 96});
    // The screens between matches on the left, the extras on the right; each shows once
    // its screen is wired.
    GameObject& left = Anchored(scene, obj, "Left", UIAnchor::Side::Left, {190, -20});
    // Buttons in both columns are 100 high and 120 apart, leaving gaps of 20. The left column's
    // 300-unit width around x = 190 runs from 40 to 340 units off the edge, and the right column
    // mirrors it.
    menu.storeButton = &MakeButton(scene, left, "StoreButton", "Store", {0, 60}, [m] { m->OpenStore(); }, {300, 100},
                                   false, "", "Button_Green");
    menu.leaderboardButton = &MakeButton(scene, left, "LeaderboardButton", "Leaderboard", {0, -60},
                                         [m] { m->OpenLeaderboard(); }, {300, 100}, false, "", "Button_Blue");
    GameObject& right = Anchored(scene, obj, "Right", UIAnchor::Side::Right, {-190, -20});
    menu.giftButton = &MakeButton(scene, right, "GiftButton", "Free Gift", {0, 120}, [m] { m->OpenGift(); },
                                  {300, 100}, false, "", "Button_Green");
    menu.tutorialButton = &MakeButton(scene, right, "TutorialButton", "How To Play", {0, 0},
                                      [m] { m->OpenTutorial(); }, {300, 100}, false, "", "Button_Blue");
    menu.rateButton = &MakeButton(scene, right, "RateButton", "Rate", {0, -120}, [m] { m->OpenRate(); }, {300, 100},
                                  false, "", "Button_Blue");

    // Hidden until the first map is ready.
    GameManager* gm = &manager;
    menu.startGameButton = &MakeButton(
        scene, Anchored(scene, obj, "Bottom", UIAnchor::Side::Bottom, {0, 215}), "StartGameButton", "Start", {},
        [gm] { gm->GameStart(); }, {360, 110}, false);
    return menu;
}

// Wires the front end into a scene whose main menu already exists, and returns the parts that
// later assemblies extend.
FrontEndAssembly::FrontEnd FrontEndAssembly::Build(Scene& scene, GameManager& manager, GameObject& ui,
                                                   const std::vector<GameObject*>& storeCars,
                                                   PlayerCreater* playerCreater) {
    FrontEnd out;
    out.mainMenu = manager.gameMainMenu.get();
    GameObject& settings = scene.CreateObject("GameSettings");
    settings.AddComponent<ChooseSystemLanguage>();
    settings.AddComponent<GameResolutionSetting>();
    auto& options = settings.AddComponent<GameOptions>();
    // A scene given its own options (tests) keeps them.
    if (!scene.Get<GameOptionsApi>()) scene.Provide<GameOptionsApi>(&options);

    GameBGM& bgm = BuildMusic(scene);
    manager.gameBGM = &bgm;

    out.keys = &scene.CreateObject("MenuKeys").AddComponent<MenuKeys>();
    // Runs before the options and store entries are added, so those screens come later in the
    // table and take the keys while they lie over the main menu.
    BindKeys(*out.keys, manager);
    if (!out.mainMenu) return out;
    GameMainMenu* main = out.mainMenu;
    auto back = [main] { main->BackToMenu(); };

    out.options = &BuildOptions(scene, ui, *main, bgm, options);
    main->gameOptionsMenu = out.options;
    if (auto* init = manager.gameObject().GetComponent<GameInitialize>()) init->gameOptionsMenu = out.options;
    out.keys->Add({&out.options->gameObject(), nullptr, back});

    // Without car templates no store is made and out.store stays null, so callers have to check
    // it.
    if (!storeCars.empty()) {
        out.store = &StoreAssembly::Build(scene, ui, manager, *main, storeCars, playerCreater);
        main->carsStoreMenu = out.store;
        CarsStoreMenu* store = out.store;
        // Read once here, so the store's list must be set by now; replacing it later would not
        // reach the key callbacks.
        LDrag* list = store->lDrag.get();
        out.keys->Add({&store->gameObject(),
                       [store] {
                           // Buys only while the buy button is really on screen, so the key can do
                           // no more than the button.
                           if (store->buyCarButton && store->buyCarButton->activeInHierarchy()) store->BuyCarByMoney();
                       },
                       back, nullptr, [list] { list->OnClickLeft(); }, [list] { list->OnClickRight(); }});
    }
    return out;
}

}  // namespace brim
