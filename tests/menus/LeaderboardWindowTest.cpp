#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/SqliteStore.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "game/match/GameManager.h"
#include "game/match/OnlineSettings.h"
#include "game/match/PlayerInformation.h"
#include "game/menus/Leaderboard.h"
#include "game/menus/LeaderboardPlayerInfo.h"
#include "game/scene/GameScene.h"
#include "tests/menus/OnlineTestKit.h"
#include "tests/server/ServerTestKit.h"
#include "tests/support/XvfbDisplay.h"

namespace brim::testkit {
namespace {

// The game in a real X window talking to the ranking server on loopback: xdotool clicks
// the main menu's rank-list control and each tab as a person with a mouse would.
class LeaderboardWindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1280, kHeight = 720;

    void SetUp() override {
        if (!XvfbDisplay::Available()) GTEST_SKIP() << "Xvfb and xdotool are not installed";
        ASSERT_TRUE(server.ready()) << server.error();
        x = std::make_unique<XvfbDisplay>("1280x720x24");
        ASSERT_TRUE(x->started()) << "Xvfb did not start";

        // Another driver leads every list; this device is the second.
        const std::string other = server.store().NewPlayer(server.now);
        me = server.store().NewPlayer(server.now);
        server.now += 7200;
        for (auto board : {server::RankBoard::TotalWins, server::RankBoard::WeekWins, server::RankBoard::Kills})
            server.store().Submit(board, other, 12, server.now);
        store->SetString("NetworkID", me);
        store->SetInt("SurviveQuantity", 9);
        store->SetInt("WeekSurviveQuantity", 9);
        store->SetInt("TotalKillsQuantity", 9);
        // Today, so the week's list is this week's on both sides.
        store->SetString("LastMondayDateTime", "");

        GameManager::gameState = GameState::StandBy;
        PlayerInformation::ForgetLoadedDatas();
        Localization::Load(Localization::DefaultDir());
        Localization::SetLanguage(Localization::kEnglish);
        scene.Provide<KeyValueStore>(store.get());
        settings.serverUrl = server.url();
        settings.token = "test-token";
        scene.Provide<OnlineSettings>(&settings);
        http.Attach(scene);
        DisplayOptions options;
        options.mode = DisplayOptions::Mode::Window;
        options.window.title = "BrimhaulRankLists";
        options.window.width = kWidth;
        options.window.height = kHeight;
        options.window.resizable = false;
        options.window.vsync = false;
        std::string error;
        screen = Display::Open(scene, options, &error);
        ASSERT_TRUE(screen) << error;
        GameScene::Register(scene);
        ASSERT_TRUE(scene.LoadScene(GameScene::Name));
        Frames(90);  // the logo goes and the menu's controls come up
        ui = scene.Get<UIRoot>();
        ASSERT_NE(ui, nullptr);
        ASSERT_EQ(X("search --sync --name BrimhaulRankLists windowfocus --sync"), 0);
    }
    void TearDown() override {
        PlayerInformation::SetStore(nullptr);
        PlayerInformation::ForgetLoadedDatas();
        GameManager::gameState = GameState::StandBy;
    }

    int X(const std::string& args) { return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            screen->NextFrame();
            scene.Tick(1.0 / 60.0);
        }
    }
    // A left click in the middle of the shown control named `name`.
    void Click(const char* name) {
        GameObject* obj = scene.Find(name);
        ASSERT_NE(obj, nullptr) << name;
        ASSERT_TRUE(obj->activeInHierarchy()) << name << " is not shown";
        Widget* w = obj->GetComponent<Widget>();
        ASSERT_NE(w, nullptr) << name;
        Vector2 c[4];
        w->UICorners(c);
        const Vector2 at = ui->UIToScreen({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
        // Screen points count from the bottom; X counts from the top.
        const std::string where = std::to_string(static_cast<int>(at.x)) + " " +
                                  std::to_string(kHeight - static_cast<int>(at.y));
        ASSERT_EQ(X("mousemove --window $(xdotool search --name BrimhaulRankLists) " + where + " click 1"), 0);
        Frames(4);
    }
    Leaderboard& List(const char* name) { return *scene.Find(name)->GetComponent<Leaderboard>(); }
    // Frames until the list's answer is in or it has failed.
    void Answered(Leaderboard& list) {
        TickUntil(scene, [&] {
            screen->NextFrame();
            return !list.bgs->activeSelf() || list.connecting_UILabel->key == Leaderboard::kConnectionFails;
        });
        Frames(2);
    }
    int RowsShown(Leaderboard& list) {
        int n = 0;
        for (const auto& child : list.instantiatePoint->children()) n += child->activeInHierarchy() ? 1 : 0;
        return n;
    }

    LocalRankServer server{Storage::Sqlite};
    std::string me;
    std::unique_ptr<XvfbDisplay> x;  // first in, last out
    std::ostringstream warnings;
    std::unique_ptr<SqliteStore> store = SqliteStore::OpenInMemory(warnings);
    OnlineSettings settings;
    CurlHttpClient http;
    Scene scene;
    PhysicsWorld physics{scene};
    std::unique_ptr<Display> screen;
    UIRoot* ui = nullptr;
};

TEST_F(LeaderboardWindowTest, EachTabShowsTheServersRowsAndAStoppedServerTheRetryText) {
    Click("LeaderboardButton");
    Leaderboard& total = List("TotalSurviveCount");
    Answered(total);
    EXPECT_EQ(RowsShown(total), 2);
    EXPECT_EQ(total.myLeaderboardPlayerInfo->label_UILabel->text, Localization::Get("You rank"));
    screen->renderer().RequestScreenshot(::testing::TempDir() + "rank-lists-total.png", 0.0);
    Frames(2);

    // The weekly list runs on the free-gift timer's network date, which is in by now.
    Click("WeekSurviveCountTab");
    Leaderboard& week = List("WeekSurviveCount");
    Answered(week);
    EXPECT_EQ(RowsShown(week), 2);

    Click("TotalKilledTab");
    Leaderboard& kills = List("TotalKilled");
    Answered(kills);
    EXPECT_EQ(RowsShown(kills), 2);
    EXPECT_EQ(kills.myLeaderboardPlayerInfo->count_UILabel->text, "9") << "the device's own total";

    Click("PersonTab");
    EXPECT_TRUE(scene.Find("Person")->activeInHierarchy());
    EXPECT_EQ(scene.Find("Person")->transform().Find("Wins/Value")->gameObject().GetComponent<Label>()->text, "9");

    // The server goes away; ten seconds on, the lists ask again and fail.
    server.Stop();
    Frames(11 * 60);
    Click("TotalSurviveCountTab");
    Answered(total);
    EXPECT_EQ(total.connecting_UILabel->text, Localization::Get("Connection fails，Please retry"));
    EXPECT_TRUE(total.bgs->activeInHierarchy());
    Click("BackButton");
    EXPECT_TRUE(scene.Find("GameMainMenu")->activeInHierarchy());
}

}  // namespace
}  // namespace brim::testkit
