/*
 * Builds the parts of the UI that deal with online data: the GameNetwork object, the leaderboard
 * screen with three ranked lists and a statistics page, and the in-house ad and notice window.
 * OnlineAssembly::Build only prepares the network object, while BuildScreens adds the screens
 * under a given UI object and links them to the main menu and the key handler when those are
 * passed. The lists, the statistics page and the tab bars start hidden, and the tab buttons switch
 * between them through GameLeaderboardMenu.
 */
#include "game/scene/OnlineAssembly.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITexture.h"
#include "game/ads/TavimoInternalADAndNotice.h"
#include "game/ads/TavimoInternalADAndNoticeWindows.h"
#include "game/menus/GameLeaderboardMenu.h"
#include "game/menus/GameMainMenu.h"
#include "game/menus/GameNetwork.h"
#include "game/menus/Leaderboard.h"
#include "game/menus/LeaderboardPlayerInfo.h"
#include "game/menus/LeaderboardScroll.h"
#include "game/menus/MenuKeys.h"
#include "game/scene/UiKit.h"

namespace brim {

namespace {

using namespace uikit;

constexpr Vector2 kPanel{1000, 660};
constexpr float kListWidth = 900;
// The visible window is exactly four rows high; further rows are reached by scrolling.
constexpr float kListHeight = 4 * Leaderboard::kRowStep;
const Color kRowInk{0.12f, 0.13f, 0.16f, 1};

// The columns of a row: rank (medal or text) on the left, total on the right.
constexpr float kRankX = -330, kCountX = 300;

// A row's widgets on `obj`: light card, medal, rank text, total; `caption` adds the own
// row's "You rank" label left of the rank.
LeaderboardPlayerInfo& RowWidgets(Scene& scene, GameObject& obj, bool caption) {
    // Serves both the player's own row and the row template, so a change here alters both. Depths
    // within a list build up: card 1, medal and text 2, then the list's cover 3 and its message 4.
    auto& info = obj.AddComponent<LeaderboardPlayerInfo>();
    GameObject& bg = Child(scene, obj, "Bg");
    // White, or tinted yellow for the player's own row; dark ink reads on both.
    info.bg = &MakeSprite(bg, "White", {kListWidth - 20, Leaderboard::kRowStep - 8});
    info.bg->depth = 1;
    // The own row needs room for its caption, so the rank moves from -330 to -180 and the caption
    // goes to -360.
    const float rankX = caption ? kRankX + 150 : kRankX;
    GameObject& medal = Child(scene, obj, "Medal", false);
    Place(medal, {rankX, 0});
    info.num_UISprite = &MakeSprite(medal, "GoldMedal", {58, 58});
    info.num_UISprite->depth = 2;
    // Captures by reference, which is fine because it is used only inside this function. The
    // outline is switched off for the dark ink.
    auto text = [&](const char* name, Vector2 at, const std::string& key, int size) -> Label& {
        Label& label = MakeLabel(scene, obj, name, {key, "", size, kRowInk}, at, false);
        label.outline = false;
        label.depth = 2;
        return label;
    };
    info.num_UILabel = &text("Num", {rankX, 0}, "", 34);
    info.count_UILabel = &text("Count", {kCountX, 0}, "", 34);
    if (caption) info.label_UILabel = &text("Caption", {kRankX - 30, 0}, LeaderboardPlayerInfo::kYouRank, 30);
    return info;
}

// `number` becomes leaderboardNum, which tells the three lists apart, and `countKey` names the
// total column. The list starts hidden.
Leaderboard& BuildList(Scene& scene, GameObject& screen, const char* name, int number, const char* countKey) {
    GameObject& obj = Child(scene, screen, name, false);
    Place(obj, {0, -30});
    auto& list = obj.AddComponent<Leaderboard>();
    list.leaderboardNum = number;

    MakeLabel(scene, obj, "RankHeader", {"Rank", "", 26, kGold}, {kRankX, kListHeight * 0.5f + 22});
    MakeLabel(scene, obj, "CountHeader", {countKey, "", 26, kGold}, {kCountX, kListHeight * 0.5f + 22});

    GameObject& panelObj = Child(scene, obj, "Panel");
    auto& panel = panelObj.AddComponent<Panel>();
    panel.size = {kListWidth, kListHeight};
    // Clipping cuts off rows that scroll past the panel's edges. The headers and the player's own
    // row hang on `obj` instead, so they neither scroll nor get cut.
    panel.clipping = true;
    list.uiPanel = &panel;
    GameObject& point = Child(scene, panelObj, "InstantiatePoint");
    // Centre of the first row: half the height is 2 steps, less half a step gives 1.5 steps up, so
    // four rows at 1.5, 0.5, -0.5 and -1.5 fill the panel exactly.
    Place(point, {0, kListHeight * 0.5f - Leaderboard::kRowStep * 0.5f});
    list.instantiatePoint = &point;
    auto& scroll = panelObj.AddComponent<LeaderboardScroll>();
    // Scrolling moves the point that rows are placed under, while the clipping panel stays still.
    scroll.content = &point;

    GameObject& bgs = Child(scene, obj, "Bgs");
    // Depth 3 lies above the rows' 1 and 2, so while it is shown this nearly opaque cover hides
    // the rows and leaves only the message at depth 4.
    MakeSprite(bgs, "Panel_Background", {kListWidth, kListHeight}, {0.05f, 0.06f, 0.08f, 0.95f}).depth = 3;
    list.bgs = &bgs;
    list.connecting_UILabel = &MakeLabel(scene, bgs, "Connecting", {Leaderboard::kConnecting, "", 34}, {});
    list.connecting_UILabel->depth = 4;

    GameObject& mine = Child(scene, obj, "MyRow");
    Place(mine, {0, -kListHeight * 0.5f - 52});
    list.myLeaderboardPlayerInfo = &RowWidgets(scene, mine, true);
    list.myLeaderboardPlayerInfo->Clear();

    // The name comes from the list's, for example "TotalSurviveCountRow", so each list has a
    // template of its own.
    GameObject& rowTemplate = scene.CreateTemplate(std::string(name) + "Row");
    RowWidgets(scene, rowTemplate, false);
    list.leaderboardPlayerInfo_Template = &rowTemplate;
    return list;
}

// One tab: a button and, under it, the bar that marks it as the one shown.
GameObject& Tab(Scene& scene, GameObject& screen, const char* name, const char* key, float x,
                std::function<void()> pressed) {
    // Buttons are 220 wide and the callers space them 230 apart (-345, -115, 115, 345), which
    // leaves gaps of 10.
    GameObject& button = MakeButton(scene, screen, name, key, {x, 205}, std::move(pressed), {220, 72}, true, "",
                                    "Button_Blue");
    GameObject& up = Child(scene, button, "Up", false);
    // The button reaches 36 below its centre and the bar is 8 high, so at -41 its top edge is at
    // -37, just clear of the button.
    Place(up, {0, -41});
    MakeSprite(up, "White", {200, 8}, kGold);
    // The bar is returned, not the button, since the menu switches only the bar.
    return up;
}

// The screen starts hidden. `mainMenu` may be null, and then there is no Back button.
GameLeaderboardMenu& BuildLeaderboardScreen(Scene& scene, GameObject& ui, GameMainMenu* mainMenu) {
    GameObject& obj = Child(scene, ui, "GameLeaderboardMenu", false);
    Dim(scene, obj, 0.6f);
    GameObject& back = Child(scene, obj, "Panel");
    // Depth -1 puts the backing behind the title and the tabs.
    MakeSprite(back, "Panel_Background", kPanel, {0.1f, 0.12f, 0.16f, 0.92f}).depth = -1;
    MakeLabel(scene, obj, "Title", {"Leaderboard", "", 48, kGold}, {0, kPanel.y * 0.5f - 44});
    auto& menu = obj.AddComponent<GameLeaderboardMenu>();
    GameLeaderboardMenu* m = &menu;
    menu.board_Up01 = &Tab(scene, obj, "TotalSurviveCountTab", "All Time", -345, [m] { m->OpenTotalSurviveCount(); });
    menu.board_Up02 = &Tab(scene, obj, "WeekSurviveCountTab", "This Week", -115, [m] { m->OpenWeekSurviveCount(); });
    menu.board_Up03 = &Tab(scene, obj, "TotalKilledTab", "Kills", 115, [m] { m->OpenTotalKilled(); });
    menu.board_Up04 = &Tab(scene, obj, "PersonTab", "Statistics", 345, [m] { m->OpenPerson(); });
    // The numbers 0, 1 and 2 follow the order of the first three tabs; the fourth tab opens the
    // statistics page, which is not a Leaderboard.
    menu.totalSurviveCount_Leaderboard = &BuildList(scene, obj, "TotalSurviveCount", 0, "Wins");
    menu.weekSurviveCount_Leaderboard = &BuildList(scene, obj, "WeekSurviveCount", 1, "Wins");
    menu.totalKilled_Leaderboard = &BuildList(scene, obj, "TotalKilled", 2, "Kills");

    GameObject& person = Child(scene, obj, "Person", false);
    menu.person = &person;
    CountRows(scene, person,
              {{"BestRank", "Best Rank", &menu.theBestSurviveScore},
               {"Wins", "Wins", &menu.surviveQuantity},
               {"TotalKills", "Kills", &menu.totalKillsQuantity}},
              {.top = 90, .step = 80, .valueX = 60, .captionSize = 34});

    // The centre is at -330 + 20 = -310 and the button is 84 high, so it straddles the panel's
    // lower edge at -330.
    if (mainMenu)
        MakeButton(scene, obj, "BackButton", "Back", {0, -kPanel.y * 0.5f + 20}, [mainMenu] { mainMenu->BackToMenu(); },
                   {240, 84});
    return menu;
}

// The in-house window: the ad page, then the notice page, each picture a link.
GameObject& BuildInHouseWindow(Scene& scene) {
    GameObject& obj = scene.CreateTemplate("TavimoInternalADAndNoticeWindows");
    auto& windows = obj.AddComponent<TavimoInternalADAndNoticeWindows>();
    Dim(scene, obj, 0.65f);
    TavimoInternalADAndNoticeWindows* w = &windows;
    // Makes one page and stores its picture through the `picture` reference, so each call fills a
    // different field of the window. The picture starts without an image here and opens its link
    // through `tapped`.
    auto page = [&](const char* name, bool shown, Ref<UITexture>& picture, std::function<void()> tapped) -> GameObject& {
        GameObject& p = Child(scene, obj, name, shown);
        GameObject& image = Child(scene, p, "Picture");
        Place(image, {0, 30});
        picture = &image.AddComponent<UITexture>();
        picture->size = {820, 500};
        image.AddComponent<Button>().onClick.push_back(std::move(tapped));
        return p;
    };
    // Only the ad page starts shown; the notice page waits hidden under the same Close button.
    windows.adWindows = &page("ADWindows", true, windows.adTexture, [w] { w->OpenADUrl(); });
    windows.noticeWindows = &page("NoticeWindows", false, windows.noticeTexture, [w] { w->OpenNoticeUrl(); });
    MakeButton(scene, obj, "CloseButton", "Close", {0, -280}, [w] { w->CloseWindows(); }, {240, 84});
    return obj;
}

}  // namespace

// Uses the tagged object if the scene has one and makes it otherwise. Setting the tag again
// matters only for a new object, which later tag lookups could not find without it. Each call adds
// a GameNetwork, so call it once per scene.
void OnlineAssembly::Build(Scene& scene) {
    GameObject* tagged = scene.FindWithTag("GameNetwork");
    GameObject& obj = tagged ? *tagged : scene.CreateObject("GameNetwork");
    obj.SetTag("GameNetwork");
    obj.AddComponent<GameNetwork>();
}

// Both pointers may be null. Without `mainMenu` the leaderboard is built but not linked to a menu,
// and `keys` is then ignored too, because the back action needs the menu.
OnlineAssembly::Screens OnlineAssembly::BuildScreens(Scene& scene, GameObject& ui, GameMainMenu* mainMenu,
                                                     MenuKeys* keys) {
    Screens out;
    out.leaderboard = &BuildLeaderboardScreen(scene, ui, mainMenu);
    if (mainMenu) {
        mainMenu->leaderboardMenu = out.leaderboard;
        if (keys) {
            // Does the same as the Back button, so key and button leave the screen the same way.
            // It holds the menu by pointer, so the menu must outlive `keys`.
            auto back = [mainMenu] { mainMenu->BackToMenu(); };
            keys->Add({&out.leaderboard->gameObject(), nullptr, back});
        }
    }

    GameObject& inHouse = scene.CreateObject("TavimoInternalADAndNotice");
    out.inHouse = &inHouse.AddComponent<TavimoInternalADAndNotice>();
    // A brand-new player meets the game before the studio's other games.
    out.inHouse->dontShowTavimoADForTheFirstTime = true;
    out.inHouse->dalay = 2.0f;
    out.inHouse->windows_Template = &BuildInHouseWindow(scene);
    out.inHouse->windowsParent = &ui;
    return out;
}

}  // namespace brim
