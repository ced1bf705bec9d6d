// The time between matches as a player meets it: the real game in a real X window, driven
// by xdotool clicks, drags and keys, checked through the save data and the game's own F12
// screenshots. The screenshots stay in the temp dir, or in $BRIMHAUL_SCREENSHOTS when set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UIAnchor.h"
#include "game/scene/VehicleAssembly.h"
#include "tests/support/GameWindow.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbDisplay.h"

namespace brim {
namespace {

namespace fs = std::filesystem;
using Side = UIAnchor::Side;
using testkit::Fraction;
using testkit::Saved;
using testkit::Sleep;
using testkit::Window;
using testkit::Yellow;

float Brightness(const Image& img) {
    double sum = 0;
    for (int y = 0; y < img.height; y += 4)
        for (int x = 0; x < img.width; x += 4) sum += img.Luma(x, y);
    return static_cast<float>(sum / ((img.height / 4) * (img.width / 4)));
}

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
