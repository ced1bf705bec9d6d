// The island's mood as a player sees it, drawn off screen through the real renderer: the four
// lighting set-ups, a cloud's shadow, the safe point's marker and a car's spray in a river.
// Each picture is kept in screenshots/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/ui/Sprite.h"
#include "game/hud/Flag.h"
#include "game/hud/FlagUI.h"
#include "game/match/GameManager.h"
#include "game/match/MatchDriver.h"
#include "game/spawning/PoisonGas.h"
#include "game/spawning/SafePoint.h"
#include "game/world/AmbientSystem.h"
#include "game/world/CloudSystem.h"
#include "game/world/CarSprayOfWaterTrigger.h"
#include "game/world/SprayOfWater.h"
#include "tests/support/GameScreen.h"
#include "tests/world/RiverCrossing.h"

namespace brim {
namespace {

class AtmosphereWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        DisplayOptions options;
        options.mode = DisplayOptions::Mode::Offscreen;
        options.window.width = 960;
        options.window.height = 540;
        std::string error;
        if (!game.Open(seed, options, error)) {
            if (!game.screen) GTEST_SKIP() << "no off-screen GL: " << error;
            FAIL() << error;
        }
        ASSERT_TRUE(game.RunUntil([&] { return scene.Find("StartGameButton") != nullptr; }, 30.0));
        ASSERT_TRUE(driver.PressStart());
        game.RunUntil([] { return false; }, 3.0);
        gm = &game.manager();
        player = scene.FindWithTag("Player");
        ASSERT_NE(player, nullptr);
    }
    void Frame(double dt = 1.0 / 30.0) { game.Frame(dt); }
    const Image& Shot(const std::string& name) {
        Frame();
        const Image& img = game.screen->renderer().lastFrame();
        std::filesystem::create_directories("screenshots");
        EXPECT_TRUE(img.WritePng("screenshots/" + name + ".png")) << name;
        return img;
    }
    static double Brightness(const Image& img) {
        double sum = 0;
        for (int y = 0; y < img.height; y += 4)
            for (int x = 0; x < img.width; x += 4) {
                const std::uint8_t* p = img.At(x, y);
                sum += p[0] + p[1] + p[2];
            }
        return sum / ((img.width / 4) * (img.height / 4) * 3.0);
    }

    std::uint64_t seed = 1618;
    testkit::GameScreen game;
    Scene& scene = game.scene;
    MatchDriver driver{scene};
    GameManager* gm = nullptr;
    GameObject* player = nullptr;
};

TEST_F(AtmosphereWindowTest, FourLightingSetUpsACloudShadowAndTheSafePointMarker) {
    auto* ambient = dynamic_cast<AmbientSystem*>(gm->ambientSystem.get());
    ASSERT_NE(ambient, nullptr);
    double noon = 0, night = 0;
    struct SetUp {
        const char* name;
        int index;
    };
    for (const SetUp s : {SetUp{"morning", 0}, SetUp{"noon", 1}, SetUp{"sunset", 2}, SetUp{"night", 3}}) {
        switch (s.index) {
            case 0: ambient->Morning(); break;
            case 1: ambient->Noon(); break;
            case 2: ambient->Sunset(); break;
            default: ambient->Night(); break;
        }
        const double b = Brightness(Shot(std::string("light_") + s.name));
        if (s.index == 1) noon = b;
        if (s.index == 3) night = b;
    }
    EXPECT_LT(night, noon * 0.8) << "night is darker than noon";
    ambient->Noon();

    // A cloud right over the car: its shadow darkens the ground there.
    auto* clouds = dynamic_cast<CloudSystem*>(gm->cloudSystem.get());
    ASSERT_NE(clouds, nullptr);
    const Camera& cam = *Camera::Main(scene);
    const Vector3 car = player->transform().position();
    const Vector3 ground = car + Vector3{12, 0, 12};
    const Vector3 px = cam.WorldToScreenPoint(ground);
    const Image& before = Shot("cloud_before");
    const int lumBefore = before.At(static_cast<int>(px.x), static_cast<int>(px.y))[1];
    for (const auto& c : clouds->clouds)
        if (c) scene.Destroy(*c);
    clouds->clouds.clear();
    // The shadow falls along the light: put the cloud up the light's ray from the ground point.
    Light* sun = ambient->ambientlLights[AmbientSystem::NoonSetUp]->GetComponent<Light>();
    const Vector3 toSun = sun->transform().forward() * -1.0f;
    const Vector3 over = ground + toSun * (CloudSystem::Height / toSun.y);
    ASSERT_TRUE(clouds->PlaceCloud(over + Vector3{30, 0, 30}));
    const Image& shaded = Shot("cloud_shadow");
    const int lumAfter = shaded.At(static_cast<int>(px.x), static_cast<int>(px.y))[1];
    EXPECT_LT(lumAfter, lumBefore * 0.85) << "the cloud's shadow on the ground";

    // The gas's centre, and with it the safe point, 150 units to the side: its marker shows.
    PoisonGas* gas = nullptr;
    for (const auto& r : scene.roots())
        if (auto* g = r->GetComponentInChildren<PoisonGas>()) gas = g;
    ASSERT_NE(gas, nullptr);
    gas->transform().SetPosition(car + Vector3{150, 10, 0});
    gas->targetPosition = gas->transform().position();
    for (int i = 0; i < 5; ++i) Frame();
    SafePoint* safe = nullptr;
    for (const auto& r : scene.roots())
        if (auto* s = r->GetComponent<SafePoint>()) safe = s;
    ASSERT_NE(safe, nullptr);
    const Flag* flag = safe->gameObject().GetComponent<Flag>();
    ASSERT_NE(flag, nullptr) << "the safe point carries a marker during the match";
    EXPECT_EQ(flag->state, Flag::show);
    ASSERT_TRUE(flag->flagUI);
    EXPECT_TRUE(flag->flagUI->gameObject().activeSelf());
    EXPECT_EQ(flag->flagUI->uiSprite->spriteName, "Arrow");
    Shot("safe_point_marker");

}

// Born near a river.
class SprayWindowTest : public AtmosphereWindowTest {
protected:
    SprayWindowTest() { seed = 5; }
};

// The player's car driving into a river throws up spray behind it, drawn where the car is.
TEST_F(SprayWindowTest, TheSprayOfACarInARiver) {
    const auto river = worldkit::RiverCrossing::Approach(scene, game.physics, *player, [&](double seconds) {
        game.RunUntil([] { return false; }, seconds);
    });
    ASSERT_TRUE(river) << "a clear way across a river near the birth point";
    river->SetBefore(*player, 12.0f);
    auto* trigger = player->GetComponentInChildren<CarSprayOfWaterTrigger>();
    ASSERT_NE(trigger, nullptr);
    // Far enough in for the drops to have flown up and back.
    ASSERT_TRUE(game.RunUntil([&] { return trigger->sprayOfWater && player->transform().position().z > river->wetFrom + 8; },
                              15.0, 1.0 / 30.0))
        << "the car drove into the water";
    ASSERT_LT(player->transform().position().z, river->wetTo - 3) << "and is still in it";
    const Image shot = Shot("spray");

    // The same frame without the drops: they are what changes around the car.
    trigger->sprayOfWater->gameObject().SetActive(false);
    game.Frame(0.0);
    const Image& without = game.screen->renderer().lastFrame();
    const Vector3 car = Camera::Main(scene)->WorldToScreenPoint(player->transform().position());
    const int changed = testkit::ChangedPixels(shot, without, car, shot.height / 6);
    EXPECT_GT(changed, 150) << "spray drops around the car in the picture";
}

}  // namespace
}  // namespace brim
