/*
 * Creates the game scene's UI root and fills it with the main menu, the in-match panel and the
 * pause, win and result screens. Each builder makes a screen, stores pointers to its widgets in
 * the menu component, the match manager or the HUD layout, and binds the buttons to manager calls
 * through captured raw pointers, so the manager must outlive the UI. Build runs the builders in a
 * fixed order: the HUD layer comes first, because the playing menu writes into its layout, and the
 * sounds come last, because some are set through menu pointers the builders return. The pause,
 * win, result and playing screens start hidden.
 */
#include "game/scene/MenuAssembly.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIRoot.h"
#include "game/hud/HudLayout.h"
#include "game/hud/UIButtonEffect.h"
#include "game/hud/UILabelOutLineColor.h"
#include "game/match/GameManager.h"
#include "game/menus/GameMainMenu.h"
#include "game/menus/GameOverMenu.h"
#include "game/menus/GamePlayingMenu.h"
#include "game/menus/GameWinMenu.h"
#include "game/scene/FrontEndAssembly.h"
#include "game/scene/UiKit.h"
#include "game/scene/VehicleAssembly.h"
#include "game/vehicles/TurboButton.h"

namespace brim {

namespace {

using namespace uikit;

// A tip that pops, stays a moment, fades out and then calls `hide`.
void PopAndFade(GameObject& obj, std::function<void()> hide) {
    // The fade waits 1.5 s and lasts 0.5 s, so `hide` runs about 2 s after the tween starts. Until
    // then the tip stays at full alpha while the pop plays.
    Pop(obj);
    auto& fade = obj.AddComponent<TweenAlpha>();
    fade.from = 1.0f;
    fade.to = 0.0f;
    fade.delay = 1.5f;
    fade.duration = 0.5f;
    fade.method = TweenMethod::EaseIn;
    fade.onFinished.push_back(std::move(hide));
}

// A notice that breathes while it is shown.
void Pulse(GameObject& obj) {
    // Ping-pong has no end, so there is no onFinished here: 0.6 s down to 0.35 and 0.6 s back make
    // a 1.2 s cycle that goes on while the object is active. Whoever shows the notice has to hide
    // it.
    auto& fade = obj.AddComponent<TweenAlpha>();
    fade.from = 1.0f;
    fade.to = 0.35f;
    fade.duration = 0.6f;
    fade.style = TweenStyle::PingPong;
}

// Returns the menu, hands the turbo control back through `turbo`, and fills `layout` with the
// groups it arranges. The positions given here are therefore starting places that the layout can
// change.
GamePlayingMenu& BuildPlayingMenu(Scene& scene, GameObject& ui, GameManager& manager, TurboButton*& turbo,
                                  HudLayout& layout) {
    GameObject& obj = Child(scene, ui, "GamePlayingMenu", false);
    auto& menu = obj.AddComponent<GamePlayingMenu>();
    GameManager* gm = &manager;

    // The counter belongs to the manager, not to this menu: the manager gets the label directly,
    // and "100" is only the text shown until it is first updated.
    GameObject& counter = Anchored(scene, obj, "SurvivorCounter", UIAnchor::Side::Top, {0, -48});
    Backing(scene, counter, {240, 80});
    MakeLabel(scene, counter, "Caption", {"Survivors Left", "", 22}, {0, 18});
    Label& count = MakeLabel(scene, counter, "NowSurvivorCount", {"", "100", 36, kGold}, {0, -12});
    manager.nowSurvivorCount_UIlabel = &count;
    layout.survivors = &counter;

    // The button sits on its own top-right anchor, while the layout keeps the button and not the
    // anchor. Its side comes from HudLayout::PauseSide, so both agree on the size.
    layout.pause = &MakeButton(scene, Anchored(scene, obj, "TopRight", UIAnchor::Side::TopRight, {-70, -60}),
                               "PauseButton", "", {}, [gm] { gm->GamePause(); },
                               {HudLayout::PauseSide, HudLayout::PauseSide}, true, "II");

    // Parent of the reloading, pick-up, poison gas and target notices, so moving this one object
    // moves all four.
    GameObject& tips = Anchored(scene, obj, "Tips", UIAnchor::Side::Center, {0, 140});
    layout.tips = &tips;
    GameObject& reloading = Child(scene, tips, "Tips_Reloading", false);
    AddLabel(reloading, {"Reloading", "", 28, kWhite});
    layout.reloading = &reloading;
    Pulse(reloading);
    // The menu field holds the notice object itself, not its tween; the same goes for the other
    // *_TweenAlpha fields set below.
    menu.tips_Reloading_TweenAlpha = &reloading;

    GameObject& getItem = Child(scene, tips, "Tips_GetItem", false);
    GamePlayingMenu* panel = &menu;
    // When the fade ends the panel's own hide method runs, so hiding goes through the menu instead
    // of switching the object off behind its back. The money tip below works the same way.
    PopAndFade(getItem, [panel] { panel->HideGetItemUI(); });
    menu.tips_GetItem_TweenAlpha = &getItem;
    // The label on the tip itself, so the tip's fade reaches it.
    menu.tips_GetItem_UILabel = &AddLabel(getItem, {"Got Medicine", "", 36, kGold});
    layout.getItem = &getItem;

    GameObject& money = Anchored(scene, obj, "Money", UIAnchor::Side::TopLeft, {130, -50}, false);
    CoinIcon(scene, money);
    PopAndFade(money, [panel] { panel->HideMoneyUI(); });
    menu.money_TweenAlpha = &money;
    menu.money_UILabel = &AddLabel(money, {"", "0", 36, kGold});
    layout.coins = &money;

    // Two effects share this object: the outline colour runs between kInk and yellow in 0.5 s, and
    // Pulse fades the whole notice in 0.6 s, so they drift against each other. The outline is
    // widened to 2.5 to make its colour change visible.
    GameObject& warning = Child(scene, tips, "Warning_LeaveThePoisonGas", false);
    Label& warningLabel = AddLabel(warning, {"Leave The Poison Gas", "", 36, kWarning});
    warningLabel.outlineWidth = 2.5f;
    auto& outline = warning.AddComponent<UILabelOutLineColor>();
    outline.uiLabel = &warningLabel;
    outline.from = kInk;
    outline.to = {1.0f, 0.95f, 0.3f, 1};
    outline.duration = 0.5f;
    menu.warning_LeaveThePoisonGas_UILabelOutLineColor = &outline;
    layout.warning = &warning;
    Pulse(warning);
    menu.warning_LeaveThePoisonGas_TweenAlpha = &warning;

    GameObject& target = Child(scene, tips, "GameTarget", false);
    Backing(scene, target, {680, 52});
    MakeLabel(scene, target, "Label", {"Game Target", "", 26, kWhite});
    menu.gameTarget = &target;
    layout.banner = &target;

    // `turbo` is a reference to the caller's pointer and has to be set here before the layout and
    // the blink effect below use it.
    turbo = &MenuAssembly::BuildTurboButton(scene, obj);
    layout.turbo = &turbo->gameObject();
    // The turbo control blinks while it is offered and sinks in while pressed.
    auto& blink = turbo->gameObject().AddComponent<UIButtonEffect>();
    blink.buttonEffect = ButtonEffect::Alternates;
    blink.playAtStart = true;
    blink.duration = 0.5f;
    blink.spriteName_normal = "Button_Yellow";
    blink.spriteName_highlight = "Button_Green";
    blink.spriteName_press = "Button_Yellow_Pressed";
    // BindTo needs the Button that BuildTurboButton adds, so the effect is attached after that
    // call.
    if (auto* button = turbo->gameObject().GetComponent<Button>()) blink.BindTo(*button);
    return menu;
}

// Has no menu component of its own; the manager gets the plain object and its one button calls
// GameResume.
GameObject& BuildResumeMenu(Scene& scene, GameObject& ui, GameManager& manager) {
    GameObject& obj = Child(scene, ui, "GameResumeMenu", false);
    Dim(scene, obj, 0.55f);
    MakeLabel(scene, obj, "Title", {"Pause", "", 64, kGold}, {0, 90});
    GameManager* gm = &manager;
    MakeButton(scene, obj, "ResumeButton", "Resume", {0, -60}, [gm] { gm->GameResume(); });
    return obj;
}

GameWinMenu& BuildWinMenu(Scene& scene, GameObject& ui, GameManager& manager) {
    GameObject& obj = Child(scene, ui, "GameWinMenu", false);
    auto& menu = obj.AddComponent<GameWinMenu>();
    menu.gameManager = &manager;
    GameManager* gm = &manager;
    // The buttons, the particle camera and the "Win" group start hidden within the screen, so
    // showing the screen alone does not reveal them. GameWinMenu holds a pointer to each.
    GameObject& buttons = Anchored(scene, obj, "Buttons", UIAnchor::Side::Bottom, {0, 150}, false);
    MakeButton(scene, buttons, "WinContinueButton", "Continue", {}, [gm] { gm->Win2(); });
    menu.buttons = &buttons;
    menu.particleCamera = &Child(scene, obj, "ParticleCamera", false);
    GameObject& win = Child(scene, obj, "Win", false);
    Place(win, {0, 120});
    Pop(win);
    menu.win = &win;
    // Both captions sit at the same place and are kept as objects rather than labels, so one can
    // be shown and the other hidden. Their wording is literal text with an empty key.
    menu.win_cn_UILabel = &MakeLabel(scene, win, "Win_cn", {"", "幸存成功", 110, kGold}, {}, false).gameObject();
    menu.win_en_UILabel = &MakeLabel(scene, win, "Win_en", {"", "W I N", 110, kGold}, {}, false).gameObject();
    GameObject& coins = Anchored(scene, obj, "Coins", UIAnchor::Side::TopLeft, {130, -50});
    CoinIcon(scene, coins);
    menu.playerMoney_UILabel = &MakeLabel(scene, coins, "PlayerMoney", {"", "0", 36, kGold}, {}, false);
    // The figure is built from GameManager::WinBonus, so changing the constant changes this text
    // too.
    menu.add_playerMoney_UILabel =
        &MakeLabel(scene, obj, "AddPlayerMoney", {"", "+" + std::to_string(GameManager::WinBonus), 56, kGold},
                   {0, -20}, false);
    return menu;
}

GameOverMenu& BuildOverMenu(Scene& scene, GameObject& ui, GameManager& manager) {
    GameObject& obj = Child(scene, ui, "GameOverMenu", false);
    auto& menu = obj.AddComponent<GameOverMenu>();
    Dim(scene, obj, 0.45f);
    MakeLabel(scene, obj, "Title", {"Game Over", "", 56, kGold}, {0, 250});
    // CountRows writes each value label into the menu field whose address is in its row, so the
    // menu component has to exist before this call.
    CountRows(scene, obj,
              {{"Rank", "Rank", &menu.survivor_UILabel},
               {"Kills", "Kills", &menu.kill_UILabel},
               {"Coins", "Coins", &menu.getMoney_UILabel},
               {"Time", "Time", &menu.time_UILabel},
               {"Best", "Best", &menu.best_UILabel}},
              {.top = 150, .step = 62, .valueX = 40, .captionSize = 32});
    // The new-best badge beside the rank: it swings in, grows and fades up.
    GameObject& badge = Child(scene, obj, "NewScore", false);
    // The y of 150 equals the rows' `top`, which puts the badge level with the Rank row. Change
    // both together.
    Place(badge, {300, 150});
    MakeSprite(badge, "GoldMedal", {96, 96});
    MakeLabel(scene, badge, "Label", {"New Best", "", 28, kGold}, {0, -70}).depth = 1;
    Pop(badge);
    // Fade and swing both take 0.3 s, so the badge reaches full alpha just as it comes upright
    // from -30 degrees.
    auto& appear = badge.AddComponent<TweenAlpha>();
    appear.from = 0.0f;
    appear.to = 1.0f;
    appear.duration = 0.3f;
    auto& swing = badge.AddComponent<TweenRotation>();
    swing.from = {0, 0, -30};
    swing.to = {0, 0, 0};
    swing.duration = 0.3f;
    swing.method = TweenMethod::EaseOut;
    menu.newScore = &badge;

    GameManager* gm = &manager;
    MakeButton(scene, Anchored(scene, obj, "Bottom", UIAnchor::Side::Bottom, {0, 120}), "ContinueButton",
               "Continue", {}, [gm] { gm->ResetGame(); });
    return menu;
}

}  // namespace

// Adds the TurboButton component before the Button, because the click handler captures a pointer
// to it. The sprite is "Button_Yellow", the same one the playing menu's blink uses as its normal
// state.
TurboButton& MenuAssembly::BuildTurboButton(Scene& scene, GameObject& parent) {
    // Shown while the car is slow enough to use it; key Q presses it too.
    GameObject& obj = Anchored(scene, parent, "TurboButton", UIAnchor::Side::BottomRight, {-110, 110});
    auto& turbo = obj.AddComponent<TurboButton>();
    TurboButton* t = &turbo;
    MakeSprite(obj, "Button_Yellow", {150, 150});
    obj.AddComponent<Button>().onClick.push_back([t] { t->StartTurbo(); });
    MakeLabel(scene, obj, "Caption", {"Turbo", "", 30, kInk}).depth = 1;
    return turbo;
}

// Fills both the returned Screens and the manager's menu pointers. Call it before code that looks
// up the UI root or the "MatchHud" child.
MenuAssembly::Screens MenuAssembly::Build(Scene& scene, GameManager& manager) {
    Screens out;
    GameObject& ui = scene.CreateObject("UI");
    // Made for a 720-unit short side: a portrait phone gets a taller overlay, not a narrower one.
    ui.AddComponent<UIRoot>().minWidth = 720;
    out.uiRoot = &ui;
    // First under the root, so the feed and markers in it lie under every screen's dimming.
    GameObject& hud = Child(scene, ui, "MatchHud");
    out.hudLayer = &hud;
    // Must exist before BuildPlayingMenu, which receives it by reference and stores the counter,
    // buttons and notices in it.
    out.hudLayout = &hud.AddComponent<HudLayout>();
    manager.gameMainMenu = &FrontEndAssembly::BuildMainMenu(scene, ui, manager);
    manager.gamePlayingMenu = &BuildPlayingMenu(scene, ui, manager, out.turboButton, *out.hudLayout);
    manager.gameResumeMenu = &BuildResumeMenu(scene, ui, manager);
    manager.gameWinMenu = &BuildWinMenu(scene, ui, manager);
    manager.gameOverMenu = &BuildOverMenu(scene, ui, manager);

    // Comes after the builders: the result and win screens' clips are set through gameOverMenu and
    // gameWinMenu, which are assigned just above.
    const std::string sounds = VehicleAssembly::DefaultAssetsRoot() + "/sounds/";
    manager.getMoneySound = AudioClip::Load(sounds + "Coin.wav");
    manager.gameOverSound = AudioClip::Load(sounds + "GameOver.wav");
    manager.gameOverMenu->di_AudioClip = AudioClip::Load(sounds + "Tick.wav");
    manager.gameOverMenu->newBest_AudioClip = AudioClip::Load(sounds + "NewBest.wav");
    manager.gameWinMenu->audioClip = AudioClip::Load(sounds + "Fanfare.wav");
    return out;
}

}  // namespace brim
