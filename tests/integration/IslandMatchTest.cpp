// The assembled game on the real island: stand-by puts the player's car on a birth
// point, a match brings computer cars around it, and a reset clears them again.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SqliteStore.h"
#include "game/combat/FireControlSystem.h"
#include "game/combat/Weapon.h"
#include "game/match/GameManager.h"
#include "game/match/GameResetSystem.h"
#include "game/match/MatchDriver.h"
#include "game/match/PlayerInformation.h"
#include "game/scene/CombatAssembly.h"
#include "game/scene/GameScene.h"
#include "game/vehicles/Car.h"

namespace brim {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class IslandMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(21);
        GameManager::gameState = GameState::StandBy;
        PlayerInformation::ForgetLoadedDatas();
        store = SqliteStore::OpenInMemory(warnings);
        // A returning player: a first run's tutorial would stop the match clock.
        store->SetInt("TutorialFinished", 1);
        scene.Provide<KeyValueStore>(store.get());
        GameScene::Register(scene);
        ASSERT_TRUE(scene.LoadScene(GameScene::Name));
    }
    void TearDown() override {
        PlayerInformation::SetStore(nullptr);
        PlayerInformation::ForgetLoadedDatas();
        GameManager::gameState = GameState::StandBy;
    }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            if (done()) return true;
            scene.Tick(kFrame);
        }
        return done();
    }
    int CarsAlive() const {
        int n = 0;
        for (const auto& car : GameResetSystem::cars)
            if (car && !car->beDestroy) ++n;
        return n;
    }
    Car* PlayerCar() const {
        for (const auto& car : GameResetSystem::cars)
            if (car && !car->isAI) return car.get();
        return nullptr;
    }

    std::ostringstream warnings;
    std::unique_ptr<SqliteStore> store;
    Scene scene;
    PhysicsWorld physics{scene};
    MatchDriver driver{scene};
};

TEST_F(IslandMatchTest, StandByMatchAndResetOnTheIsland) {
    ASSERT_TRUE(RunUntil([&] { return scene.Find("StartGameButton") != nullptr; }, 30.0))
        << "the start control appears once the player's car stands on the ground";
    Car* player = PlayerCar();
    ASSERT_NE(player, nullptr);
    const Vector3 birth = player->transform().position();
    EXPECT_GT(birth.x, 0.0f);
    EXPECT_LT(birth.x, 4000.0f);
    EXPECT_GT(birth.z, 0.0f);
    EXPECT_LT(birth.z, 4000.0f);
    EXPECT_EQ(CarsAlive(), 1) << "no computer cars in stand-by";

    ASSERT_TRUE(driver.PressStart());
    EXPECT_EQ(GameManager::gameState, GameState::Start);
    RunUntil([] { return false; }, 30.0);
    // They fight as soon as they meet (the waiting player's car too), so count arrivals.
    EXPECT_GE(driver.manager()->idIndex - 1, 4) << "computer cars arrive every 2.5 to 5 s";
    int computerCarsAlive = 0;
    for (const auto& car : GameResetSystem::cars) computerCarsAlive += car && car->isAI && !car->beDestroy ? 1 : 0;
    EXPECT_EQ(GameManager::liveSurvivorCount, computerCarsAlive + 1);

    driver.PlayerCarDies();
    ASSERT_TRUE(RunUntil([&] { return scene.Find("GameOverMenu") != nullptr; }, 5.0));
    ASSERT_TRUE(driver.PressContinue());
    RunUntil([] { return false; }, 1.0);
    EXPECT_EQ(GameManager::gameState, GameState::StandBy);
    ASSERT_TRUE(RunUntil([&] { return scene.Find("StartGameButton") != nullptr; }, 30.0));
    EXPECT_EQ(CarsAlive(), 1) << "the reset leaves only the new player car";
}

// A pickup throws the gun it replaces; the box that gun lands on was worked out at load, not
// in the pickup's frame.
TEST_F(IslandMatchTest, APickupThrowsTheOldGunOntoABoxWorkedOutAtLoad) {
    ASSERT_TRUE(RunUntil([&] { return scene.Find("StartGameButton") != nullptr; }, 30.0));
    // The player's car joins the physics a frame after it appears.
    RunUntil([] { return false; }, 0.5);
    const std::size_t sizes = physics.preparedBoxSizes();
    Car* player = PlayerCar();
    ASSERT_NE(player, nullptr);
    auto* gunner = player->gameObject().GetComponentInChildren<FireControlSystem>();
    ASSERT_NE(gunner, nullptr);
    for (WeaponType type : {WeaponType::Shotgun, WeaponType::MachineGun, WeaponType::RPG, WeaponType::Grenade,
                            WeaponType::AK47, WeaponType::Pistol}) {
        const Ref<Weapon> old = gunner->weapon;
        gunner->GetWeapon(player->id, type);
        scene.Tick(kFrame);
        ASSERT_TRUE(old && old->beDestroy) << CombatAssembly::WeaponFileName(type);
        EXPECT_EQ(physics.preparedBoxSizes(), sizes) << CombatAssembly::WeaponFileName(old->weaponType) << " thrown";
    }
}

}  // namespace
}  // namespace brim
