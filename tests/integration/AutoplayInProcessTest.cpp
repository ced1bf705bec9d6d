// A whole seeded match on the real island with the autopilot at the wheel, watched frame by
// frame from inside: counters never go negative, every car reports its death once, and
// the end agrees with the cars that died and the off-screen deaths.
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/Label.h"
#include "game/combat/FireControlSystem.h"
#include "game/match/Autopilot.h"
#include "game/match/GameManager.h"
#include "game/match/GameResetSystem.h"
#include "game/match/MatchSummary.h"
#include "game/spawning/PoisonGas.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/PlayerCarControl.h"
#include "tests/integration/HeadlessGame.h"

namespace brim {
namespace {

// Far more than a match lasts; only keeps a broken build from running forever.
constexpr double kSimulatedLimit = 900.0;

class AutoplayInProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.loaded);
        autopilot = &game.AddAutopilot();
    }

    // Inactive in stand-by, so reached through the manager rather than by name.
    const PoisonGas* FindGas() const { return dynamic_cast<const PoisonGas*>(game.manager().poisonGas.get()); }

    testkit::HeadlessGame game{7};
    Scene& scene = game.scene;
    Ref<Autopilot> autopilot;
};

// What one car did over the match, as seen from outside it.
struct CarRecord {
    bool isAI = false;
    int deaths = 0;
    bool wasDestroyed = false;
};

TEST_F(AutoplayInProcessTest, OneMatchFromStartToResultScreen) {
    // By survivor id: unique within a match, unlike addresses, which new cars reuse.
    std::map<int, CarRecord> cars;
    int leftAtStart = -1;
    int leftAtEnd = -1;  // when the match ended for the player; cars fight on until the result screen
    int steeredLeft = 0, steeredRight = 0;  // frames the player's driver held a side by touch
    bool started = false;
    double simulated = 0.0;
    const PoisonGas* gas = FindGas();
    ASSERT_NE(gas, nullptr);
    float gasSizeAtStart = 0.0f, gasSizeAtEnd = 0.0f;
    while (!autopilot->finished() && simulated < kSimulatedLimit) {
        game.Frame();
        simulated += testkit::HeadlessGame::kFrame;
        const GameManager& gm = game.manager();
        if (GameManager::gameState == GameState::Start && !started) {
            started = true;
            leftAtStart = GameManager::leftSurvivorCount;
            gasSizeAtStart = gas ? gas->nowSize : 0.0f;
        }
        if (!started) continue;
        if (GameManager::gameState != GameState::StandBy) gasSizeAtEnd = gas->nowSize;
        if (GameManager::gameState == GameState::End && leftAtEnd < 0) leftAtEnd = GameManager::leftSurvivorCount;
        ASSERT_GE(GameManager::leftSurvivorCount, 1);
        ASSERT_GE(GameManager::liveSurvivorCount, 0);
        ASSERT_GE(GameManager::leftSurvivorCount, GameManager::liveSurvivorCount);
        ASSERT_GE(gm.playerKills, 0);
        ASSERT_GE(gm.getMoney, 0);
        if (GameObject* player = scene.FindWithTag("Player"))
            if (const auto* driver = player->GetComponent<PlayerCarControl>()) {
                steeredLeft += driver->leftTouchID != PlayerCarControl::NoTouch ? 1 : 0;
                steeredRight += driver->rightTouchID != PlayerCarControl::NoTouch ? 1 : 0;
            }
        for (const auto& ref : GameResetSystem::cars) {
            const Car* car = ref.get();
            if (!car) continue;
            ASSERT_GE(car->nowHp, 0);
            CarRecord& rec = cars[car->id];
            rec.isAI = car->isAI;
            if (car->beDestroy && !rec.wasDestroyed) ++rec.deaths;
            rec.wasDestroyed = car->beDestroy;
            // A gunner never holds its own car's core.
            if (auto* gunner = dynamic_cast<const FireControlSystem*>(car->fireControlSystem.get())) {
                ASSERT_TRUE(!gunner->target || gunner->target.get() != car->carCore.get());
            }
        }
    }
    ASSERT_TRUE(autopilot->finished()) << "the match reached its result screen within " << kSimulatedLimit << " s";
    EXPECT_EQ(leftAtStart, GameManager::MatchSurvivors);

    int computerDeaths = 0, playerDeaths = 0;
    for (const auto& [id, rec] : cars) {
        EXPECT_LE(rec.deaths, 1) << "a car dies once";
        (rec.isAI ? computerDeaths : playerDeaths) += rec.deaths;
    }
    const MatchSummary summary = MatchSummary::Of(scene);
    const GameManager& gm = game.manager();
    // Every survivor lost is a computer car that died or an off-screen death of the
    // background simulation, which never takes the cars' own deaths.
    const int lost = GameManager::MatchSurvivors - GameManager::leftSurvivorCount;
    EXPECT_GE(lost, computerDeaths);
    EXPECT_LT(gasSizeAtEnd, gasSizeAtStart) << "the gas closed during the match";
    EXPECT_LE(gm.playerKills, computerDeaths);
    EXPECT_EQ(summary.rank, leftAtEnd);
    EXPECT_LE(GameManager::leftSurvivorCount, leftAtEnd);
    ASSERT_TRUE(gm.nowSurvivorCount_UIlabel);
    EXPECT_EQ(gm.nowSurvivorCount_UIlabel->text, std::to_string(summary.rank)) << "the survivors shown agree with the rank";
    if (summary.result == "defeat") {
        EXPECT_EQ(playerDeaths, 1);
        EXPECT_EQ(summary.coins, summary.kills * 1) << "the first car pays one coin a kill";
    } else {
        EXPECT_EQ(summary.result, "victory");
        EXPECT_EQ(summary.rank, 1);
        EXPECT_EQ(summary.coins, summary.kills + GameManager::WinBonus);
    }
    EXPECT_GT(computerDeaths, 0) << "the computer cars fight";
    EXPECT_GT(steeredLeft, 0) << "the autopilot's thumbs reach the player's driver";
    EXPECT_GT(steeredRight, 0);
}

}  // namespace
}  // namespace brim
