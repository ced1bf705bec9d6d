// How the player's match ended, as the run's summary names it: each end brought about in
// the real game scene the way a match brings it about.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/combat/Bullet.h"
#include "game/combat/Rocket.h"
#include "game/match/GamePool.h"
#include "game/match/MatchDriver.h"
#include "game/match/MatchSummary.h"
#include "game/spawning/PoisonGas.h"
#include "game/vehicles/Car.h"
#include "tests/integration/HeadlessGame.h"

namespace brim {
namespace {

constexpr int kAttacker = 50;  // a computer car's id; the player has 0

// A projectile from `pool` a few metres ahead of the car, flying back at it.
template <typename Projectile>
void FireAt(const Ref<GameObjectPool>& pool, Car& car, int damage) {
    ASSERT_TRUE(pool);
    const Transform& t = car.transform();
    const Vector3 from = t.position() + t.forward() * 10.0f + Vector3{0, 1, 0};
    const Vector3 to = car.carCore->transform().position();
    GameObject* shot = pool->Spawn(from, Quaternion::LookRotation(to - from));
    ASSERT_NE(shot, nullptr);
    shot->GetComponent<Projectile>()->Active(kAttacker, damage);
}

struct EndCase {
    const char* name;
    const char* end;
    std::function<void(testkit::HeadlessGame&, Car&)> bringAbout;
};

class EndCauseTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndCauseTest, TheSummaryNamesHowThePlayersMatchEnded) {
    const EndCase& c = GetParam();
    testkit::HeadlessGame game{22};
    ASSERT_TRUE(game.loaded);
    MatchDriver driver(game.scene);
    for (int i = 0; i < 600 && !driver.PressStart(); ++i) game.Frame();
    game.Frame();
    ASSERT_EQ(GameManager::gameState, GameState::Start);
    GameObject* player = game.scene.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    Car& car = *player->GetComponent<Car>();
    // Every survivor left counts as a car already, so no computer car comes to interfere.
    GameManager::liveSurvivorCount = GameManager::leftSurvivorCount;
    for (int i = 0; i < 30; ++i) game.Frame();
    EXPECT_EQ(MatchSummary::Of(game.scene).end, "none") << "still in play";

    c.bringAbout(game, car);
    for (int i = 0; i < 20 * 60 && GameManager::gameState != GameState::End; ++i) game.Frame();
    ASSERT_EQ(GameManager::gameState, GameState::End);
    const MatchSummary summary = MatchSummary::Of(game.scene);
    EXPECT_EQ(summary.end, c.end);
    EXPECT_EQ(summary.result, std::string(c.end) == "victory" ? "victory" : "defeat");
    EXPECT_EQ(summary.car, "OldCar");
    EXPECT_NE(summary.Text().find(std::string(" end=") + c.end + " car=OldCar"), std::string::npos) << summary.Text();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndCauseTest,
    ::testing::Values(
        EndCase{"LastSurvivor", "victory",
                [](testkit::HeadlessGame& game, Car&) {
                    while (GameManager::leftSurvivorCount > 1) game.manager().SurvivorDie_Simulation();
                }},
        EndCase{"LastHeartToABullet", "gunned",
                [](testkit::HeadlessGame&, Car& car) {
                    car.nowHp = 1;
                    FireAt<Bullet>(GamePool::bulletPool, car, 1);
                }},
        EndCase{"RocketBlast", "blown",
                [](testkit::HeadlessGame&, Car& car) { FireAt<Rocket>(GamePool::rocketPool, car, car.nowHp + 1); }},
        EndCase{"FallenOffTheIsland", "drowned",
                [](testkit::HeadlessGame&, Car& car) {
                    const Vector3 p = car.transform().position();
                    car.transform().SetPosition({p.x, Car::DrownHeight - 5.0f, p.z});
                }},
        EndCase{"GasClosedPastTheCar", "gas",
                [](testkit::HeadlessGame& game, Car& car) {
                    car.nowHp = 1;
                    auto* gas = dynamic_cast<PoisonGas*>(game.manager().poisonGas.get());
                    ASSERT_NE(gas, nullptr);
                    gas->nowSize = gas->minSize;  // the circle at its smallest, far from the birth point
                }}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brim
