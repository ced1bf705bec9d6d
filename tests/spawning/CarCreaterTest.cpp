/*
 * Checks the car spawner from its plain tier functions up to simulated matches of a minute. The
 * fixture builds thirty numbered templates and a lawn around the rig, StartMatch sets the global
 * game state and survivor counts, and Watch steps the scene and logs each computer car in the
 * frame it appears. The tests then judge number, spacing, place and model from that log. Active()
 * starts the chain of timer and search that makes the cars, and Reset() must end it.
 */
#include "game/spawning/CarCreater.h"

#include <algorithm>
#include <map>

#include "tests/spawning/SpawnTestKit.h"

namespace brim::spawnkit {
namespace {

TEST(CarCreaterTiers, TheDrawPicksTheTierOfItsBand) {
    // (survivors left, a, tier) at both sides of every bound.
    struct Case {
        int s, a, tier;
    };
    // The survivors left choose a row of bands, and a, from 1 to 100, falls into one of them. With
    // 60 to 79 left, for example, 50 is still tier 0, 51 and 80 are tier 1, and 81 is tier 2. The
    // pairs 80/79, 60/59, 40/39 and 20/19 pin where one row gives way to the next.
    const Case cases[] = {
        {100, 1, 0},  {100, 80, 0}, {100, 81, 1}, {100, 100, 1}, {80, 80, 0},  {80, 81, 1},
        {79, 50, 0},  {79, 51, 1},  {60, 80, 1},  {60, 81, 2},   {60, 100, 2}, {59, 34, 0},
        {40, 35, 1},  {59, 52, 1},  {59, 53, 2},  {59, 70, 2},   {59, 71, 3},  {59, 88, 3},
        {59, 89, 4},  {59, 97, 4},  {59, 98, 5},  {40, 100, 5},  {39, 1, 1},   {39, 30, 1},
        {39, 31, 2},  {20, 60, 2},  {20, 61, 3},  {20, 80, 3},   {20, 81, 4},  {20, 90, 4},
        {20, 91, 5},  {19, 1, 2},   {19, 30, 2},  {19, 31, 3},   {19, 60, 3},  {19, 61, 4},
        {2, 80, 4},   {2, 81, 5},   {1, 100, 5},
    };
    for (Case c : cases) EXPECT_EQ(CarCreater::TierOf(c.s, c.a), c.tier) << "s=" << c.s << " a=" << c.a;
    // Whole bands, not only the bounds.
    for (int a = 1; a <= 100; ++a) {
        EXPECT_LE(CarCreater::TierOf(100, a), 1) << a;
        EXPECT_GE(CarCreater::TierOf(19, a), 2) << a;
    }
}

TEST(CarCreaterTiers, ThirtyTemplatesSplitIntoTheSixTiers) {
    // Ranges are half open: {10, 16} means indices 10 to 15. The five upper tiers take 6 + 4 + 4 +
    // 3 + 3 = 20 places, so 21 templates leave just one for tier 0, as the last check expects.
    const std::pair<int, int> want[] = {{0, 10}, {10, 16}, {16, 20}, {20, 24}, {24, 27}, {27, 30}};
    for (int tier = 0; tier < CarCreater::TierCount; ++tier)
        EXPECT_EQ(CarCreater::TierIndices(tier, 30), want[tier]) << tier;
    EXPECT_EQ(CarCreater::TierIndices(0, 21), (std::pair<int, int>{0, 1}));
}

class CarCreaterTest : public SpawnTest {
protected:
    void SetUp() override {
        SpawnTest::SetUp();
        scene.BuildScene("Cars", [&](Scene& s) {
            creater = &s.CreateObject("CarCreater").AddComponent<CarCreater>();
            for (int i = 0; i < 30; ++i) {
                // The number makes each name unique, which TemplateIndexOf needs to trace a car
                // back to its template.
                GameObject& t = CarTemplate(s, "Car" + std::to_string(i));
                templates.push_back(&t);
                creater->cars.emplace_back(&t);
            }
        });
        camera->SetPosition(rig);
        // The whole ring 75 from the rig has to lie on this lawn; a search that missed the ground
        // would stretch the gaps the tests measure.
        GroundSquare(rig.x, rig.z, 200.0f, "Lawn");
    }

    void StartMatch(int left) {
        GameManager::gameState = GameState::Start;
        GameManager::leftSurvivorCount = left;
        // The one live survivor is the player, so the live count is expected to be 1 plus the
        // computer cars made.
        GameManager::liveSurvivorCount = 1;
    }

    // Computer cars made so far, with the time each appeared.
    struct Made {
        Car* car;
        double at;
        Vector3 point;  // the search's result it was made on
        Vector3 firstSeen;
    };
    // Looks for new cars after every frame of 0.02, so a logged time is exact to one frame. The
    // creater's current point is read in that same frame, before a later search can replace it. A
    // car already in the log is skipped by its pointer, and made keeps growing over several calls.
    void Watch(double seconds) {
        const double end = scene.time().time + seconds;
        while (scene.time().time < end) {
            scene.Tick(0.02);
            for (Car* c : LiveCars())
                if (c->isAI && std::none_of(made.begin(), made.end(), [&](const Made& m) { return m.car == c; }))
                    made.push_back({c, scene.time().time, creater->instantiatePoint, c->transform().position()});
        }
    }
    int TemplateIndexOf(const Car& car) const {
        // A copy carries its template's name plus "(Clone)". The whole name is compared, so Car1
        // is not taken for Car10; a car from no template gives -1.
        for (std::size_t i = 0; i < templates.size(); ++i)
            if (car.gameObject().name == templates[i]->name + "(Clone)") return static_cast<int>(i);
        return -1;
    }

    const Vector3 rig{1000.0f, 0.0f, 1000.0f};
    CarCreater* creater = nullptr;
    std::vector<GameObject*> templates;
    std::vector<Made> made;
};

TEST_F(CarCreaterTest, TheDrawFollowsTheTiersOfTheSurvivorsLeft) {
    struct Case {
        int left;
        int lowest, highest;  // index range allowed
        double ordinaryShare;
    };
    // With 100 left only tiers 0 and 1 can be drawn, indices 0 to 15, and 80 of 100 rolls give
    // tier 0. With 19 left the draw starts at tier 2, index 16, so no ordinary car may turn up.
    for (Case c : {Case{100, 0, 15, 0.8}, Case{19, 16, 29, 0.0}}) {
        GameManager::leftSurvivorCount = c.left;
        int ordinary = 0;
        std::map<int, int> seen;
        // At a share of 0.8 the standard deviation over 4000 draws is about 0.006, so the
        // tolerance of 0.03 leaves room for chance but not for a shifted band.
        const int draws = 4000;
        for (int i = 0; i < draws; ++i) {
            const int index = creater->ChooseTemplate();
            ASSERT_GE(index, c.lowest) << c.left;
            ASSERT_LE(index, c.highest) << c.left;
            ordinary += index < 10;
            ++seen[index];
        }
        EXPECT_NEAR(static_cast<double>(ordinary) / draws, c.ordinaryShare, 0.03) << c.left;
        // Every model of the allowed tiers turns up.
        EXPECT_EQ(static_cast<int>(seen.size()), c.highest - c.lowest + 1) << c.left;
    }
}

TEST_F(CarCreaterTest, AfterTheStartCarsAppearAroundTheRigEveryTwoAndAHalfToFiveSeconds) {
    StartMatch(100);
    creater->Active();
    Watch(60.0);
    // 60 seconds at 5 apart give 12 cars, at 2.5 apart 24.
    ASSERT_GE(made.size(), 12u);
    ASSERT_LE(made.size(), 24u);
    EXPECT_EQ(GameManager::liveSurvivorCount, 1 + static_cast<int>(made.size()));
    for (std::size_t i = 0; i < made.size(); ++i) {
        Car& car = *made[i].car;
        // Made one above the found point, 75 from the rig, and already on its way.
        EXPECT_NEAR(Horizontal(made[i].point, rig), CarCreater::SearchRange, 0.01f) << i;
        EXPECT_NEAR(made[i].point.y, 0.0f, 0.01f);
        // The car has already driven for up to a frame when it is first seen: 80 × 0.02 = 1.6
        // units, hence the limit of 2.
        EXPECT_LT(Horizontal(made[i].firstSeen, made[i].point), 2.0f) << i;
        EXPECT_NEAR(made[i].firstSeen.y, 1.0f, 0.05f) << i;
        EXPECT_GE(car.nowHp, 1);
        EXPECT_LE(car.nowHp, 100);
        EXPECT_LE(TemplateIndexOf(car), 15) << "never stronger than tier 1 with 100 left";
        if (i > 0) {
            const double gap = made[i].at - made[i - 1].at;
            EXPECT_GE(gap, 2.5 - 1e-6) << i;
            // Plus a few frames of search.
            EXPECT_LE(gap, 5.0 + 0.2) << i;
        }
    }
}

TEST_F(CarCreaterTest, CarsEnterFromCopiesMadeAheadAndATakenCopyIsMadeAgainASecondLater) {
    const int count = static_cast<int>(templates.size());
    auto ready = [&](int index) { return creater->ReadyCopyCount(*templates[static_cast<std::size_t>(index)]); };
    // The test keeps its own count of ready copies per model: one less when a car enters, one more
    // when TopUpDelay has passed. It is compared with the creater's count frame by frame.
    std::vector<std::size_t> stock(templates.size(), CarCreater::ReadyPerEntry);
    auto expectStock = [&](const char* when) {
        for (int i = 0; i < count; ++i) EXPECT_EQ(ready(i), stock[static_cast<std::size_t>(i)]) << when << " " << i;
    };
    expectStock("at load");
    StartMatch(100);
    creater->Active();
    std::map<int, int> drawn;
    int taken = -1;  // the model whose copy is being made again
    const double frame = 0.02;
    while (scene.time().time < 60.0) {
        const std::size_t before = made.size();
        Watch(frame);
        const double since = scene.time().time - (made.empty() ? 0.0 : made.back().at);
        if (made.size() != before) {
            const int index = TemplateIndexOf(*made.back().car);
            ASSERT_GE(index, 0);
            ++drawn[index];
            // Entries are further apart than a top-up: every one finds its model's copies whole.
            ASSERT_EQ(taken, -1) << made.size();
            ASSERT_EQ(ready(index), CarCreater::ReadyPerEntry - 1) << "the car was not a ready copy";
            taken = index;
            --stock[static_cast<std::size_t>(index)];
        } else if (taken >= 0 && since > CarCreater::TopUpDelay + frame / 2) {
            // Frame times are sums of 0.02 and may fall just short of or past the delay, so the
            // expected count changes half a frame late. Within that half frame on either side of
            // the delay nothing is compared.
            ++stock[static_cast<std::size_t>(taken)];
            taken = -1;
        }
        // The frame the timer falls in is the one place either count is right.
        if (taken < 0 || since < CarCreater::TopUpDelay - frame / 2) expectStock("as cars enter");
    }
    ASSERT_GE(made.size(), 12u);
    // Without such a model the run would show only copies made at load, and nothing would prove
    // that a remade copy can enter too.
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                            [](const auto& d) { return d.second > static_cast<int>(CarCreater::ReadyPerEntry); }))
        << "some model must enter more often than it has copies made at load";
    // A car from a copy is a whole car, like one copied on the spot.
    for (const Made& m : made) {
        const GameObject& car = m.car->gameObject();
        EXPECT_EQ(car.children().size(), templates[static_cast<std::size_t>(TemplateIndexOf(*m.car))]->children().size());
        EXPECT_NE(car.GetComponent<Rigidbody>(), nullptr);
        EXPECT_TRUE(car.activeInHierarchy());
    }
    // Reset right after an entry: every copy is there again at once.
    const std::size_t entered = made.size();
    while (made.size() == entered && scene.time().time < 70.0) Watch(frame);
    // The loop above also ends at 70 seconds. That is 10 more than the first run, enough for
    // another entry at gaps of about 5 at most.
    ASSERT_GT(made.size(), entered);
    ASSERT_EQ(ready(TemplateIndexOf(*made.back().car)), CarCreater::ReadyPerEntry - 1);
    // The last car's copy is still missing here and its delay has not run out, so only the reset
    // itself can fill the gap.
    creater->Reset();
    std::fill(stock.begin(), stock.end(), CarCreater::ReadyPerEntry);
    expectStock("after the reset");
}

TEST_F(CarCreaterTest, ANewCarFacesARandomWayAndDrivesInAtEighty) {
    StartMatch(100);
    creater->Active();
    Watch(4.0);
    ASSERT_FALSE(made.empty());
    Car& car = *made[0].car;
    auto* body = car.gameObject().GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    const Vector3 v = body->velocity();
    EXPECT_NEAR(v.magnitude(), CarCreater::EntrySpeed, 1.0f);
    EXPECT_NEAR(v.y, 0.0f, 0.5f);
    const Vector3 f = car.transform().forward();
    // Divided by the entry speed, the velocity becomes a direction of length about 1 that can be
    // compared with forward: the car drives the way it faces.
    EXPECT_NEAR(v.x / CarCreater::EntrySpeed, f.x, 0.02f);
    EXPECT_NEAR(v.z / CarCreater::EntrySpeed, f.z, 0.02f);
}

TEST_F(CarCreaterTest, StopsWhileEverySurvivorLeftIsACarAndGoesOnWhenOneDies) {
    // The player counts as one of the 4, so three cars bring the live count from 1 to 4 and the
    // creater has to wait. Raising the survivors left to 5 makes room for exactly one more.
    StartMatch(4);
    creater->Active();
    Watch(40.0);
    EXPECT_EQ(made.size(), 3u);
    EXPECT_EQ(GameManager::liveSurvivorCount, 4);
    // A survivor without a car again.
    GameManager::leftSurvivorCount = 5;
    Watch(10.0);
    EXPECT_EQ(made.size(), 4u);
}

TEST_F(CarCreaterTest, NothingOutsideAMatchOrWithoutTheRig) {
    // The counts are set by hand because StartMatch would also set the game state to Start, which
    // this test holds back.
    GameManager::leftSurvivorCount = 100;
    GameManager::liveSurvivorCount = 1;
    creater->Active();
    Watch(10.0);
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(creater->IsInvoking("InstantiateCar"));
    // The match starts later: the waiting chain picks it up within a second.
    GameManager::gameState = GameState::Start;
    Watch(2.0);
    // Exactly one: the car after it is at least 2.5 seconds behind, longer than the 2 seconds
    // watched.
    EXPECT_EQ(made.size(), 1u);
}

TEST_F(CarCreaterTest, TwoResetsWithASearchPendingLeaveOneChainForTheNextMatch) {
    StartMatch(100);
    // The rig over the sea: the search keeps trying.
    camera->SetPosition({2500.0f, 0.0f, 2500.0f});
    creater->Active();
    Watch(5.0);
    // Makes sure a search really is pending, or the resets below would have nothing to stop.
    // InstantiateCar is the timed step of the chain, InstantiateCar2 the search that runs on over
    // frames.
    ASSERT_TRUE(creater->IsRunning("InstantiateCar2"));
    GameManager::gameState = GameState::End;
    creater->Reset();
    // The second reset finds the chain already ended and must not set off anything new.
    creater->Reset();
    EXPECT_FALSE(creater->IsRunning("InstantiateCar2"));
    EXPECT_FALSE(creater->IsInvoking("InstantiateCar"));
    // Back over land in stand-by: nothing wakes up.
    camera->SetPosition(rig);
    GameManager::gameState = GameState::StandBy;
    Watch(10.0);
    EXPECT_FALSE(creater->IsRunning("InstantiateCar2"));
    EXPECT_FALSE(creater->IsInvoking("InstantiateCar"));
    EXPECT_TRUE(made.empty());

    // The next match: one car at a time, never two chains' worth.
    StartMatch(100);
    creater->Active();
    Watch(40.0);
    ASSERT_GE(made.size(), 8u);
    // Two chains would each keep their own 2.5 seconds but interleave, so a shorter gap between
    // neighbours would give them away.
    for (std::size_t i = 1; i < made.size(); ++i) EXPECT_GE(made[i].at - made[i - 1].at, 2.5 - 1e-6) << i;
}

TEST_F(CarCreaterTest, TheAreaTestUsesItsOwnRange) {
    // The two ranges differ so that mixed-up axes show: (2900, 600) is inside, but would be
    // outside with x and z exchanged.
    creater->instantiateRangeX = {100.0f, 2900.0f};
    creater->instantiateRangeZ = {500.0f, 600.0f};
    struct Case {
        Vector3 p;
        bool out;
    };
    for (Case c : {Case{{100, 0, 500}, false}, Case{{2900, 0, 600}, false}, Case{{1000, 0, 499.9f}, true},
                   Case{{1000, 0, 600.1f}, true}, Case{{99.9f, 0, 550}, true}, Case{{2900.1f, 0, 550}, true}})
        EXPECT_EQ(creater->IsOutRange(c.p), c.out) << c.p.x << "," << c.p.z;
}

}  // namespace
}  // namespace brim::spawnkit
