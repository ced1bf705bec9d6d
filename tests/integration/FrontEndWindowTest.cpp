// The time between matches as a player meets it: the real game in a real X window, driven
// by xdotool clicks, drags and keys, checked through the save data and the game's own F12
// screenshots. The screenshots stay in the temp dir, or in $BRIMHAUL_SCREENSHOTS when set.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/SqliteStore.h"
#include "engine/render/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UIAnchor.h"
#include "game/match/PlayerInformation.h"
#include "game/scene/VehicleAssembly.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbDisplay.h"

namespace brim {
namespace {

namespace fs = std::filesystem;
using Side = UIAnchor::Side;

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000))); }

bool Xdotool(const std::string& args) { return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0; }

// The fraction of pixels in a box (pixels, top-left origin) that pass `test`.
template <class Test>
float Fraction(const Image& img, int x0, int y0, int x1, int y1, Test test) {
    int hit = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = img.At(x, img.height - 1 - y);
            ++all;
            if (test(p[0], p[1], p[2])) ++hit;
        }
    return all ? static_cast<float>(hit) / static_cast<float>(all) : 0.0f;
}

bool Yellow(int r, int g, int b) { return r > 170 && g > 120 && b < 90 && r > b + 100; }

float Brightness(const Image& img) {
    double sum = 0;
    for (int y = 0; y < img.height; y += 4)
        for (int x = 0; x < img.width; x += 4) sum += img.Luma(x, y);
    return static_cast<float>(sum / ((img.height / 4) * (img.width / 4)));
}

// One run of the game in a window of the given size, on the shared save data.
class Window {
public:
    Window(const fs::path& dataDir, const fs::path& scratch, int width, int height, const std::string& lang)
        : data_(dataDir), scratch_(scratch), w_(width), h_(height) {
        fs::create_directories(scratch_);
        testkit::GameLaunch launch;
        launch.args = {"--data-dir", dataDir.string(), "--seed", "15", "--window",
                       std::to_string(width) + "x" + std::to_string(height)};
        launch.env = {{"LANG", lang}, {"LANGUAGE", std::nullopt}, {"LC_ALL", std::nullopt},
                      {"LC_MESSAGES", std::nullopt}, {"SDL_VIDEODRIVER", "x11"}};
        pid_ = testkit::StartGame(launch, scratch_);
    }
    ~Window() {
        if (pid_ > 0) Stop();
    }

    bool Found() {
        for (int i = 0; i < 120 && window_.empty(); ++i) {
            FILE* p = popen("xdotool search --name '^Brimhaul$' 2>/dev/null", "r");
            char buf[64] = {};
            if (p && std::fgets(buf, sizeof buf, p)) window_ = std::to_string(std::atol(buf));
            if (p) pclose(p);
            if (window_.empty()) Sleep(0.5);
        }
        return !window_.empty();
    }
    // The game's view of the UI: 720 units tall, at least 1000 wide.
    Vector2 Virtual() const {
        const float aspect = static_cast<float>(w_) / static_cast<float>(h_);
        return aspect * 720.0f >= 1000.0f ? Vector2{720.0f * aspect, 720.0f} : Vector2{1000.0f, 1000.0f / aspect};
    }
    // A control's pixel from its anchor and offset in UI units.
    std::pair<int, int> Pixel(Side side, Vector2 offset) const {
        const Vector2 v = Virtual();
        const Vector2 ui = UIAnchor::SidePoint(side, v) + offset;
        const float s = static_cast<float>(h_) / v.y;
        return {static_cast<int>(ui.x * s + w_ * 0.5f), static_cast<int>(h_ * 0.5f - ui.y * s)};
    }
    void Click(Side side, Vector2 offset) {
        const auto [x, y] = Pixel(side, offset);
        Xdotool("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) +
                " sleep 0.15 mousedown 1 sleep 0.15 mouseup 1");
        Sleep(0.6);
    }
    // With no window manager the keys go to the window under the pointer.
    void Key(const std::string& key) {
        const auto [x, y] = Pixel(Side::Center, {0, 0});
        Xdotool("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) + " key " + key);
        Sleep(0.6);
    }
    // A mouse drag across the middle of the screen, from and to fractions of its width.
    void Drag(float from, float to) {
        const int y = h_ / 2 + h_ / 10;
        std::ostringstream cmd;
        cmd << "mousemove --window " << window_ << " " << static_cast<int>(from * w_) << " " << y
            << " sleep 0.15 mousedown 1";
        for (int i = 1; i <= 6; ++i)
            cmd << " sleep 0.05 mousemove --window " << window_ << " " << static_cast<int>((from + (to - from) * i / 6) * w_)
                << " " << y;
        cmd << " sleep 0.15 mouseup 1";
        Xdotool(cmd.str());
        Sleep(1.0);
    }
    // F12 and the picture it writes; kept under `name` in the screenshot folder.
    Image Shot(const std::string& name, const fs::path& keep) {
        const fs::path folder = data_ / "screenshots";
        // The game numbers its pictures from 1 and never writes over one.
        const fs::path newest = folder / ("brimhaul-" + std::to_string(Count(folder) + 1) + ".png");
        Key("F12");
        std::error_code ec;
        for (int i = 0; i < 100 && !fs::exists(newest, ec); ++i) Sleep(0.2);
        Sleep(0.3);
        if (!fs::exists(newest, ec)) return {};
        const fs::path to = keep / (name + "_" + std::to_string(w_) + "x" + std::to_string(h_) + ".png");
        fs::copy_file(newest, to, fs::copy_options::overwrite_existing, ec);
        return Image::ReadPng(to.string());
    }
    // Waits for the main menu's start control.
    bool Ready(const fs::path& keep) {
        const auto [x, y] = Pixel(Side::Bottom, {0, 215});
        for (int i = 0; i < 30; ++i) {
            const Image img = Shot("waiting", keep);
            if (!img.empty() && Fraction(img, x - 40, y - 10, x + 40, y + 10, Yellow) > 0.5f) return true;
            Sleep(1.0);
        }
        return false;
    }
    testkit::GameRun Stop() {
        kill(pid_, SIGTERM);
        testkit::GameRun run = testkit::FinishGame(pid_, scratch_);
        pid_ = -1;
        return run;
    }

private:
    static int Count(const fs::path& folder) {
        std::error_code ec;
        int n = 0;
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); ++it) ++n;
        return n;
    }

    fs::path data_, scratch_;
    int w_, h_;
    pid_t pid_ = -1;
    std::string window_;
};

// The save data as it stands (the game writes it through at once).
struct Saved {
    explicit Saved(const fs::path& dataDir) : store(SqliteStore::Open(dataDir / "brimhaul.db", errors)) {}
    int Int(const char* key) { return store ? store->GetInt(key, -1) : -2; }
    std::string Text(const char* key, std::string_view absent = {}) {
        return store ? store->GetString(key, absent) : "";
    }
    std::string OwnCars() { return Text("OwnCars", PlayerInformation::DefaultOwnCars).substr(0, 3); }
    std::ostringstream errors;
    std::unique_ptr<SqliteStore> store;
};

int PriceOf(int storeIndex) {
    const std::string root = VehicleAssembly::DefaultAssetsRoot() + "/cars/";
    const auto roster = nlohmann::json::parse(assetfile::ReadText(root + "roster.json"), nullptr, false);
    const auto car = nlohmann::json::parse(
        assetfile::ReadText(root + roster["store"][storeIndex].get<std::string>() + ".json"), nullptr, false);
    return car.is_object() ? car["info"].value("money", -1) : -1;
}

class FrontEndWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testkit::XvfbDisplay::Available()) GTEST_SKIP() << "Xvfb and xdotool are not installed";
        display = std::make_unique<testkit::XvfbDisplay>("2400x1400x24");
        ASSERT_TRUE(display->started()) << "Xvfb did not start";
        const char* env = std::getenv("BRIMHAUL_SCREENSHOTS");
        keep = env && *env ? fs::path(env) : scratch.path() / "screenshots";
        fs::create_directories(keep);
        std::cout << "screenshots in " << keep.string() << std::endl;
    }

    testkit::TempDir scratch{"frontend"};
    fs::path keep;
    std::unique_ptr<testkit::XvfbDisplay> display;  // outlives the windows
};

TEST_F(FrontEndWindowTest, AStoreVisitAMatchAndOptionsThatSurviveARestart) {
    const fs::path data = scratch.path() / "data";
    const int taxi = PriceOf(1), next = PriceOf(2);
    ASSERT_GT(taxi, 0);
    ASSERT_GT(next, taxi);
    {
        fs::create_directories(data);
        Saved before(data);
        ASSERT_TRUE(before.store);
        before.store->SetInt("Money", taxi);  // enough for the taxi, too few for the car after it
        before.store->SetInt("TutorialFinished", 1);  // the first-match pages would freeze the match
        ASSERT_TRUE(before.store->Flush());
    }

    Window game(data, scratch.path() / "run1", 1280, 720, "C");
    ASSERT_TRUE(game.Found()) << "no window";
    ASSERT_TRUE(game.Ready(keep)) << "the start control never showed";
    const auto centre = game.Pixel(Side::Center, {0, 20});
    auto carYellow = [&](const Image& img) {
        return Fraction(img, centre.first - 90, centre.second - 70, centre.first + 90, centre.second + 70, Yellow);
    };
    const Image menu = game.Shot("menu_en", keep);
    const float oldCar = carYellow(menu);

    game.Click(Side::Left, {190, 40});  // the store
    const Image store = game.Shot("store_en", keep);
    // The garage's grey stage instead of the island's grass.
    auto grass = [](int r, int g, int b) { return g > 120 && g > r + 40 && g > b + 40; };
    EXPECT_LT(Fraction(store, 0, 0, store.width, store.height, grass), 0.02f);
    // Two cars on: too expensive, refused.
    game.Key("Right");
    game.Key("Right");
    game.Click(Side::Bottom, {0, 80});
    {
        Saved now(data);
        EXPECT_EQ(now.Int("Money"), taxi);
        EXPECT_EQ(now.OwnCars(), "100");
    }
    // Swipe back one car, to the taxi, and buy it with exactly enough.
    game.Drag(0.35f, 0.70f);
    game.Click(Side::Bottom, {0, 80});
    {
        Saved now(data);
        EXPECT_EQ(now.Int("Money"), 0);
        EXPECT_EQ(now.OwnCars(), "110");
    }
    game.Click(Side::BottomLeft, {170, 80});  // paint: its first colour, yellow
    game.Click(Side::Bottom, {0, 80});        // drive it
    {
        Saved now(data);
        EXPECT_EQ(now.Int("UsingCarIndex"), 1);
        EXPECT_EQ(now.Int("UsingCarColor"), 1) << "Yellow";
    }
    game.Click(Side::TopRight, {-120, -60});  // back
    const Image waiting = game.Shot("menu_after_store_en", keep);
    EXPECT_GT(carYellow(waiting), oldCar + 0.05f) << "the birth point shows the yellow taxi";

    // Options: the screen in both languages, then music and shadows off.
    game.Click(Side::TopRight, {-140, -70});
    game.Shot("options_en", keep);
    game.Click(Side::Center, {0, -70});  // language
    EXPECT_EQ(Saved(data).Text("Language"), Localization::kChinese);
    game.Shot("options_zh", keep);
    game.Click(Side::Center, {0, 150});  // music
    game.Click(Side::Center, {0, 40});   // shadows
    game.Click(Side::Center, {0, -190});  // back
    game.Shot("menu_zh", keep);
    game.Click(Side::Left, {190, 40});
    game.Shot("store_zh", keep);
    game.Key("Escape");
    {
        Saved now(data);
        EXPECT_EQ(now.Int("BGM"), 0);
        EXPECT_EQ(now.Int("Shadow"), 0);
    }

    // Enter starts; P pauses (the pause screen darkens the view), Escape resumes.
    game.Key("Return");
    Sleep(2.0);
    const Image playing = game.Shot("match", keep);
    const auto start = game.Pixel(Side::Bottom, {0, 215});
    EXPECT_LT(Fraction(playing, start.first - 40, start.second - 10, start.first + 40, start.second + 10, Yellow), 0.5f)
        << "the menu is gone";
    game.Key("p");
    const Image paused = game.Shot("paused", keep);
    EXPECT_LT(Brightness(paused), 0.75f * Brightness(playing));
    game.Key("Escape");
    const Image resumed = game.Shot("resumed", keep);
    EXPECT_GT(Brightness(resumed), 0.85f * Brightness(playing));
    testkit::GameRun first = game.Stop();
    EXPECT_EQ(first.summary["result"], "unfinished") << first.out << first.err;
    EXPECT_NE(first.summary["time"], "0:00") << "the match ran";

    // A restart keeps the options and the language; screens at a long phone's aspect.
    Window phone(data, scratch.path() / "run2", 2340, 1080, "C");
    ASSERT_TRUE(phone.Found());
    ASSERT_TRUE(phone.Ready(keep));
    {
        Saved now(data);
        EXPECT_EQ(now.Int("BGM"), 0) << "read at start, not reset";
        EXPECT_EQ(now.Int("Shadow"), 0);
        EXPECT_EQ(now.Text("Language"), Localization::kChinese);
    }
    phone.Shot("menu_zh", keep);
    phone.Click(Side::Left, {190, 40});
    phone.Shot("store_zh", keep);
    phone.Key("Escape");
    phone.Click(Side::TopRight, {-140, -70});
    phone.Shot("options_zh", keep);
    phone.Click(Side::Center, {0, -70});
    phone.Click(Side::Center, {0, 150});  // music on again
    phone.Click(Side::Center, {0, 40});   // shadows on again
    phone.Shot("options_en", keep);
    phone.Key("Escape");
    phone.Shot("menu_en", keep);
    phone.Click(Side::Left, {190, 40});
    phone.Shot("store_en", keep);
    phone.Stop();
    EXPECT_EQ(Saved(data).Int("BGM"), 1);

    // A portrait window: the UI shrinks to fit.
    Window portrait(data, scratch.path() / "run3", 720, 1280, "C");
    ASSERT_TRUE(portrait.Found());
    ASSERT_TRUE(portrait.Ready(keep));
    portrait.Shot("menu_en", keep);
    portrait.Click(Side::Left, {190, 40});
    portrait.Shot("store_en", keep);
    portrait.Key("Escape");
    portrait.Click(Side::TopRight, {-140, -70});
    portrait.Shot("options_en", keep);
    portrait.Stop();
}

}  // namespace
}  // namespace brim
