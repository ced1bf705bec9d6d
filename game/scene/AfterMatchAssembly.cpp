/*
 * Builds the windows that follow a match and wires them to the manager and the menus that open
 * them. Build makes the shared parts first, the AD object and the one FreeGiftTimer, then the gift
 * panel, gift window, result-screen extras, rating window and tutorial pages, handing each the
 * pointers it needs. The main menu reaches the rating window and the tutorial through
 * MenuScreenLink adapters. Key bindings come near the end, in an order that decides which window
 * answers when several are up.
 */
#include "game/scene/AfterMatchAssembly.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIAnchor.h"
#include "game/ads/AD.h"
#include "game/ads/PublisherServices.h"
#include "game/hud/UIButtonEffect.h"
#include "game/match/GameInitialize.h"
#include "game/match/GameManager.h"
#include "game/menus/FreeGiftPanel.h"
#include "game/menus/FreeGiftTimer.h"
#include "game/menus/GameGiftMenu.h"
#include "game/menus/GameMainMenu.h"
#include "game/menus/GameOptionsMenu.h"
#include "game/menus/GameOverMenu.h"
#include "game/menus/GameTutorial.h"
#include "game/menus/GameWinMenu.h"
#include "game/menus/MenuKeys.h"
#include "game/menus/MenuScreenLink.h"
#include "game/menus/RateWindow.h"
#include "game/menus/Tutorial.h"
#include "game/menus/WinLabel.h"
#include "game/scene/UiKit.h"
#include "game/scene/VehicleAssembly.h"

namespace brim {

namespace {

using namespace uikit;

// A window over everything: a dark sheet that also takes every touch, so nothing under it
// (the pause control, the result screen's buttons) can be pressed while it is up.
GameObject& Modal(Scene& scene, GameObject& ui, std::string name, float dim) {
    GameObject& obj = Child(scene, ui, std::move(name), false);
    GameObject& sheet = Child(scene, obj, "Dim");
    // The sheet lies at depth -10 to stay under the window's own content, and its button has no
    // handler, so a touch on it simply stops there.
    MakeSprite(sheet, "White", {4000, 4000}, {0, 0, 0, dim}).depth = -10;
    sheet.AddComponent<Button>();
    return obj;
}

// The result screen's reward video, free-gift area, rating button and balance.
void BuildResultExtras(Scene& scene, GameOverMenu& over, GameGiftMenu& gift, FreeGiftTimer& timer) {
    GameObject& screen = over.gameObject();
    // The handlers below hold plain pointers, so the menu, the gift window and the timer must live
    // as long as these buttons.
    GameOverMenu* menu = &over;

    GameObject& right = Anchored(scene, screen, "Rewards", UIAnchor::Side::Right, {-230, 0});
    GameObject& video = Child(scene, right, "WatchVideo", false);
    // Below the new-best badge beside the rank.
    Place(video, {0, 10});
    GameObject& watch = MakeButton(scene, video, "WatchVideoButton", "Watch Video", {}, [menu] { menu->WatchVideo(); },
                                   {340, 96}, true, "", "Button_Green");
    over.watchVideo_UIButtonEffect = &Blink(watch, "Button_Green", "Button_Green_Pressed");
    Label& reward = MakeLabel(scene, video, "WatchVideoMoney", {"", "+100", 34, kGold}, {20, -80});
    CoinIcon(scene, reward.gameObject());
    over.waterVideo = &video;
    over.watchVideoMoney_UILabel = &reward;

    // The countdown group and the Get Gift button share this spot; the menu is given a reference
    // to each, so it can switch between them.
    GameObject& giftArea = Child(scene, right, "FreeGift");
    Place(giftArea, {0, -165});
    GameObject& waiting = Child(scene, giftArea, "WaitForTime");
    MakeLabel(scene, waiting, "Caption", {"Next Free Gift", "", 28}, {0, 24});
    over.getNextFreeGiftLeftTime_UILabel =
        &MakeLabel(scene, waiting, "LeftTime", {"Connecting", "Connecting", 36, kGold}, {0, -20});
    over.getNextFreeGiftLeftTime_WaitForTime = &waiting;
    GameGiftMenu* window = &gift;
    FreeGiftTimer* clock = &timer;
    over.getNextFreeGiftLeftTime_GetGift = &MakeButton(
        scene, giftArea, "GetGiftButton", "Get Gift", {},
        [menu, window, clock] {
            // A press before a gift is due is turned away here, before the menu or the window is
            // touched.
            if (!clock->canGetGift) return;
            menu->GetFreeGift();
            window->OpenMenu();
        },
        {340, 96}, false);

    MakeButton(scene, Anchored(scene, screen, "RateCorner", UIAnchor::Side::Left, {230, -80}), "GiveMeGradeButton",
               "Rate", {}, [menu] { menu->GiveMeGrade(); }, {300, 96});

    GameObject& balance = Anchored(scene, screen, "Balance", UIAnchor::Side::TopLeft, {130, -50});
    Label& money = MakeLabel(scene, balance, "PlayerMoney", {"", "0", 36, kGold}, {}, false);
    CoinIcon(scene, money.gameObject());
    Pop(money.gameObject());
    over.playerMoney_UILabel = &money;
}

// Builds the gift window and fills the widget fields GameGiftMenu works with. Tapping the big coin
// calls GetGift, and the back button leaves through CloseMenu.
GameGiftMenu& BuildGiftWindow(Scene& scene, GameObject& ui, GameManager& manager) {
    GameObject& obj = Modal(scene, ui, "GameGiftMenu", 0.6f);
    auto& menu = obj.AddComponent<GameGiftMenu>();
    menu.gameManager = &manager;
    GameGiftMenu* m = &menu;
    MakeLabel(scene, obj, "Title", {"Free Gift", "", 56, kGold}, {0, 260});

    // The coins fly out from under the big one.
    for (int i = 0; i < 10; ++i) {
        GameObject& coin = Child(scene, obj, "SmallMoney" + std::to_string(i), false);
        MakeSprite(coin, "Coin", {56, 56});
        auto& fly = coin.AddComponent<TweenPosition>();
        // From 0.45 s for the first coin to 0.45 + 0.04 * 9 = 0.81 s for the last, so coins that
        // set off together arrive one after another. The end points are not set here.
        fly.duration = 0.45f + 0.04f * static_cast<float>(i);
        fly.method = TweenMethod::EaseOut;
        menu.smallMoney_TweenPositions.push_back(&fly);
    }
    GameObject& big = Child(scene, obj, "BigMoney");
    MakeSprite(big, "Coin", {240, 240});
    big.AddComponent<Button>().onClick.push_back([m] { m->GetGift(); });
    // Goes with the coin once it is tapped.
    MakeLabel(scene, big, "Hint", {"Tap The Coin", "", 28}, {0, 160});
    menu.bigMoney = &big;

    Label& amount = MakeLabel(scene, obj, "GetMoneyCount", {"", "+0", 96, kGold}, {0, 0}, false);
    amount.depth = 2;
    auto& pop = amount.gameObject().AddComponent<TweenScale>();
    // Grows from a fifth of full size to full size in 0.35 s; z stays at 1.
    pop.from = {0.2f, 0.2f, 1.0f};
    pop.to = {1.0f, 1.0f, 1.0f};
    pop.duration = 0.35f;
    pop.method = TweenMethod::EaseOut;
    menu.getMoneyCount_UILabel = &amount;
    menu.getMoneyCount_TweenScale = &pop;

    GameObject& balance = Anchored(scene, obj, "Balance", UIAnchor::Side::TopLeft, {130, -50});
    Label& money = MakeLabel(scene, balance, "GameMoney", {"", "0", 36, kGold}, {}, false);
    CoinIcon(scene, money.gameObject());
    Pop(money.gameObject());
    menu.gameMoney_UILabel = &money;

    // BindKeys asks whether this button is active before it lets a key close the window, so
    // without this field Escape would do nothing.
    menu.backButton = &MakeButton(scene, Anchored(scene, obj, "Bottom", UIAnchor::Side::Bottom, {0, 120}),
                                  "GiftBackButton", "Back", {}, [m] { m->CloseMenu(); }, {300, 96}, false);
    return menu;
}

RateWindow& BuildRateWindow(Scene& scene, GameObject& ui, GameManager& manager) {
    GameObject& obj = Modal(scene, ui, "RateWindow", 0.6f);
    auto& rate = obj.AddComponent<RateWindow>();
    // RateWindow::CloseMenu calls ResetGame on it when the prompt was not opened from the main
    // menu.
    rate.gameManager = &manager;
    RateWindow* r = &rate;
    GameObject& panel = Child(scene, obj, "Panel");
    Backing(scene, panel, {720, 380});
    MakeLabel(scene, panel, "Prompt", {"Rate Prompt", "", 40, kGold}, {0, 90});
    MakeButton(scene, panel, "RateNowButton", "Rate", {-170, -80}, [r] { r->Rate(); });
    MakeButton(scene, panel, "LaterButton", "Later", {170, -80}, [r] { r->CloseMenu(); });
    return rate;
}

// One page's content: a title, lines of text and pictures placed on the page.
struct Picture {
    std::string sprite;
    Vector2 at;
    Vector2 size;
    Color color = kWhite;
    std::string caption;
};
Picture Pic(std::string sprite, Vector2 at, Vector2 size, Color color = kWhite, std::string caption = {}) {
    return {std::move(sprite), at, size, color, std::move(caption)};
}
struct Page {
    std::string title;
    // Each entry becomes one label on its own row, so a sentence that runs on is split over
    // several entries.
    std::vector<std::string> lines;
    std::vector<Picture> pictures;
};

const Color kLeftHalf{0.3f, 0.6f, 1.0f, 0.35f};
const Color kRightHalf{1.0f, 0.6f, 0.3f, 0.35f};

// The pages teach what a first match needs, in the game's own words in each language.
std::vector<Page> EnglishPages() {
    return {
        {"Steering",
         {"Your car drives on by itself.", "Hold the LEFT half of the screen to turn left,",
          "the RIGHT half to turn right.", "Hold BOTH halves to back up."},
         {Pic("White", {-320, -120}, {600, 200}, kLeftHalf, "Turn left"),
          Pic("White", {320, -120}, {600, 200}, kRightHalf, "Turn right"),
          Pic("Arrow_Left", {-320, -120}, {90, 90}),
          Pic("Arrow_Right", {320, -120}, {90, 90})}},
        {"Turbo",
         {"Tap TURBO (bottom right, or the Q key)", "for a burst of speed.",
          "It comes back once the car has slowed down."},
         {Pic("Button_Yellow", {0, -130}, {150, 150}, kWhite, "Turbo")}},
        {"Weapons and pickups",
         {"Your weapon aims and fires on its own", "at cars in range.",
          "Drive over pickups: hearts heal you,", "weapons replace the one you carry."},
         {Pic("Heart_UI", {-150, -150}, {100, 100}), Pic("RPG_UI", {0, -150}, {140, 100}),
          Pic("Shotgun_UI", {150, -150}, {140, 100})}},
        {"Gas and markers",
         {"Poison gas closes in on a safe circle:", "stay inside it or lose health.",
          "Arrows at the screen's edge point to", "pickups, other cars and the safe point.",
          "Be the last one left!"},
         {Pic("Marker_Arrow", {-120, -170}, {80, 80}), Pic("Marker_Arrow", {120, -170}, {80, 80})}},
    };
}

// Keeps the same four topics, with the same pictures and positions, as EnglishPages; a change to
// one list usually needs its twin in the other.
std::vector<Page> ChinesePages() {
    return {
        {"驾驶",
         {"你的车会自动前进。", "按住屏幕左半边向左转，", "按住右半边向右转。", "同时按住两边可以倒车。"},
         {Pic("White", {-320, -120}, {600, 200}, kLeftHalf, "左转"),
          Pic("White", {320, -120}, {600, 200}, kRightHalf, "右转"),
          Pic("Arrow_Left", {-320, -120}, {90, 90}),
          Pic("Arrow_Right", {320, -120}, {90, 90})}},
        {"加速", {"点击右下角的加速按钮（或Q键）", "获得一阵冲刺。", "车速降下来后可以再次使用。"},
         {Pic("Button_Yellow", {0, -130}, {150, 150}, kWhite, "加速")}},
        {"武器与道具", {"武器会自动瞄准并攻击", "范围内的车辆。", "驶过道具：红心回复生命，", "武器会替换你现有的武器。"},
         {Pic("Heart_UI", {-150, -150}, {100, 100}), Pic("RPG_UI", {0, -150}, {140, 100}),
          Pic("Shotgun_UI", {150, -150}, {140, 100})}},
        {"毒气与标记",
         {"毒气会向安全区收缩：", "待在圈内，否则会损失生命。", "屏幕边缘的箭头指向", "道具、其他车辆和安全点。",
          "成为最后的幸存者！"},
         {Pic("Marker_Arrow", {-120, -170}, {80, 80}), Pic("Marker_Arrow", {120, -170}, {80, 80})}},
    };
}

// Makes one modal window with a Tutorial component for each page and returns them in page order.
// The layout is shared, so the languages differ only in the name prefix, the page data and the
// close caption.
std::vector<Ref<Tutorial>> BuildPages(Scene& scene, GameObject& ui, const char* prefix, const std::vector<Page>& pages,
                                      const std::string& closeText) {
    std::vector<Ref<Tutorial>> out;
    int n = 0;
    for (const Page& page : pages) {
        // n is raised before use, so the first English page is Tutorial_en_1 and its step label
        // reads "1 / 4".
        GameObject& obj = Modal(scene, ui, std::string(prefix) + std::to_string(++n), 0.55f);
        auto& tutorial = obj.AddComponent<Tutorial>();
        GameObject& panel = Child(scene, obj, "Panel");
        Backing(scene, panel, {1180, 620});
        MakeLabel(scene, panel, "Title", {"", page.title, 52, kGold}, {0, 250});
        MakeLabel(scene, panel, "Step", {"", std::to_string(n) + " / " + std::to_string(pages.size()), 24}, {500, 260});
        // The lines run down from 170 in steps of 46: a page of five ends at 170 - 4 * 46 = -14. A
        // longer page would start to run into the pictures below.
        float y = 170.0f;
        for (const std::string& line : page.lines) {
            MakeLabel(scene, panel, "Line", {"", line, 32}, {0, y});
            y -= 46.0f;
        }
        for (const Picture& p : page.pictures) {
            GameObject& pic = Child(scene, panel, "Picture");
            Place(pic, p.at);
            MakeSprite(pic, p.sprite, p.size, p.color);
            // Beside the picture, not in it, so a see-through picture leaves its caption opaque.
            if (!p.caption.empty()) MakeLabel(scene, panel, "Caption", {"", p.caption, 28, kWhite}, {p.at.x, p.at.y - 70});
        }
        Tutorial* t = &tutorial;
        // Tutorial::Update turns this button on through endButton once the page has been up for
        // CloseDelay. BindKeys reads the same field, so the keys wait as long as a tap does.
        tutorial.endButton = &MakeButton(scene, panel, "EndButton", "", {0, -260}, [t] { t->CloseTutorial(); },
                                         {260, 84}, false, closeText);
        out.emplace_back(&tutorial);
    }
    return out;
}

// The free gift as the main menu opens it: the countdown, or the control for a due gift.
FreeGiftPanel& BuildGiftPanel(Scene& scene, GameObject& ui, GameMainMenu& main, FreeGiftTimer& timer) {
    // The panel gets the shared timer, the countdown group with its label, and the button as
    // fields; giftMenu is set later in Build, once the gift window exists.
    GameObject& obj = Modal(scene, ui, "FreeGiftPanel", 0.55f);
    auto& panel = obj.AddComponent<FreeGiftPanel>();
    panel.freeGiftTimer = &timer;
    FreeGiftPanel* p = &panel;
    GameObject& box = Child(scene, obj, "Panel");
    Backing(scene, box, {640, 420});
    MakeLabel(scene, box, "Title", {"Free Gift", "", 52, kGold}, {0, 150});
    GameObject& waiting = Child(scene, box, "WaitForTime");
    MakeLabel(scene, waiting, "Caption", {"Next Free Gift", "", 28}, {0, 50});
    panel.leftTime_UILabel = &MakeLabel(scene, waiting, "LeftTime", {"Connecting", "Connecting", 44, kGold}, {0, 0});
    panel.waitForTime = &waiting;
    panel.getGift = &MakeButton(scene, box, "PanelGetGiftButton", "Get Gift", {0, 20}, [p] { p->GetFreeGift(); },
                                {340, 96}, false);
    GameMainMenu* m = &main;
    // Leaves through the main menu rather than hiding the panel itself, the same way the Escape
    // binding in Build does.
    MakeButton(scene, box, "GiftPanelBackButton", "Back", {0, -140}, [m] { m->BackToMenu(); }, {260, 90});
    return panel;
}

// The pages hang under ui beside the series object, not under it, so GameTutorial is given them as
// two lists. Both languages are built up front.
GameTutorial& BuildTutorial(Scene& scene, GameObject& ui) {
    GameObject& obj = Child(scene, ui, "GameTutorial");
    auto& series = obj.AddComponent<GameTutorial>();
    series.tutorials_en = BuildPages(scene, ui, "Tutorial_en_", EnglishPages(), "Got it");
    series.tutorials_cn = BuildPages(scene, ui, "Tutorial_cn_", ChinesePages(), "知道了");
    return series;
}

// Enter takes a window's main step, Escape leaves it once its close control shows.
void BindKeys(MenuKeys& keys, GameGiftMenu& gift, RateWindow& rate, GameTutorial& series) {
    GameGiftMenu* g = &gift;
    // Serves Escape and, once the coin is off, Enter too. It does nothing while the back button is
    // hidden, so a key cannot cut the gift short.
    auto closeGift = [g] {
        if (g->backButton && g->backButton->activeSelf()) g->CloseMenu();
    };
    keys.Add({&gift.gameObject(),
              [g, closeGift] {
                  if (g->bigMoney && g->bigMoney->activeSelf()) g->GetGift();
                  else closeGift();
              },
              closeGift});
    RateWindow* r = &rate;
    keys.Add({&rate.gameObject(), [r] { r->Rate(); }, [r] { r->CloseMenu(); }});
    // Added after the gift and rating windows, so a page on show answers before them. Enter and
    // Escape do the same here, and neither works until the close button is up.
    for (auto* pages : {&series.tutorials_en, &series.tutorials_cn})
        for (const Ref<Tutorial>& page : *pages) {
            auto close = [t = page.get()] {
                if (t->endButton && t->endButton->activeSelf()) t->CloseTutorial();
            };
            keys.Add({&page->gameObject(), close, close});
        }
}

// The victory caption is spelt out piece by piece once the caption has popped in.
void SpellWinCaption(GameWinMenu& win) {
    // The end of this tween is the signal to start spelling; without it the captions keep their
    // whole text.
    auto* pop = win.win ? win.win->GetComponent<TweenScale>() : nullptr;
    if (!pop) return;
    const AudioClip tick = AudioClip::Load(VehicleAssembly::DefaultAssetsRoot() + "/sounds/Tick.wav");
    for (GameObject* caption : {win.win_cn_UILabel.get(), win.win_en_UILabel.get()}) {
        Label* label = caption ? caption->GetComponent<Label>() : nullptr;
        if (!label) continue;
        // Emptied now, so the whole word is not on show during the pop.
        label->SetText("");
        auto& spell = caption->AddComponent<WinLabel>();
        spell.win_UILabel = label;
        spell.sound = tick;
        // Both captions hang a handler on the same tween, but one starts only if its object is
        // active in the hierarchy, so a hidden language stays silent.
        pop->onFinished.push_back([w = Ref<WinLabel>(&spell)] {
            if (w && w->gameObject().activeInHierarchy()) w->Active();
        });
    }
}

}  // namespace

// Run this once the menus exist, because the manager's references to them are read here and then
// not again. A missing main, win or result menu just has its wiring skipped. The returned AD is
// the one those menus share.
AD& AfterMatchAssembly::Build(Scene& scene, GameManager& manager, const MenuAssembly::Screens& screens) {
    GameObject& adObj = scene.CreateObject("AD");
    AD& ad = adObj.AddComponent<AD>();
    if (manager.gameMainMenu) manager.gameMainMenu->ad = &ad;
    if (manager.gameWinMenu) {
        manager.gameWinMenu->ad = &ad;
        SpellWinCaption(*manager.gameWinMenu);
    }

    // One timer serves the result screen, the main menu's panel and GameInitialize, so they all go
    // by the same canGetGift.
    FreeGiftTimer& timer = manager.gameObject().AddComponent<FreeGiftTimer>();
    if (auto* init = manager.gameObject().GetComponent<GameInitialize>()) init->freeGiftTimer = &timer;

    GameObject& ui = *screens.uiRoot;
    GameMainMenu* main = manager.gameMainMenu.get();
    // The gift window opens over the menu's gift panel.
    FreeGiftPanel* panel = main ? &BuildGiftPanel(scene, ui, *main, timer) : nullptr;
    GameGiftMenu& gift = BuildGiftWindow(scene, ui, manager);
    // The panel can learn of the gift window only now, as the window is built after it.
    if (panel) panel->giftMenu = &gift;
    if (GameOverMenu* over = manager.gameOverMenu.get()) {
        over->ad = &ad;
        over->gameManager = &manager;
        over->freeGiftTimer = &timer;
        BuildResultExtras(scene, *over, gift, timer);
    }
    RateWindow& rate = BuildRateWindow(scene, ui, manager);
    manager.rateWindow = &rate;
    GameTutorial& series = BuildTutorial(scene, ui);
    manager.gameTutorial = &series;

    // Without a MenuKeys object the bindings are left out and the screens work by touch alone.
    GameObject* keysObj = scene.Find("MenuKeys");
    MenuKeys* keys = keysObj ? keysObj->GetComponent<MenuKeys>() : nullptr;
    if (main) {
        // panel was made under the same test on main, so it is not null in this block.
        main->giftMenu = panel;
        RateWindow* r = &rate;
        auto& rateLink = rate.gameObject().AddComponent<MenuScreenLink>();
        // OpenFromMenu stores the way back, so Rate and Later both return to the menu instead of
        // resetting the game.
        rateLink.open = [r, main] { r->OpenFromMenu([main] { main->BackToMenu(); }); };
        // Hides the window directly: CloseMenu would run the stored way back and call BackToMenu
        // from inside the menu's own close.
        rateLink.close = [r] { r->gameObject().SetActive(false); };
        main->rateMenu = &rateLink;
        GameTutorial* t = &series;
        auto& tutorialLink = series.gameObject().AddComponent<MenuScreenLink>();
        tutorialLink.open = [t, main] { t->ShowFromMenu([main] { main->BackToMenu(); }); };
        tutorialLink.close = [t] { t->HideTutorial(); };
        main->tutorialMenu = &tutorialLink;
        // Added before BindKeys adds the gift window, because that window opens over this panel
        // and must answer first.
        if (keys) keys->Add({&panel->gameObject(), [panel] { panel->GetFreeGift(); }, [main] { main->BackToMenu(); }});
        if (auto* options = dynamic_cast<GameOptionsMenu*>(main->gameOptionsMenu.get()))
            options->jumpToGP = [&scene] {
                // Looked up at the press, so the service may be registered after Build has run.
                if (auto* publisher = scene.Get<PublisherServices>()) publisher->jumpToGP();
            };
    }
    if (keys) BindKeys(*keys, gift, rate, series);
    return ad;
}

}  // namespace brim
