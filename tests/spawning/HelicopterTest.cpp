// The victory helicopter: its aim speed by distance, the flight in from 100 units, the hover
// and its bobbing, and the whole game's win bringing it over the winner.
#include "game/spawning/Helicopter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Noise.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/match/GameManager.h"
#include "game/match/MatchDriver.h"
#include "tests/integration/HeadlessGame.h"

namespace brim {
namespace {

// Leaves height out, since the helicopter flies at 12 and bobs while the rig is on the ground.
float Horizontal(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(HelicopterAim, SpeedByHorizontalDistance) {
    struct Case {
        float distance, speed;
    };
    // With a top speed of 30 and a stopping distance of 10, the speed is 0 up to 10 units and
    // rises in a straight line from there: 11 gives 3, 15 gives 15 and 20 gives the full 30, which
    // then holds at any greater distance.
    for (const Case& c : {Case{100, 30}, Case{20, 30}, Case{15, 15}, Case{11, 3}, Case{10, 0}, Case{4, 0}, Case{0, 0}})
        EXPECT_FLOAT_EQ(Helicopter::TargetSpeed(c.distance, 30, 10), c.speed) << c.distance;
}

// A rig at the origin and the helicopter with its body, as the scene has them.
class HelicopterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed keeps whatever is drawn at random the same from run to run.
        Random::Seed(5);
        scene.BuildScene("sky", [&](Scene& s) {
            rig = &s.CreateObject("GameCamera");
            rig->SetTag("GameCamera");
            GameObject& obj = s.CreateObject("Helicopter");
            heli = &obj.AddComponent<Helicopter>();
            heli->model = &s.CreateObject("Model", &obj);
            heli->flyHeight = 12.0f;
            // Parked from the start, as in the game, so it is Active() that has to wake it.
            obj.SetActive(false);
        });
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(0.02);
    }
    Vector3 At() const { return heli->transform().position(); }

    Scene scene;
    GameObject* rig = nullptr;
    Helicopter* heli = nullptr;
};

TEST_F(HelicopterTest, ArrivesFrom100UnitsAwayAndComesToRestOverTheRig) {
    rig->transform().SetPosition({40, 0, -25});
    heli->Active();
    EXPECT_TRUE(heli->gameObject().activeSelf());
    EXPECT_NEAR(Horizontal(At(), rig->transform().position()), 100.0f, 1e-3f);
    EXPECT_EQ(heli->target.get(), rig);

    Steps(1);
    EXPECT_FLOAT_EQ(heli->targetSpeed, 30.0f) << "full speed at 100 units";
    // 50 × 0.02 adds 1 unit per second with each step, so the ten further steps below bring the
    // speed to 11.
    EXPECT_NEAR(heli->currentSpeed, 50.0f * 0.02f, 1e-5f) << "from rest at 50 per second per second";
    Steps(10);
    EXPECT_NEAR(heli->currentSpeed, 11 * 50.0f * 0.02f, 1e-4f);

    float closest = 1e9f;
    // 1500 steps are 30 seconds, far more than 100 units take at a speed of 30, so the checks
    // after the loop see the hover and not the approach.
    for (int i = 0; i < 1500; ++i) {
        Steps(1);
        closest = std::min(closest, heli->distance);
        EXPECT_LE(heli->currentSpeed, 30.0f);
    }
    EXPECT_LT(heli->distance, 12.0f) << "hovers over the rig";
    EXPECT_LT(heli->currentSpeed, 2.0f) << "at rest, give or take the overshoot of a step";
    // Works out the bob again from the scene's time after the last step. The noise must be sampled
    // at that same time, or the height would not match to 1e-4.
    const float n = PerlinNoise2D(static_cast<float>(scene.time().time) * heli->xScale, 0.0f);
    EXPECT_NEAR(At().y, 12.0f + n, 1e-4f) << "bobbing over its flying height";
    const Vector3 tilt = heli->model->transform().localEulerAngles();
    // DeltaAngle takes the short way round, so a tilt of 359 counts as 1 degree off level.
    EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(tilt.x, 0.0f)), 0.0f, 2.0f) << "level once slow";
}

TEST_F(HelicopterTest, TheTiltIsHalfTheClampedSpeedAtTheNormalStep) {
    // 300 units is far beyond the slowing range, so the aim speed stays at 30 through the step.
    rig->transform().SetPosition({0, 0, 300});
    heli->Active();
    heli->transform().SetPosition({0, 12, 0});  // nose straight at the rig: no turn, no bank
    heli->currentSpeed = 29.0f;  // 30 after this step's acceleration
    Steps(1);
    const Vector3 tilt = heli->model->transform().localEulerAngles();
    // Half of the 30 reached in this step is 15 degrees.
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, tilt.x), 15.0f, 0.05f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, tilt.z), 0.0f, 0.05f);
}

TEST_F(HelicopterTest, SpeedCarriesOverToTheNextVictoryAndUnactiveParks) {
    heli->Active();
    // 20 steps reach a speed of about 20, well under the top speed of 30. The single step after
    // the second Active() must therefore show about 21; a speed set back to zero would show 1.
    Steps(20);
    const float speed = heli->currentSpeed;
    heli->Unactive();
    EXPECT_FALSE(heli->gameObject().activeSelf());
    Steps(10);
    EXPECT_FLOAT_EQ(heli->currentSpeed, speed) << "no steps while parked";
    heli->Active();
    Steps(1);
    EXPECT_NEAR(heli->currentSpeed, std::min(30.0f, speed + 1.0f), 1e-4f);
}

// The last survivor left by the simulation: the whole game wins and the helicopter comes in.
TEST(HelicopterInTheGame, AWinBringsItOverTheWinner) {
    testkit::HeadlessGame game{83};
    ASSERT_TRUE(game.loaded);
    Scene& scene = game.scene;
    MatchDriver driver{scene};
    // Advances the game frame by frame for at most the given simulated seconds. The condition is
    // tested before each frame and once more at the end, so one met by the very last frame still
    // counts.
    const auto runUntil = [&](const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += testkit::HeadlessGame::kFrame) {
            if (done()) return true;
            game.Frame();
        }
        return done();
    };
    // The start button shows that the menu is up, which PressStart needs.
    ASSERT_TRUE(runUntil([&] { return scene.Find("StartGameButton") != nullptr; }, 30.0));
    auto* heli = dynamic_cast<Helicopter*>(game.manager().helicopter.get());
    ASSERT_NE(heli, nullptr);
    GameObject* obj = &heli->gameObject();
    EXPECT_FALSE(obj->activeSelf()) << "parked until a win";
    ASSERT_TRUE(driver.PressStart());
    game.Frame();
    while (GameManager::leftSurvivorCount > 1 && GameManager::gameState == GameState::Start) driver.SimulatedDeath();
    // The loop also ends if the match leaves Start early, so the state is checked here: End, with
    // the helicopter active, is what a win should give.
    ASSERT_EQ(GameManager::gameState, GameState::End);
    ASSERT_TRUE(obj->activeSelf());
    const GameObject* rig = scene.FindWithTag("GameCamera");
    EXPECT_NEAR(Horizontal(obj->transform().position(), rig->transform().position()), 100.0f, 1.0f);

    // Zero is ruled out so that a distance not yet worked out by a step cannot pass for an
    // arrival.
    ASSERT_TRUE(runUntil([&] { return heli->distance > 0 && heli->distance < 12.0f; }, 20.0)) << heli->distance;
    // Over the winner and in the picture.
    const Camera* cam = Camera::Main(scene);
    ASSERT_NE(cam, nullptr);
    // Viewport coordinates run from 0 to 1 across the picture, so the bounds below keep the
    // helicopter at least a tenth away from each edge.
    const Vector3 v = cam->WorldToViewportPoint(obj->transform().position());
    EXPECT_GT(v.x, 0.1f);
    EXPECT_LT(v.x, 0.9f);
    EXPECT_GT(v.y, 0.1f);
    EXPECT_LT(v.y, 0.9f);

    // The match reset parks it (the result screen's way there may first ask for a rating).
    game.manager().gameResetSystem->ResetAll();
    EXPECT_FALSE(obj->activeSelf()) << "the reset parks it";
}

}  // namespace
}  // namespace brim
