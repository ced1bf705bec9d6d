/*
 * Checks how the player's car comes into the world: first a search for ground at the birth point,
 * then the creation of the chosen model there. The search runs frame by frame and hands its point
 * to a callback, so tests add ground tiles and step the scene between checks. Creation is
 * immediate and picks the template by PlayerInformation::usingCarIndex, which must be set before
 * the call.
 */
#include "game/spawning/PlayerCreater.h"

#include "tests/spawning/SpawnTestKit.h"

namespace brim::spawnkit {
namespace {

class PlayerCreaterTest : public SpawnTest {
protected:
    void SetUp() override {
        SpawnTest::SetUp();
        scene.BuildScene("Player", [&](Scene& s) {
            creater = &s.CreateObject("PlayerCreater").AddComponent<PlayerCreater>();
            // The order matters: index 0 is the 100 health car and index 1 the 50 health one,
            // which is how a test tells them apart.
            creater->car_Templates.emplace_back(carTemplate);
            secondTemplate = &CarTemplate(s, "CarB", 50);
            creater->car_Templates.emplace_back(secondTemplate);
        });
    }
    PlayerCreater* creater = nullptr;
    GameObject* secondTemplate = nullptr;
};

TEST_F(PlayerCreaterTest, WaitsAtTheBirthPointUntilDrivableGroundIsThere) {
    std::vector<Vector3> found;
    std::vector<long> frames;
    creater->FindInstantiatePoint({1500, 0, 1950}, [&](const Vector3& p) {
        found.push_back(p);
        frames.push_back(scene.time().frameCount);
    });
    Frames(10);
    EXPECT_TRUE(found.empty());
    // Ground it may not start on: still waiting.
    GameObject& sand = Ground(1500, 1950, "Sandbeach");
    Frames(10);
    EXPECT_TRUE(found.empty());
    scene.Destroy(sand);
    Frames(1);
    Ground(1500, 1950, "Desert");
    // This is the frame whose try meets the new tile, so `tried` below holds its number.
    Frames(1);
    const long tried = scene.time().frameCount;
    Frames(10);
    ASSERT_EQ(found.size(), 1u);
    // Found in one frame, delivered in the next.
    EXPECT_EQ(frames[0], tried + 1);
    EXPECT_NEAR(found[0].x, 1500.0f, 1e-3f);
    EXPECT_NEAR(found[0].y, 0.0f, 1e-3f);
    EXPECT_NEAR(found[0].z, 1950.0f, 1e-3f);
}

TEST_F(PlayerCreaterTest, ANewSearchReplacesTheOneStillWaiting) {
    int first = 0, second = 0;
    creater->FindInstantiatePoint({500, 0, 950}, [&](const Vector3&) { ++first; });
    Frames(3);
    // Both searches ask for the same point, so the tile would satisfy either one; only the
    // replacement keeps `first` at 0.
    creater->FindInstantiatePoint({500, 0, 950}, [&](const Vector3&) { ++second; });
    Ground(500, 950, "Road");
    Frames(5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(PlayerCreaterTest, CreatesTheChosenCarOneAboveThePointAndReplacesTheOld) {
    creater->CreatePlayer({10, 2, 20});
    Car* firstCar = creater->nowCar.get();
    ASSERT_NE(firstCar, nullptr);
    EXPECT_EQ(firstCar->transform().position(), (Vector3{10, 3, 20}));
    EXPECT_FALSE(firstCar->isAI);
    EXPECT_EQ(firstCar->nowHp, 100);
    EXPECT_EQ(firstCar->id, manager->myID);
    EXPECT_EQ(GameResetSystem::cars.size(), 1u);

    // The store picks another model: the old car goes at once, the new one stands on the same spot.
    PlayerInformation::usingCarIndex = 1;
    creater->PlayerCarChange();
    ASSERT_NE(creater->nowCar.get(), nullptr);
    // Still y = 3, not 4: the lift of one above the birth point is not added again when the car is
    // swapped.
    EXPECT_EQ(creater->nowCar->transform().position(), (Vector3{10, 3, 20}));
    Frames(1);
    EXPECT_EQ(LiveCars().size(), 1u);
    ASSERT_NE(creater->nowCar.get(), nullptr);
    EXPECT_NE(creater->nowCar.get(), firstCar);
    EXPECT_EQ(creater->nowCar->maxHp, 50);
    EXPECT_EQ(creater->NowCar(), static_cast<PlayerCarApi*>(creater->nowCar.get()));
}

TEST_F(PlayerCreaterTest, AnIndexWithoutTemplateCreatesNothing) {
    PlayerInformation::usingCarIndex = 5;
    creater->CreatePlayer({0, 0, 0});
    EXPECT_EQ(creater->nowCar.get(), nullptr);
    EXPECT_EQ(creater->NowCar(), nullptr);
    // Without a car this must simply return; the test passes by getting past it.
    creater->ActivePlayerControl();
}

}  // namespace
}  // namespace brim::spawnkit
