// The match HUD's zones from a tall portrait phone to a wide landscape one: controls, panels,
// tips and feed never cover each other, and markers stay on the border clear of the controls.
#include "game/hud/HudLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiSpace.h"
#include "engine/ui/Widget.h"
#include "game/hud/BroadcastSystem.h"
#include "game/hud/HpUI.h"
#include "game/match/GameManager.h"
#include "game/match/MatchDriver.h"
#include "game/menus/GamePlayingMenu.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarUIs.h"
#include "tests/hud/HudBoxes.h"
#include "tests/integration/HeadlessGame.h"

namespace brim {
namespace {

using hudkit::Overlap;
using hudkit::Str;

// Screens in pixels from 9:19.5 portrait to 19.5:9 landscape.
const Vector2 kScreens[] = {{1080, 2340}, {720, 1280}, {800, 800}, {1280, 720}, {1920, 1080}, {2340, 1080}};

// Uses a bare UIRoot with no scene, since the virtual size follows from the screen size and
// minWidth alone. 1080 x 2340 is scaled by 720 / 1080 to 720 x 1560.
Vector2 VirtualFor(Vector2 screen) {
    UIRoot root;
    root.minWidth = 720;
    return root.VirtualSizeFor(screen);
}

// Zones are in virtual units with the origin at the screen's centre, which is why the view runs
// from minus half to plus half the size.
TEST(HudZones, NothingCoversAnythingElseAtAnyAspect) {
    for (const Vector2 screen : kScreens) {
        const Vector2 v = VirtualFor(screen);
        const HudZones z = HudLayout::ZonesFor(v);
        const UiRect all[] = {z.coins, z.survivors, z.pause, z.turbo, z.tips, z.feed};
        const char* names[] = {"coins", "survivors", "pause", "turbo", "tips", "feed"};
        const UiRect view{-v.x / 2, -v.y / 2, v.x / 2, v.y / 2};
        for (int i = 0; i < 6; ++i) {
            // Two opposite corners are enough, because the rects are parallel to the axes.
            EXPECT_TRUE(view.Contains({all[i].xMin, all[i].yMin}) && view.Contains({all[i].xMax, all[i].yMax}))
                << names[i] << " off a " << screen.x << "x" << screen.y << " screen: " << Str(all[i]);
            // Starting at i + 1 compares each pair once. Zones that share only an edge pass, as
            // Overlap uses strict comparisons.
            for (int j = i + 1; j < 6; ++j)
                EXPECT_FALSE(Overlap(all[i], all[j]))
                    << names[i] << " " << Str(all[i]) << " covers " << names[j] << " " << Str(all[j]) << " at "
                    << screen.x << "x" << screen.y;
        }
        // The car sits at the centre: the tips end above it.
        EXPECT_GT(z.tips.yMin, 20.0f) << screen.x << "x" << screen.y;
    }
}

// The shorter side comes out at 720 in each case, so the square 800 x 800 screen shrinks to 720 x
// 720.
TEST(HudZones, ThePortraitOverlayIsAsWideAsALandscapeOneIsTall) {
    struct Case {
        Vector2 screen, virtualSize;
    };
    for (const Case& c : {Case{{1280, 720}, {1280, 720}}, Case{{720, 1280}, {720, 1280}},
                          Case{{1080, 2340}, {720, 1560}}, Case{{800, 800}, {720, 720}}}) {
        const Vector2 v = VirtualFor(c.screen);
        EXPECT_NEAR(v.x, c.virtualSize.x, 0.01f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(v.y, c.virtualSize.y, 0.01f) << c.screen.x << "x" << c.screen.y;
    }
}

// Walks a marker round the full circle a degree at a time on each screen. The angle grows
// anticlockwise from straight up: at 90 the icon's offset is (1, 0), so the marker itself points
// left.
TEST(HudZones, MarkersRunAroundTheBorderAndStopShortOfTheControls) {
    for (const Vector2 screen : kScreens) {
        const HudZones z = HudLayout::ZonesFor(VirtualFor(screen));
        for (int degrees = 1; degrees <= 360; ++degrees) {
            const Vector2 p = HudLayout::MarkerPoint(z, static_cast<float>(degrees));
            const UiRect& b = z.markerBounds;
            EXPECT_TRUE(p.x >= b.xMin - 0.01f && p.x <= b.xMax + 0.01f && p.y >= b.yMin - 0.01f && p.y <= b.yMax + 0.01f)
                << degrees;
            // Its icon hangs inward, against the direction it points.
            const float rad = static_cast<float>(degrees) * Mathf::Deg2Rad;
            const Vector2 icon = p + Vector2{std::sin(rad), -std::cos(rad)} * HudLayout::MarkerIconOffset;
            // Half a unit less than the promised clearance, so that a marker resting exactly at
            // that distance does not fail through rounding.
            const float c = HudLayout::MarkerClearance - 0.5f;
            for (const UiRect& r : z.Controls()) {
                const UiRect grown{r.xMin - c, r.yMin - c, r.xMax + c, r.yMax + c};
                EXPECT_FALSE(grown.Contains(p) || grown.Contains(icon))
                    << degrees << " degrees puts a marker at " << p.x << "," << p.y << " in " << Str(r) << " at "
                    << screen.x << "x" << screen.y;
            }
            // Over the feed only on the border, or resting against a control beside it.
            const UiRect feed{z.feed.xMin - c, z.feed.yMin - c, z.feed.xMax + c, z.feed.yMax + c};
            // Distance to the nearest side of the marker bounds: 0 on the border, growing toward
            // the middle.
            const float inset = std::min({p.x - b.xMin, b.xMax - p.x, p.y - b.yMin, b.yMax - p.y});
            if (feed.Contains(p) || feed.Contains(icon)) {
                bool against = false;
                for (const UiRect& r : z.Controls()) {
                    // One unit more than the clearance, so a marker pushed aside to exactly that
                    // distance from a control falls inside the grown rect and counts as resting
                    // against it.
                    const float a = HudLayout::MarkerClearance + 1.0f;
                    against = against || UiRect{r.xMin - a, r.yMin - a, r.xMax + a, r.yMax + a}.Contains(p);
                }
                EXPECT_TRUE(inset < 0.5f || against) << degrees << " degrees at " << screen.x << "x" << screen.y;
            }
            // Never far into the play area, where the player's car is.
            EXPECT_LT(inset, HudLayout::TurboSide) << degrees << " degrees at " << screen.x << "x" << screen.y;
        }
    }
}

// A tip stays in its slot while clear of the hearts, and otherwise steps beside them on the
// side that has room.
TEST(HudTips, StepBesideAHeartBlockTheyWouldCover) {
    // The tip passed below has half-extents 80 x 22, and a moved tip keeps a gap of 12: beside
    // `middle` it lands at 60 + 12 + 80 = 152. Its outer edge is then at 232, which fits a
    // half-width of 640 but not 200. At height 160 its lower edge is 138, above the hearts' top at
    // 100. Only x ever changes.
    const UiRect middle{-60, 0, 60, 100}, leftOfMiddle{-100, 0, 20, 100}, rightOfMiddle{-20, 0, 100, 100};
    struct Case {
        UiRect hearts;
        Vector2 slot;
        float screenHalfWidth;
        Vector2 expected;
    } cases[] = {
        {middle, {0, 160}, 640, {0, 160}},       // above the block: stays
        {middle, {0, 50}, 640, {152, 50}},       // on it: beside it
        {middle, {0, 50}, 200, {0, 50}},         // no room either side: stays
        {leftOfMiddle, {0, 50}, 640, {112, 50}}, // to the side with more room
        {rightOfMiddle, {0, 50}, 640, {-112, 50}},
        {rightOfMiddle, {0, 50}, 150, {0, 50}},
    };
    for (const Case& c : cases) {
        const Vector2 at = HudLayout::TipClearOf(c.slot, {80, 22}, c.hearts, c.screenHalfWidth);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << Str(c.hearts) << " " << c.slot.y << " on " << c.screenHalfWidth;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << Str(c.hearts) << " " << c.slot.y << " on " << c.screenHalfWidth;
    }
}

using hudkit::Shown;

// Runs the real game without a window, so the tests see the HUD as the match builds it. Each test
// waits for the start button, presses it and lets the match run a little before it touches the
// HUD.
class HudSceneTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.loaded); }
    // Steps whole frames until `done` holds or the game time is used up. The condition is tested
    // before each frame and once more at the end, so a success on the last frame counts. A
    // condition that is never true simply runs the game for that long.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += testkit::HeadlessGame::kFrame) {
            if (done()) return true;
            game.Frame();
        }
        return done();
    }
    GameObject& Find(const char* name) {
        GameObject* obj = scene.Find(name);
        EXPECT_NE(obj, nullptr) << name;
        return *obj;
    }

    // The game has to be declared first: `scene` refers into it and the driver is built on that
    // scene.
    testkit::HeadlessGame game{71};
    Scene& scene = game.scene;
    MatchDriver driver{scene};
};

// Every tip up at once with a full feed, on each screen: the drawn boxes of the HUD's pieces
// keep apart, and the feed shows no more lines than its zone holds.
TEST_F(HudSceneTest, EveryPieceOfTheHudKeepsToItsOwnZone) {
    ASSERT_TRUE(RunUntil([&] { return scene.Find("StartGameButton") != nullptr; }, 30.0));
    ASSERT_TRUE(driver.PressStart());
    RunUntil([] { return false; }, 1.5);
    GameManager& gm = game.manager();
    UIRoot* root = scene.Get<UIRoot>();
    ASSERT_NE(root, nullptr);
    auto* feed = scene.FindWithTag("BroadcastSystem")->GetComponent<BroadcastSystem>();
    for (const Vector2 screen : kScreens) {
        // The override changes the screen in the running match, so the same HUD objects have to
        // lay themselves out afresh. The tips and feed lines are raised again for each size.
        root->SetScreenSizeOverride(screen);
        gm.GetItem(GameItemType::Weapon, WeaponType::MachineGun);
        gm.WeaponReloading();
        gm.ShowWarning_LeaveThePoisonGas();
        gm.gamePlayingMenu->GetMoney();
        gm.gamePlayingMenu->ShowGameTarget();
        // Worded lines show at once (an event's line waits for a later frame).
        for (int i = 0; i < 6; ++i)
            feed->AddNewBroadcastMessage(BroadcastSystem::CombineContent(
                GameBroadcastEventType::SupplyPlaneCrashedInACertainAreaALargeNumberOfScatteredSupplies, ""));
        // Boxes are read only after frames have run with the new size and the new tips, not from
        // the layout of the previous screen.
        game.Frame();
        game.Frame();

        std::vector<hudkit::Piece> pieces;
        for (const char* name : hudkit::kPieces) {
            hudkit::Piece p{name, {}};
            Shown(Find(name), p.boxes);
            // A piece that draws nothing would pass the overlap checks below without testing
            // anything, so an empty list is a failure in itself.
            EXPECT_FALSE(p.boxes.empty()) << name << " not shown at " << screen.x << "x" << screen.y;
            pieces.push_back(p);
        }
        const Vector2 v = root->VirtualSize();
        const UiRect view{-v.x / 2, -v.y / 2, v.x / 2, v.y / 2};
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            for (const UiRect& a : pieces[i].boxes)
                EXPECT_TRUE(view.Contains({a.xMin, a.yMin}) && view.Contains({a.xMax, a.yMax}))
                    << pieces[i].name << " runs off a " << screen.x << "x" << screen.y << " screen: " << Str(a);
            // Only boxes of different pieces are compared; those within one piece, such as a
            // button and its icon, may overlap.
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                for (const UiRect& a : pieces[i].boxes)
                    for (const UiRect& b : pieces[j].boxes)
                        EXPECT_FALSE(Overlap(a, b)) << pieces[i].name << " " << Str(a) << " covers " << pieces[j].name
                                                    << " " << Str(b) << " at " << screen.x << "x" << screen.y;
        }
        int lines = 0;
        for (const auto& line : feed->gameObject().children())
            lines += line->activeSelf() && line->GetComponent<Label>()->visible ? 1 : 0;
        // An exact match, so the feed must fill its zone as well as stay within it. The messages
        // added above have to be enough for the largest feedLines among the screens.
        EXPECT_EQ(lines, HudLayout::ZonesFor(v).feedLines) << screen.x << "x" << screen.y;
    }
}

// A strong store car's block of hearts reaches up into the tips' column: the pickup and
// reloading tips step aside instead of printing over it.
TEST_F(HudSceneTest, TipsKeepOffThePlayersHeartBlock) {
    ASSERT_TRUE(RunUntil([&] { return scene.Find("StartGameButton") != nullptr; }, 30.0));
    ASSERT_TRUE(driver.PressStart());
    RunUntil([] { return false; }, 1.5);
    GameObject* player = scene.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    Car* car = player->GetComponent<Car>();
    // Tested from left to right, so a missing link ends the test before the next one is followed.
    ASSERT_TRUE(car && car->carUIs && car->carUIs->hpUI);
    HpUI& block = *car->carUIs->hpUI;
    UIRoot* root = scene.Get<UIRoot>();
    const Camera* cam = Camera::Main(scene);
    ASSERT_TRUE(root && cam);
    GameManager& gm = game.manager();
    for (const Vector2 screen : kScreens) {
        root->SetScreenSizeOverride(screen);
        // Forty hearts make the block tall enough to matter. It is set again for each screen, so
        // play in between cannot leave a smaller block.
        block.SetNowHp(40);
        gm.GetItem(GameItemType::Weapon, WeaponType::MachineGun);
        gm.WeaponReloading();
        game.Frame();
        game.Frame();
        std::vector<UiRect> hearts;
        for (const auto& heart : block.hearts) {
            // Hearts are placed in the world and tips in the overlay, so each heart's centre goes
            // from world to screen pixels and then to UI units. A 16-unit box around it stands for
            // the heart.
            const Vector3 p = cam->WorldToScreenPoint(heart->transform().position());
            const Vector2 u = root->ScreenToUIFor({p.x, p.y}, root->ScreenSize());
            hearts.push_back({u.x - 8, u.y - 8, u.x + 8, u.y + 8});
        }
        for (const char* name : {"Tips_GetItem", "Tips_Reloading"}) {
            std::vector<UiRect> boxes;
            Shown(Find(name), boxes);
            // As with the pieces above, a tip that is not shown would pass the loop below
            // unchecked.
            EXPECT_FALSE(boxes.empty()) << name << " at " << screen.x << "x" << screen.y;
            for (const UiRect& a : boxes)
                for (const UiRect& h : hearts)
                    EXPECT_FALSE(Overlap(a, h)) << name << " " << Str(a) << " covers a heart " << Str(h) << " at "
                                                << screen.x << "x" << screen.y;
        }
    }
}

TEST_F(HudSceneTest, TheFeedAndMarkersLieUnderThePauseDimAndTheFeedLeavesWithTheMatch) {
    ASSERT_TRUE(RunUntil([&] { return scene.Find("StartGameButton") != nullptr; }, 30.0));
    ASSERT_TRUE(driver.PressStart());
    RunUntil([] { return false; }, 1.0);
    auto* feed = scene.FindWithTag("BroadcastSystem")->GetComponent<BroadcastSystem>();
    feed->AddNewBroadcastMessage("line");
    game.Frame();

    // Drawn in child order: the HUD's layer comes before every screen.
    const GameObject& ui = *scene.Get<UIRoot>()->gameObject().children().front();
    // The first child is drawn first and so lies under its later siblings. The feed and the flag
    // markers must be direct children of this layer to lie beneath the pause dim.
    EXPECT_EQ(ui.name, "MatchHud");
    EXPECT_EQ(feed->gameObject().parent(), &ui);
    EXPECT_EQ(scene.FindWithTag("FlagUIManager")->parent(), &ui);

    game.manager().GamePause();
    game.Frame();
    // The last child is taken as the newest line; its own visible flag must stay set during the
    // pause.
    EXPECT_TRUE(feed->gameObject().children().back()->GetComponent<Label>()->visible) << "dimmed, not gone";
    game.manager().GameResume();

    driver.PlayerCarDies();
    ASSERT_TRUE(RunUntil([&] { return scene.Find("GameOverMenu") != nullptr; }, 5.0));
    // Added once the game over menu exists, so the loop covers a late message as well as the lines
    // left from the match.
    feed->AddNewBroadcastMessage("after the end");
    game.Frame();
    for (const auto& line : feed->gameObject().children())
        EXPECT_FALSE(line->GetComponent<Label>()->visible) << line->GetComponent<Label>()->text;
}

}  // namespace
}  // namespace brim
