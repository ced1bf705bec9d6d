/*
 * Runs the off-screen happenings of a match on the scene's timers and checks them through the
 * survivor count, the message feed and the spawned items. Active starts the chains of steady
 * deaths, supply drops, plane crashes and fights. Each handler books its own next call by name, so
 * the tests read IsInvoking to see whether a chain lives and use CancelInvoke to isolate one. A
 * fight also leads to separate SurvivorDie2 deaths. The match state and counts are statics, so the
 * fixture sets them again before each test.
 */
#include "game/match/SimulationEventSystem.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "game/spawning/ItemCreater.h"
#include "tests/spawning/GasTestKit.h"

namespace brim::spawnkit {
namespace {

using Kind = GameBroadcastEventType;

class SimulationTest : public GasTest {
protected:
    void SetUp() override {
        GasTest::SetUp();
        GroundSquare(2000.0f, 2000.0f, 300.0f, "Road");
        safePoint->transform().SetPosition({2000.0f, 1.5f, 2000.0f});
        GameObject& creater = scene.CreateObject("ItemCreater");
        itemCreater = &creater.AddComponent<ItemCreater>();
        // The field is a bit mask, so the layer's index is shifted into its bit.
        itemCreater->layer = 1u << kGroundLayer;
        GameObject& obj = scene.CreateObject("SimulationEventSystem");
        simulation = &obj.AddComponent<SimulationEventSystem>();
        simulation->gameManager = manager;
        simulation->itemCreater = itemCreater;
        simulation->safePoint = safePoint;
        GameManager::gameState = GameState::Start;
        GameManager::leftSurvivorCount = GameManager::MatchSurvivors;
        // One live car leaves nearly the whole field to the off-screen deaths, which may not take
        // the count below the live cars.
        GameManager::liveSurvivorCount = 1;
    }

    // Gas deaths are left out of the sum, because the steady chain must never post one; a test
    // checks that kind for itself.
    int DeathLines() const {
        return feed->Count(Kind::SurvivorBeKilledWithGunDown) + feed->Count(Kind::SurvivorBeKilledWithExplosion) +
               feed->Count(Kind::SurvivorDrowned);
    }

    std::vector<GameObject*> Items() const {
        std::vector<GameObject*> out;
        // Entries that have become empty are skipped, so the result holds only objects that still
        // exist, in the order of the list.
        for (const auto& r : depot->made)
            if (r) out.push_back(r.get());
        return out;
    }

    Ref<ItemCreater> itemCreater;
    Ref<SimulationEventSystem> simulation;
};

TEST_F(SimulationTest, SteadyDeathsComeOnTheirTimersAndStopAtTwenty) {
    for (std::uint64_t seed : {1u, 2u}) {
        Random::Seed(seed);
        // The previous seed ran the count down to the floor, so it has to be refilled before the
        // chains are started again.
        GameManager::leftSurvivorCount = GameManager::MatchSurvivors;
        feed->lines.clear();
        simulation->Active();
        // The steady chain alone: the fights would take more.
        for (const char* other : {"Event1", "Event2", "Event3"}) simulation->CancelInvoke(other);
        std::vector<double> deaths;
        const double start = scene.time().time;
        int last = GameManager::leftSurvivorCount;
        // The hour of game time bounds the loop: if the chain stalls, the test fails at the
        // assertion below and does not hang.
        while (GameManager::leftSurvivorCount > SimulationEventSystem::SurvivorFloor &&
               scene.time().time - start < 3600.0) {
            Frames(10, 0.1);  // a check each second
            if (GameManager::leftSurvivorCount != last) {
                // Gaps are at least 15 s and the count is read once a second, so two steady deaths
                // can never fall between two readings.
                EXPECT_EQ(GameManager::leftSurvivorCount, last - 1) << "one at a time";
                last = GameManager::leftSurvivorCount;
                deaths.push_back(scene.time().time - start);
            }
        }
        ASSERT_EQ(GameManager::leftSurvivorCount, SimulationEventSystem::SurvivorFloor) << "seed " << seed;
        // 30 s is as long as the longest gap, so a call still booked at the floor has run by now.
        Seconds(30.0);
        EXPECT_EQ(GameManager::leftSurvivorCount, SimulationEventSystem::SurvivorFloor);
        EXPECT_FALSE(simulation->IsInvoking("SurvivorDie")) << "the chain has ended";
        ASSERT_GE(deaths.size(), 2u);
        EXPECT_GE(deaths[0], 15.0);
        EXPECT_LE(deaths[0], 300.0);
        EXPECT_EQ(feed->Count(Kind::SurvivorDrowningBeKilledWithPoison), 0) << "gas deaths are the cars' own";
        EXPECT_GE(DeathLines(), static_cast<int>(deaths.size()));
    }
}

TEST_F(SimulationTest, SteadyGapsAreFifteenToTwentyNineSeconds) {
    // The direct call takes a life at once and books the next, so the first gap is measured from
    // here.
    simulation->SurvivorDie();
    double lastDeath = scene.time().time;
    int last = GameManager::leftSurvivorCount;
    std::set<int> gaps;
    while (gaps.size() < 30 && GameManager::leftSurvivorCount > 60) {
        Frames(1);
        if (GameManager::leftSurvivorCount == last) continue;
        const double gap = scene.time().time - lastDeath;
        // A death is noticed only at the end of a frame, so both ends of a gap are a little late;
        // the 0.03 s allows for that.
        EXPECT_GE(gap, 15.0 - 0.03);
        EXPECT_LT(gap, 30.0);
        // Adding 0.5 before the cast rounds to the nearest second, so 17.98 and 18.01 both count
        // as 18 and frame jitter does not pass for variety.
        gaps.insert(static_cast<int>(gap + 0.5));
        lastDeath = scene.time().time;
        last = GameManager::leftSurvivorCount;
    }
    EXPECT_GT(gaps.size(), 5u) << "the gap is drawn anew each time";
}

TEST_F(SimulationTest, TheLastSteadyDeathTakesTwentyOneToTwenty) {
    GameManager::leftSurvivorCount = 21;
    simulation->SurvivorDie();
    EXPECT_EQ(GameManager::leftSurvivorCount, 20);
    // Reaching the floor does not end the chain by itself. The call that goes from 21 to 20 still
    // books another, and that one finds the floor and books nothing.
    EXPECT_TRUE(simulation->IsInvoking("SurvivorDie"));
    // Longer than the longest gap, so the pending call has surely run.
    Seconds(31.0);
    EXPECT_EQ(GameManager::leftSurvivorCount, 20);
    EXPECT_FALSE(simulation->IsInvoking("SurvivorDie")) << "the chain has ended";
}

TEST_F(SimulationTest, AFightAtTwentyOneStillCostsOneToThreeLives) {
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        Random::Seed(seed);
        GameManager::leftSurvivorCount = 21;
        feed->lines.clear();
        simulation->Event3();
        ASSERT_EQ(feed->Count(Kind::ACertainAreaIsFierceFighting), 1);
        EXPECT_TRUE(simulation->IsInvoking("Event3")) << "21 is still above the floor";
        // Without this a second fight could start inside the 30.5 s watched below and add its
        // deaths to this one's.
        simulation->CancelInvoke("Event3");
        Seconds(4.5);
        EXPECT_EQ(GameManager::leftSurvivorCount, 21) << "the first fight death comes after 5 s";
        Seconds(26.0);
        // The floor of 20 stops new fights but not the deaths of one already begun: a loss of
        // three leaves 18.
        const int lost = 21 - GameManager::leftSurvivorCount;
        EXPECT_GE(lost, 1);
        EXPECT_LE(lost, 3);
        EXPECT_EQ(DeathLines(), lost);
        seen.insert(lost);
    }
    EXPECT_EQ(seen.size(), 3u) << "1, 2 and 3 all happen";
    GameManager::leftSurvivorCount = 20;
    simulation->Event3();
    EXPECT_FALSE(simulation->IsInvoking("Event3")) << "no new fights at the floor";
}

TEST_F(SimulationTest, AFightDeathAtTwoWinsTheMatch) {
    GameManager::leftSurvivorCount = 2;
    GameManager::liveSurvivorCount = 1;
    simulation->SurvivorDie2();
    EXPECT_EQ(GameManager::leftSurvivorCount, 1);
    EXPECT_EQ(GameManager::gameState, GameState::End);
    // Either rule would stop this call: the match is over, and the one survivor left is the live
    // car.
    simulation->SurvivorDie2();
    EXPECT_EQ(GameManager::leftSurvivorCount, 1) << "nothing more after the end";
}

// Off-screen deaths take only survivors without a car; the cars that exist die as cars, and
// the count never drops under them.
struct CarsCase {
    GameState state;
    int left;
    int live;
    int afterSteady;
    // Counted from left again and not from afterSteady, because the test restores the count
    // between the two calls: 50 gives 49 and 49.
    int afterFight;
};

class SimulationCountsTest : public SimulationTest, public ::testing::WithParamInterface<CarsCase> {};

TEST_P(SimulationCountsTest, NeverBelowTheCarsThatExist) {
    const CarsCase c = GetParam();
    GameManager::gameState = c.state;
    GameManager::leftSurvivorCount = c.left;
    GameManager::liveSurvivorCount = c.live;
    simulation->SurvivorDie();
    EXPECT_EQ(GameManager::leftSurvivorCount, c.afterSteady);
    GameManager::leftSurvivorCount = c.left;
    simulation->SurvivorDie2();
    EXPECT_EQ(GameManager::leftSurvivorCount, c.afterFight);
    EXPECT_GE(GameManager::leftSurvivorCount, GameManager::liveSurvivorCount);
    // Only a running match posts lines. From 50 the two calls post 1 + 1 = 2 lines, while after
    // the end the count still drops to 49 with no line.
    EXPECT_EQ(DeathLines(), c.state == GameState::Start ? (c.left - c.afterSteady) + (c.left - c.afterFight) : 0);
}

// The row with 31 left and 30 live has a single survivor without a car, so either call may take
// that one and must stop at 30.
INSTANTIATE_TEST_SUITE_P(Cases, SimulationCountsTest,
                         ::testing::Values(CarsCase{GameState::Start, 50, 1, 49, 49},
                                           CarsCase{GameState::Start, 30, 30, 30, 30},
                                           CarsCase{GameState::Start, 31, 30, 30, 30},
                                           CarsCase{GameState::Start, 3, 3, 3, 3},
                                           // After the match has ended for the player the steady
                                           // chain still counts, silently; fights do nothing.
                                           CarsCase{GameState::End, 50, 1, 49, 50},
                                           CarsCase{GameState::Pause, 50, 1, 49, 50}));

TEST_F(SimulationTest, ASupplyDropLandsNearTheSafePoint) {
    simulation->Event1();
    ASSERT_EQ(feed->Count(Kind::SuppliesHaveBeenPutToTheSafetyPoint), 1);
    const std::string& place = feed->lines.back().second;
    // A reverse search from position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(place.rfind("第", 0), 0u);
    EXPECT_NE(place.find("区"), std::string::npos);
    EXPECT_TRUE(simulation->IsInvoking("Event1"));
    Seconds(3.0);
    const auto items = Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_LE(Horizontal(items[0]->transform().position(), safePoint->transform().position()), 51.0f);
}

TEST_F(SimulationTest, APlaneCrashScattersThreeOrFourPickups) {
    std::set<std::size_t> counts;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        Random::Seed(seed);
        // Pickups of earlier seeds stay in the list, so a crash's yield is the growth since here,
        // and its own items start at this index.
        const std::size_t before = Items().size();
        simulation->Event2();
        Seconds(3.0);
        const auto items = Items();
        const std::size_t dropped = items.size() - before;
        EXPECT_GE(dropped, 3u);
        EXPECT_LE(dropped, 4u);
        counts.insert(dropped);
        for (std::size_t i = before; i < items.size(); ++i)
            EXPECT_LE(Horizontal(items[i]->transform().position(), safePoint->transform().position()), 101.0f);
    }
    // Both 3 and 4 have to turn up within the eight seeds.
    EXPECT_EQ(counts.size(), 2u);
    // One line for each direct call; a booked crash coming due in these 24 s would make it more
    // than eight.
    EXPECT_EQ(feed->Count(Kind::SupplyPlaneCrashedInACertainAreaALargeNumberOfScatteredSupplies), 8);
}

TEST_F(SimulationTest, OutsideAMatchTheEventsPostAndDropNothingButKeepTheirChains) {
    GameManager::gameState = GameState::End;
    simulation->Event1();
    simulation->Event2();
    simulation->Event3();
    // Longer than the 30.5 s in which a fight's deaths arrive, so a death booked by Event3 would
    // show in the count.
    Seconds(40.0);
    EXPECT_TRUE(feed->lines.empty());
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(GameManager::leftSurvivorCount, GameManager::MatchSurvivors);
    EXPECT_TRUE(simulation->IsInvoking("Event1"));
    EXPECT_TRUE(simulation->IsInvoking("Event2"));
    EXPECT_TRUE(simulation->IsInvoking("Event3"));
}

TEST_F(SimulationTest, ResetCancelsEveryChain) {
    simulation->Active();
    // Called directly so that a fight is under way and Reset has its deaths to cancel as well as
    // the four chains.
    simulation->Event3();
    simulation->Reset();
    // Event3 has already posted its line; clearing the feed makes the last check cover only what
    // comes after Reset.
    feed->lines.clear();
    for (const char* name : {"SurvivorDie", "SurvivorDie2", "Event1", "Event2", "Event3"})
        EXPECT_FALSE(simulation->IsInvoking(name)) << name;
    // The first steady death comes within 300 s of Active, so a surviving chain would certainly
    // have struck by now.
    Seconds(700.0);
    EXPECT_EQ(GameManager::leftSurvivorCount, GameManager::MatchSurvivors);
    EXPECT_TRUE(feed->lines.empty());
}

TEST_F(SimulationTest, APausedMatchStandsStill) {
    simulation->Active();
    manager->GamePause();
    Seconds(700.0);
    EXPECT_EQ(GameManager::leftSurvivorCount, GameManager::MatchSurvivors);
    EXPECT_TRUE(feed->lines.empty());
    manager->GameResume();
    // The same stretch that changed nothing while paused must now cost lives, which shows that the
    // timers were held and not lost.
    Seconds(700.0);
    EXPECT_LT(GameManager::leftSurvivorCount, GameManager::MatchSurvivors);
}

TEST_F(SimulationTest, DeathKindsAndPlacesCoverTheirRanges) {
    std::set<int> kinds;
    std::set<std::string> places;
    // If the 14 places are equally likely, 300 draws miss one of them about three times in a
    // billion, so no seed is needed.
    for (int i = 0; i < 300; ++i) {
        kinds.insert(static_cast<int>(SimulationEventSystem::RandomDeathKind()));
        places.insert(SimulationEventSystem::RandomPlaceText());
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(places.size(), 14u);
    EXPECT_TRUE(places.count("第A区"));
    EXPECT_TRUE(places.count("第N区"));
}

}  // namespace
}  // namespace brim::spawnkit
