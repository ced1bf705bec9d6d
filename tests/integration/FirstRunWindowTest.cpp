// A first run of the game in a real X window, played with xdotool clicks on the drawn
// controls: the tutorial pages at the first match, the result screen's reward video and
// free gift, the gift's countdown across a minimise and restore of the window, and the
// rating prompt by its countdown over the following matches. The network date comes from
// a clock the test sets. Then the built game itself from a fresh save folder: the
// tutorial at its first start, and never after a restart. Pictures of the key moments
// stay in the temp dir, or in $BRIMHAUL_SCREENSHOTS when set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/NetworkTime.h"
#include "engine/platform/SqliteStore.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Display.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "game/ads/PublisherServices.h"
#include "game/match/GameManager.h"
#include "game/match/GameResetSystem.h"
#include "game/match/MatchDriver.h"
#include "game/match/PlayerInformation.h"
#include "game/match/TimeTools.h"
#include "game/menus/GameOverMenu.h"
#include "game/menus/GameTutorial.h"
#include "game/menus/Tutorial.h"
#include "game/scene/GameScene.h"
#include "game/vehicles/Car.h"
#include "tests/support/GameScreen.h"
#include "tests/support/GameWindow.h"
#include "tests/support/RecordingOpener.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbDisplay.h"

namespace brim {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrame = 1.0 / 30.0;
// The later matches only need their ends: longer frames keep the run short.
constexpr double kLongFrame = 0.1;
constexpr const char* kTitle = "BrimhaulFirstRun";

// The network date the gift timer's background fetches read; set from the test's thread.
class TestClock final : public NetworkTime {
public:
    DateTime FetchUtcNow() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return now_;
    }
    void Set(DateTime now) {
        std::lock_guard<std::mutex> lock(mutex_);
        now_ = now;
    }

private:
    std::mutex mutex_;
    DateTime now_;
};

fs::path ScreenshotFolder(const fs::path& scratch) {
    const char* env = std::getenv("BRIMHAUL_SCREENSHOTS");
    const fs::path keep = env && *env ? fs::path(env) : scratch / "screenshots";
    fs::create_directories(keep);
    std::cout << "screenshots in " << keep.string() << std::endl;
    return keep;
}

// Outlives the test: a fetch still running on its thread when the test ends reads it.
TestClock& Clock() {
    static TestClock clock;
    return clock;
}

using testkit::RecordingOpener;

class FirstRunWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testkit::XvfbDisplay::Available()) GTEST_SKIP() << "Xvfb and xdotool are not installed";
        x = std::make_unique<testkit::XvfbDisplay>("1280x720x24");
        ASSERT_TRUE(x->started()) << "Xvfb did not start";
        keep = ScreenshotFolder(scratch.path());

        Clock().Set(kGiftDay);
        TimeTools::SetTimeSource(&Clock());
        Random::Seed(1717);
        Localization::Load(Localization::DefaultDir());
        Localization::SetLanguage(Localization::kEnglish);
        GameManager::gameState = GameState::StandBy;
        PlayerInformation::ForgetLoadedDatas();
        // A fresh save folder, as on a new device.
        store = SqliteStore::Open(scratch.path() / "brimhaul.db", warnings);
        ASSERT_TRUE(store) << warnings.str();
        scene.Provide<KeyValueStore>(store.get());
        scene.Provide<PublisherServices>(&publisher);
        scene.Provide<UrlOpener>(&opener);
        std::string error;
        screen = Display::Open(scene, testkit::WindowOf(kTitle, kWidth, kHeight), &error);
        ASSERT_TRUE(screen) << error;
        GameScene::Register(scene);
        ASSERT_TRUE(scene.LoadScene(GameScene::Name));
        ui = scene.Get<UIRoot>();
        ASSERT_NE(ui, nullptr);
        ASSERT_EQ(X(std::string("search --sync --name ") + kTitle + " windowfocus --sync"), 0);
        window = Output(std::string("xdotool search --name ") + kTitle);
        ASSERT_FALSE(window.empty());
    }
    void TearDown() override {
        TimeTools::SetTimeSource(nullptr);
        PlayerInformation::SetStore(nullptr);
        PlayerInformation::ForgetLoadedDatas();
        GameManager::gameState = GameState::StandBy;
    }

    static int X(const std::string& args) { return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()); }
    static std::string Output(const std::string& command) {
        std::string out;
        if (FILE* p = popen(command.c_str(), "r")) {
            char buf[64] = {};
            if (std::fgets(buf, sizeof buf, p)) out = std::to_string(std::atol(buf));
            pclose(p);
        }
        return out == "0" ? "" : out;
    }
    void Frame(double dt = kFrame) {
        screen->NextFrame();
        scene.Tick(dt);
    }
    void RunFor(double seconds, double dt = kFrame) {
        for (double t = 0; t < seconds - 1e-9; t += dt) Frame(dt);
    }
    bool RunUntil(const std::function<bool()>& done, double seconds, double dt = kFrame) {
        for (double t = 0; t < seconds; t += dt) {
            if (done()) return true;
            Frame(dt);
        }
        return done();
    }
    GameObject* Object(const char* name) { return scene.Find(name); }
    bool Shown(const char* name) {
        GameObject* obj = Object(name);
        return obj && obj->activeInHierarchy();
    }
    std::string TextOf(const char* name) {
        GameObject* obj = Object(name);
        Label* label = obj ? obj->GetComponent<Label>() : nullptr;
        return label ? label->text : "<no label " + std::string(name) + ">";
    }
    // Left clicks (40 ms apart) on the window at the middle of the object's drawn box,
    // shown or not, and the frames that take them in.
    void ClickAt(GameObject& obj, int clicks = 1) {
        Widget* w = obj.GetComponent<Widget>();
        ASSERT_NE(w, nullptr) << obj.name;
        Vector2 c[4];
        w->UICorners(c);
        const Vector2 at = ui->UIToScreen({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
        // Screen points count from the bottom; X counts from the top.
        ASSERT_EQ(X("mousemove --window " + window + " " + std::to_string(static_cast<int>(at.x)) + " " +
                    std::to_string(kHeight - static_cast<int>(at.y)) + " click --repeat " +
                    std::to_string(clicks) + " --delay 40 1"),
                  0);
        for (int i = 0; i < 3; ++i) Frame();
    }
    void Click(const char* name) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Shown(name)) << name << " is not shown";
        ClickAt(*Object(name));
    }
    // The next frame as drawn in the window; reading frames back is slow, so only these.
    void Shot(const std::string& name) {
        screen->renderer().SetCaptureFrames(true);
        Frame();
        screen->renderer().SetCaptureFrames(false);
        const fs::path file = keep / ("first_run_" + name + ".png");
        EXPECT_TRUE(screen->renderer().lastFrame().WritePng(file.string())) << file;
    }
    int Money() { return store->GetInt("Money", 0); }
    Car* PlayerCar() const {
        for (const auto& car : GameResetSystem::cars)
            if (car && !car->isAI && !car->beDestroy) return car.get();
        return nullptr;
    }
    // From the main menu: a match that ends at `rank`.
    void PlayMatchEndingAt(int rank, double frame) {
        ASSERT_TRUE(RunUntil([&] { return Shown("StartGameButton"); }, 30.0, frame)) << "no start control";
        Click("StartGameButton");
        ASSERT_EQ(GameManager::gameState, GameState::Start);
        RunFor(0.5, frame);
        EndMatchAt(rank, frame);
    }
    // The others fall out of sight down to `rank`, then the player's car is destroyed; on
    // to the result screen's rank count.
    void EndMatchAt(int rank, double frame) {
        ASSERT_GT(GameManager::leftSurvivorCount, rank);
        while (GameManager::leftSurvivorCount > rank) driver.SimulatedDeath();
        Car* car = PlayerCar();
        ASSERT_NE(car, nullptr);
        car->BeHit(car->nowHp, -1);
        ASSERT_TRUE(RunUntil([&] { return Shown("GameOverMenu"); }, 5.0, frame));
        const Label& shown = *driver.manager()->gameOverMenu->survivor_UILabel;
        EXPECT_TRUE(RunUntil([&] { return shown.text == std::to_string(rank); }, 2.0, frame)) << shown.text;
    }

    static inline const DateTime kGiftDay{2026, 3, 14, 12, 0, 0};

    testkit::TempDir scratch{"first-run"};
    fs::path keep;
    std::unique_ptr<testkit::XvfbDisplay> x;  // first in, last out
    std::ostringstream warnings;
    std::unique_ptr<SqliteStore> store;
    RecordingOpener opener;
    DevelopmentHostServices publisher{opener};
    Scene scene;
    PhysicsWorld physics{scene};
    std::unique_ptr<Display> screen;
    UIRoot* ui = nullptr;
    MatchDriver driver{scene};
    std::string window;
};

TEST_F(FirstRunWindowTest, TutorialVideoGiftAndRatingPromptAsAPlayerMeetsThem) {
    ASSERT_TRUE(RunUntil([&] { return Shown("StartGameButton"); }, 30.0)) << "no start control";
    Shot("menu");
    Click("StartGameButton");

    // The first match stops for the tutorial; each page's close control shows after a second.
    auto& series = *Object("GameTutorial")->GetComponent<GameTutorial>();
    ASSERT_EQ(series.tutorials.size(), 4u);
    for (std::size_t page = 0; page < series.tutorials.size(); ++page) {
        SCOPED_TRACE(page);
        Tutorial& shown = *series.tutorials[page];
        ASSERT_TRUE(shown.gameObject().activeInHierarchy());
        EXPECT_EQ(scene.time().timeScale, 0.0f) << "the match stands still";
        GameObject& close = *shown.endButton;
        if (page == 0) {
            RunFor(0.5);
            ClickAt(close);  // a tap where the control will be, too early
            EXPECT_TRUE(shown.gameObject().activeInHierarchy()) << "closed before its control showed";
            Shot("tutorial_early");
        }
        // Measured from the page's own clock, which starts in the frame that shows it.
        EXPECT_LT(scene.time().unscaledTime - shown.time, 1.0);
        RunUntil([&] { return close.activeInHierarchy(); }, 2.0);
        EXPECT_GT(scene.time().unscaledTime - shown.time, 1.0);
        EXPECT_LE(scene.time().unscaledTime - shown.time, 1.0 + 2 * kFrame);
        if (page == 0) Shot("tutorial_closable");
        ClickAt(close);
        EXPECT_FALSE(shown.gameObject().activeInHierarchy());
    }
    EXPECT_EQ(scene.time().timeScale, 1.0f);
    EXPECT_EQ(store->GetInt("TutorialFinished", 0), 1);

    RunFor(1.0);
    EndMatchAt(75, kFrame);
    RunFor(3.0);  // the kills and coins have counted up too
    Shot("result");

    // The reward video: the offer blinks; a double click pays once; the offer returns
    // and pays once more.
    const int before = Money();
    ASSERT_TRUE(Shown("WatchVideoButton"));
    {
        const Sprite& face = *Object("WatchVideoButton")->GetComponent<Sprite>();
        std::set<std::string> seen;
        for (double t = 0; t < 1.1; t += kFrame) {
            Frame();
            if (seen.insert(face.spriteName).second && seen.size() == 2) Shot("result_blink");
        }
        EXPECT_EQ(seen, (std::set<std::string>{"Button_Green", "Button_Yellow"}));
    }
    ClickAt(*Object("WatchVideoButton"), 2);
    EXPECT_EQ(Money(), before + 100);
    EXPECT_FALSE(Shown("WatchVideoButton"));
    RunFor(0.6);
    EXPECT_EQ(TextOf("PlayerMoney"), std::to_string(before + 100));
    Shot("video_paid");
    ASSERT_TRUE(RunUntil([&] { return Shown("WatchVideoButton"); }, 1.1)) << "offered again";
    Click("WatchVideoButton");
    EXPECT_EQ(Money(), before + 200);

    // The gift is due: the window pays it, and the area counts down to the next.
    ASSERT_TRUE(Shown("GetGiftButton"));
    Click("GetGiftButton");
    ASSERT_TRUE(Shown("GameGiftMenu"));
    Click("BigMoney");
    const int gift = Money() - (before + 200);
    EXPECT_GE(gift, 150);
    EXPECT_LE(gift, 399);
    RunFor(1.1);
    Shot("gift");
    Click("GiftBackButton");
    EXPECT_FALSE(Shown("GameGiftMenu"));
    RunFor(1.1);
    EXPECT_FALSE(Shown("GetGiftButton"));
    ASSERT_TRUE(Shown("LeftTime"));
    EXPECT_EQ(TextOf("LeftTime").substr(0, 5), "2:59:");
    EXPECT_EQ(store->GetString("TheLastGotFreeGiftDateTime").substr(0, 15), "03/14/2026 12:0");
    Shot("gift_countdown");

    // An hour later by the network date: the window minimised and restored asks again.
    auto minimiseAndRestore = [&] {
        ASSERT_EQ(X("windowunmap --sync " + window), 0);
        for (int i = 0; i < 3; ++i) Frame();
        ASSERT_EQ(X("windowmap --sync " + window), 0);
        for (int i = 0; i < 3; ++i) Frame();
    };
    const DateTime taken = TimeTools::StringToDateTime(store->GetString("TheLastGotFreeGiftDateTime"));
    Clock().Set(taken.AddHours(1));
    minimiseAndRestore();
    ASSERT_TRUE(RunUntil([&] { return TextOf("LeftTime") == "1:59:59"; }, 3.0)) << TextOf("LeftTime");
    EXPECT_FALSE(Shown("GetGiftButton"));
    Shot("gift_an_hour_later");
    Clock().Set(taken.AddHours(3));
    minimiseAndRestore();
    ASSERT_TRUE(RunUntil([&] { return Shown("GetGiftButton"); }, 3.0)) << "due again three hours on";

    Click("GiveMeGradeButton");
    EXPECT_EQ(opener.opened, (std::vector<std::string>{DevelopmentHostServices::DefaultStoreUrl}));

    // The first match ranked 80 or better shows the prompt on the way back.
    Click("ContinueButton");
    ASSERT_TRUE(Shown("RateWindow"));
    EXPECT_EQ(store->GetInt("Rate", 0), 10);
    Shot("rate_prompt");
    Click("LaterButton");
    EXPECT_FALSE(Shown("RateWindow"));
    EXPECT_EQ(store->GetInt("Rate", 0), 9) << "closing asks again, which counts down";

    // Matches ranked worse than 80 leave the countdown alone; better ones run it down, and
    // the tenth asking shows the prompt again.
    PlayMatchEndingAt(81, kLongFrame);
    EXPECT_FALSE(Shown("Tutorial_en_1")) << "the tutorial is done";
    Click("ContinueButton");
    EXPECT_FALSE(Shown("RateWindow"));
    EXPECT_EQ(store->GetInt("Rate", 0), 9);
    for (int left = 9; left > 1; --left) {
        SCOPED_TRACE(left);
        PlayMatchEndingAt(80, kLongFrame);
        Click("ContinueButton");
        EXPECT_FALSE(Shown("RateWindow"));
        EXPECT_EQ(store->GetInt("Rate", 0), left - 1);
    }
    PlayMatchEndingAt(60, kLongFrame);
    Click("ContinueButton");
    ASSERT_TRUE(Shown("RateWindow"));
    Click("RateNowButton");
    EXPECT_FALSE(Shown("RateWindow"));
    EXPECT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(store->GetInt("Rate", 0), 9);
}

TEST(FirstRunExecutableTest, AFreshSaveFolderShowsTheTutorialAtTheFirstStartAndNeverAfterARestart) {
    using Side = UIAnchor::Side;
    if (!testkit::XvfbDisplay::Available()) GTEST_SKIP() << "Xvfb and xdotool are not installed";
    testkit::XvfbDisplay display("1280x720x24");
    ASSERT_TRUE(display.started()) << "Xvfb did not start";
    testkit::TempDir scratch{"first-start"};
    const fs::path keep = ScreenshotFolder(scratch.path());
    const fs::path data = scratch.path() / "data";
    // Where a tutorial page's close control sits: yellow once it shows.
    const Vector2 close{0, -260};
    auto closeShown = [&](testkit::Window& game, const Image& img) {
        const auto [x, y] = game.Pixel(Side::Center, close);
        return !img.empty() && testkit::Fraction(img, x - 60, y - 10, x + 60, y + 10, testkit::Yellow) > 0.5f;
    };
    {
        testkit::Window game(data, scratch.path() / "run1", kWidth, kHeight, "C", 1717);
        ASSERT_TRUE(game.Found()) << "no window";
        ASSERT_TRUE(game.Ready(keep)) << "the start control never showed";
        EXPECT_FALSE(closeShown(game, game.Shot("exe_menu", keep)));
        game.Click(Side::Bottom, {0, 215});
        // Each page's control shows a second after the page; a click on it turns the page.
        int clicks = 0;
        for (; clicks < 12 && testkit::Saved(data).Int("TutorialFinished") != 1; ++clicks) {
            bool shown = false;
            for (int i = 0; i < 20 && !shown; ++i) shown = closeShown(game, game.Shot("exe_tutorial", keep));
            ASSERT_TRUE(shown) << "no tutorial page with its close control after " << clicks << " clicks";
            game.Click(Side::Center, close);
        }
        EXPECT_EQ(testkit::Saved(data).Int("TutorialFinished"), 1);
        EXPECT_GE(clicks, 4) << "one click for each of the four pages";
        testkit::Sleep(2.0);
        EXPECT_FALSE(closeShown(game, game.Shot("exe_match", keep)));
        testkit::GameRun run = game.Stop();
        EXPECT_EQ(run.summary["result"], "unfinished") << run.out << run.err;
        EXPECT_NE(run.summary["time"], "0:00") << "the match clock runs once the pages are closed";
    }
    testkit::Window again(data, scratch.path() / "run2", kWidth, kHeight, "C", 1717);
    ASSERT_TRUE(again.Found()) << "no window";
    ASSERT_TRUE(again.Ready(keep)) << "the start control never showed";
    again.Click(Side::Bottom, {0, 215});
    testkit::Sleep(1.5);  // long enough for a page's close control, had a page opened
    EXPECT_FALSE(closeShown(again, again.Shot("exe_restart_match", keep))) << "the tutorial came back";
    testkit::GameRun run = again.Stop();
    EXPECT_NE(run.summary["time"], "0:00") << run.out << run.err;
}

}  // namespace
}  // namespace brim
