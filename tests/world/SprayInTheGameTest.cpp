// The water spray as it runs in the assembled game: the player's car, set down before one
// of the island's rivers, drives through it on its own; the spray and its hiss start as it
// reaches the water and stop once it is out on the far bank.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/match/MatchDriver.h"
#include "game/world/CarSprayOfWaterTrigger.h"
#include "game/world/SprayOfWater.h"
#include "tests/integration/HeadlessGame.h"
#include "tests/world/RiverCrossing.h"

namespace brim {
namespace {

// Starts a match through the menu as a player would, then finds the player's car and the water
// trigger on it. The helpers look at the direct children of the trigger's object, so a spray that
// has been detached no longer counts.
class SprayInTheGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the body can use player
        // and spray without checking them again.
        ASSERT_TRUE(game.loaded);
        MatchDriver driver{game.scene};
        // The start button may take a while to appear; the loop stops as soon as it does and gives
        // up after 600 frames.
        for (int i = 0; i < 600 && !game.scene.Find("StartGameButton"); ++i) game.Frame();
        ASSERT_TRUE(driver.PressStart());
        for (int i = 0; i < 30; ++i) game.Frame();
        player = game.scene.FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        spray = player->GetComponentInChildren<CarSprayOfWaterTrigger>();
        ASSERT_NE(spray, nullptr);
    }
    // Sprays riding on the player's car.
    int Sprays() const {
        int n = 0;
        for (const auto& c : spray->gameObject().children()) n += c->GetComponent<SprayOfWater>() ? 1 : 0;
        return n;
    }
    // Looks for a looping source that holds the hiss clip; it does not ask whether the source is
    // playing.
    bool Hissing() const {
        for (const auto& c : spray->gameObject().children())
            if (const auto* s = c->GetComponent<AudioSource>(); s && s->loop && s->clip == spray->audioClip2) return true;
        return false;
    }

    testkit::HeadlessGame game{5};
    GameObject* player = nullptr;
    CarSprayOfWaterTrigger* spray = nullptr;
};

TEST_F(SprayInTheGameTest, ACarDrivingThroughARiverSpraysWhileInItAndStopsOnTheFarBank) {
    // Approach moves the car and needs the scenery to catch up, so it gets a callback that turns
    // seconds into whole game frames.
    const auto river = worldkit::RiverCrossing::Approach(game.scene, game.physics, *player, [&](double seconds) {
        for (double t = 0; t < seconds; t += testkit::HeadlessGame::kFrame) game.Frame();
    });
    ASSERT_TRUE(river) << "a clear way across a river near the birth point";
    const float wetFrom = river->wetFrom, wetTo = river->wetTo;
    // Starting 25 short leaves a dry stretch longer than reach, where the count of entered volumes
    // must stay zero.
    river->SetBefore(*player, 25.0f);

    const float reach = 2.5f;  // half the trigger's length, with a step's travel
    // Far below any z on the course, these values mean not yet seen; the check against -1e8 relies
    // on that.
    float startedAt = -1e9f, stoppedAt = -1e9f;
    Ref<SprayOfWater> first;
    bool oneSpray = true, hissed = false;
    // The frame cap ends the run if the car gets stuck. The 15 units past the bank must pass
    // before the stopped spray vanishes, because the checks after the loop still use it.
    for (int i = 0; i < 60 * 30 && player->transform().position().z < wetTo + 15.0f; ++i) {
        game.Frame();
        const float z = player->transform().position().z;
        if (spray->sprayOfWater && !first) {
            first = spray->sprayOfWater;
            startedAt = z;
            EXPECT_EQ(first->gameObject().parent(), &spray->gameObject()) << "rides with the car";
        }
        if (first) {
            // While the trigger holds a spray, exactly one must ride on the car and it must be the
            // first; once the trigger lets go, none may.
            oneSpray = oneSpray && Sprays() == (spray->sprayOfWater ? 1 : 0) &&
                       (!spray->sprayOfWater || spray->sprayOfWater.get() == first.get());
            hissed = hissed || Hissing();
        }
        // Records the first stop alone, so a spray that cut out between two touching volumes would
        // leave a z in mid-river and fail the far bank check.
        if (first && !spray->sprayOfWater && stoppedAt < -1e8f) stoppedAt = z;
        if (z < wetFrom - reach) {
            EXPECT_EQ(spray->enterCount, 0) << "dry at z " << z;
        }
    }
    ASSERT_GT(player->transform().position().z, wetTo + 15.0f) << "the car crossed the river";
    ASSERT_TRUE(first) << "the spray started";
    EXPECT_NEAR(startedAt, wetFrom, 2 * reach) << "as the car reached the water";
    EXPECT_TRUE(oneSpray) << "one spray however many volumes the car is in";
    EXPECT_TRUE(hissed) << "the water's hiss plays with it";
    EXPECT_NEAR(stoppedAt, wetTo, 2 * reach) << "stopped as the car left the water";
    EXPECT_EQ(spray->enterCount, 0);
    EXPECT_FALSE(Hissing());
    EXPECT_EQ(first->gameObject().parent(), nullptr) << "the last drops stay where the car left";
    for (int i = 0; i < 70; ++i) game.Frame();
    EXPECT_FALSE(first) << "gone a second later";
    EXPECT_EQ(Sprays(), 0);
}

}  // namespace
}  // namespace brim
