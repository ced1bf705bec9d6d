// The match HUD in a real X window at a wide, a wider and a portrait screen: from the UI tree
// no two pieces of the HUD overlap and the markers keep off the controls, and from the
// frame's pixels the controls show uncovered. Each screen is kept as a PNG in screenshots/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Display.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "game/hud/BroadcastSystem.h"
#include "game/hud/FlagUI.h"
#include "game/match/GameManager.h"
#include "game/match/MatchDriver.h"
#include "game/menus/GamePlayingMenu.h"
#include "tests/hud/HudBoxes.h"
#include "tests/support/GameScreen.h"
#include "tests/support/XvfbDisplay.h"

namespace brim {
namespace {

using hudkit::Overlap;
using hudkit::Str;

struct Size {
    int width, height;
};

// The game in a window of one size on a private X display.
class HudWindowTest : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        if (!testkit::XvfbDisplay::Available()) GTEST_SKIP() << "Xvfb and xdotool are not installed";
        x = std::make_unique<testkit::XvfbDisplay>("2400x1400x24");
        ASSERT_TRUE(x->started()) << "Xvfb did not start";
        std::string error;
        ASSERT_TRUE(game.Open(2718, testkit::WindowOf("BrimhaulHud", GetParam().width, GetParam().height), error))
            << error;
    }
    void Frame(double dt) { game.Frame(dt); }
    bool RunUntil(const std::function<bool()>& done, double seconds) { return game.RunUntil(done, seconds); }
    GameObject& Find(const char* name) {
        GameObject* obj = scene.Find(name);
        EXPECT_NE(obj, nullptr) << name;
        return *obj;
    }
    // The share of the rect's pixels (UI units) that look like a button's yellow or green face.
    double ButtonFace(const UiRect& r, const Image& img) const {
        const UIRoot& root = *scene.Get<UIRoot>();
        const Vector2 a = root.UIToScreen({r.xMin, r.yMin}), b = root.UIToScreen({r.xMax, r.yMax});
        int face = 0, all = 0;
        for (int py = static_cast<int>(a.y) + 4; py < static_cast<int>(b.y) - 4; py += 2)
            for (int px = static_cast<int>(a.x) + 4; px < static_cast<int>(b.x) - 4; px += 2) {
                if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
                const std::uint8_t* p = img.At(px, py);
                ++all;
                const bool yellow = p[0] > 170 && p[1] > 130 && p[2] < 130;
                const bool green = p[1] > 120 && p[0] < p[1] && p[2] < p[1];
                face += yellow || green ? 1 : 0;
            }
        return all ? static_cast<double>(face) / all : 0.0;
    }

    std::unique_ptr<testkit::XvfbDisplay> x;  // first in, last out
    testkit::GameScreen game;
    Scene& scene = game.scene;
};

TEST_P(HudWindowTest, NoPieceOfTheHudCoversAnotherAndMarkersKeepOffTheControls) {
    const Size size = GetParam();
    MatchDriver driver{scene};
    ASSERT_TRUE(RunUntil([&] { return scene.Find("StartGameButton") != nullptr; }, 30.0));
    ASSERT_TRUE(driver.PressStart());
    // Long enough for computer cars to come near and their markers to show.
    RunUntil([] { return false; }, 8.0);

    GameManager& gm = *scene.FindWithTag("GameManager")->GetComponent<GameManager>();
    gm.GetItem(GameItemType::Weapon, WeaponType::AK47);
    gm.WeaponReloading();
    gm.ShowWarning_LeaveThePoisonGas();
    gm.gamePlayingMenu->GetMoney();
    gm.gamePlayingMenu->ShowGameTarget();
    auto* feed = scene.FindWithTag("BroadcastSystem")->GetComponent<BroadcastSystem>();
    for (int i = 0; i < 6; ++i)
        feed->AddNewBroadcastMessage(GameBroadcastEventType::SupplyPlaneCrashedInACertainAreaALargeNumberOfScatteredSupplies, "");
    for (int i = 0; i < 18; ++i) Frame(1.0 / 60.0);  // the tips' pops settle

    const Image& img = game.screen->renderer().lastFrame();
    ASSERT_EQ(img.width, size.width);
    ASSERT_EQ(img.height, size.height);
    std::filesystem::create_directories("screenshots");
    const std::string shot = "screenshots/hud_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png";
    EXPECT_TRUE(img.WritePng(shot)) << shot;

    std::vector<hudkit::Piece> pieces;
    for (const char* name : hudkit::kPieces) {
        hudkit::Piece p{name, {}};
        hudkit::Shown(Find(name), p.boxes);
        EXPECT_FALSE(p.boxes.empty()) << name << " not shown";
        pieces.push_back(p);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j)
            for (const UiRect& a : pieces[i].boxes)
                for (const UiRect& b : pieces[j].boxes)
                    EXPECT_FALSE(Overlap(a, b)) << pieces[i].name << " " << Str(a) << " covers " << pieces[j].name
                                                << " " << Str(b);

    // The markers shown now: off every control and panel, and off each other's icons.
    std::vector<UiRect> controls;
    for (const char* name : {"SurvivorCounter", "PauseButton", "Money", "TurboButton"}) hudkit::Shown(Find(name), controls);
    std::vector<UiRect> icons;
    const GameObject& markers = *scene.FindWithTag("FlagUIManager");
    for (const auto& m : markers.children()) {
        if (!m->activeSelf() || !m->GetComponent<FlagUI>()) continue;
        std::vector<UiRect> parts;
        hudkit::Shown(*m, parts);
        for (const UiRect& p : parts)
            for (const UiRect& c : controls) EXPECT_FALSE(Overlap(p, c)) << "marker " << Str(p) << " on " << Str(c);
        const Sprite* icon = m->GetComponent<FlagUI>()->uiSprite.get();
        if (icon) icons.push_back(hudkit::Drawn(*icon));
    }
    for (std::size_t i = 0; i < icons.size(); ++i)
        for (std::size_t j = i + 1; j < icons.size(); ++j)
            EXPECT_FALSE(Overlap(icons[i], icons[j])) << Str(icons[i]) << " and " << Str(icons[j]);

    // In the picture: the pause and turbo controls show their faces, nothing drawn over them.
    for (const char* name : {"PauseButton", "TurboButton"}) {
        const Widget* w = Find(name).GetComponent<Widget>();
        ASSERT_NE(w, nullptr);
        EXPECT_GT(ButtonFace(hudkit::Drawn(*w), img), 0.6) << name << " covered or missing in " << shot;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudWindowTest,
                         ::testing::Values(Size{1280, 720}, Size{2340, 1080}, Size{720, 1280}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace brim
