/*
 * Follows a match reset from clearing the old match to standing by for the next one. The fixture
 * builds a tiled island, has SpawnAssembly wire the spawners and the reset system, and connects
 * recording doubles for the gas, the simulation, the broadcast feed and the helicopter. Stand-by
 * picks a birth point, moves the camera rig there and creates the player's car, whose callback
 * leads on to placing the gas; GameStart switches the subsystems on; ResetGame stops them and
 * begins the chain again. The shared journal shows the order of calls.
 */
#include "game/match/GameResetSystem.h"

#include <algorithm>

#include "game/scene/SpawnAssembly.h"
#include "game/spawning/CarCreater.h"
#include "game/spawning/ItemCreater.h"
#include "game/spawning/PlayerCreater.h"
#include "game/world/DistrictSystem.h"
#include "game/world/Map.h"
#include "game/world/MapsManager.h"
#include "game/world/PlantAndStoneCreater.h"
#include "tests/spawning/SpawnTestKit.h"

namespace brim::spawnkit {
namespace {

// Writes its calls to the shared journal and keeps the last position, so a test can compare it
// with the birth point. The journal pointer must be set before the first call.
class GasDouble : public Behaviour<GasDouble>, public PoisonGasControlApi {
public:
    Journal* journal = nullptr;
    Vector3 placedAt;
    void SetPosionGasPosition(const Vector3& p) override {
        placedAt = p;
        journal->push_back("PoisonGas.SetPosionGasPosition");
    }
    void Active() override { journal->push_back("PoisonGas.Active"); }
    void Reset() override { journal->push_back("PoisonGas.Reset"); }
};
class SimulationDouble : public Behaviour<SimulationDouble>, public SimulationEventSystemApi {
public:
    Journal* journal = nullptr;
    void Active() override { journal->push_back("Simulation.Active"); }
    void Reset() override { journal->push_back("Simulation.Reset"); }
};
class FeedDouble : public Behaviour<FeedDouble>, public BroadcastResetApi {
public:
    Journal* journal = nullptr;
    void Reset() override { journal->push_back("BroadcastSystem.Reset"); }
};
class HelicopterDouble : public Behaviour<HelicopterDouble>, public HelicopterResetApi {
public:
    Journal* journal = nullptr;
    void Unactive() override { journal->push_back("Helicopter.Unactive"); }
};

const std::vector<std::string> kStops = {"PoisonGas.Reset", "Simulation.Reset", "BroadcastSystem.Reset",
                                         "Helicopter.Unactive"};

// The whole island as 4 x 4 tiles whose ground covers both spots a birth point can take,
// and the reset wired by the scene assembly.
class GameResetSystemTest : public SpawnTest {
protected:
    void SetUp() override {
        SpawnTest::SetUp();
        scene.BuildScene("Reset", [&](Scene& s) {
            GameObject& lawn = s.CreateTemplate("Lawn");
            lawn.SetTag("Lawn");
            lawn.layer = kGroundLayer;
            // One unit high and placed at -0.5, so its top lies at height 0; 100 units wide, it
            // covers 50 units to either side of its centre.
            lawn.AddComponent<BoxCollider>().size = {100.0f, 1.0f, 100.0f};
            GameObject& worldObj = s.CreateObject("World");
            world.mapsManager = &worldObj.AddComponent<MapsManager>();
            world.plantAndStoneCreater = &worldObj.AddComponent<PlantAndStoneCreater>();
            world.districtSystem = &worldObj.AddComponent<DistrictSystem>();
            world.mapsManager->map2DArray.resize(4);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) {
                    GameObject& tile = s.CreateObject("Map");
                    // Tiles are 1000 units wide, so row 2, column 1 has its centre at x 1500, z
                    // 2500.
                    tile.transform().SetPosition({c * 1000.0f + 500, 0, r * 1000.0f + 500});
                    auto& map = tile.AddComponent<Map>();
                    // A birth point lies 450 units off the tile centre in z, up in the lower half
                    // of the island and down in the upper half, so there is a lawn at both spots.
                    for (float dz : {-450.0f, 450.0f})
                        map.templateInstantiaInfos.push_back({{0, -0.5f, dz}, {}, Vector3::one(), &lawn, &tile});
                    world.mapsManager->map2DArray[static_cast<std::size_t>(r)].maps.emplace_back(map);
                }
            VehicleAssembly::CarTemplates cars;
            cars.store.push_back(carTemplate);
            for (int i = 0; i < 21; ++i) cars.computer.push_back(&CarTemplate(s, "Computer" + std::to_string(i)));
            spawners = SpawnAssembly::Build(s, *manager, camera, world, cars);
            reset = spawners.gameResetSystem.get();
            GameObject& others = s.CreateObject("Others");
            gas = &others.AddComponent<GasDouble>();
            auto& simulation = others.AddComponent<SimulationDouble>();
            auto& feed = others.AddComponent<FeedDouble>();
            auto& heli = others.AddComponent<HelicopterDouble>();
            gas->journal = simulation.journal = feed.journal = heli.journal = &journal;
            reset->poisonGas = gas;
            reset->simulationEventSystem = &simulation;
            reset->broadcastSystem = &feed;
            reset->helicopter = &heli;
            // Stand-by removes the logo, so its presence tells that the chain has not finished.
            manager->logo = &s.CreateObject("Logo");
        });
    }

    // The manager starts the first chain 1 s after launch; a few frames finish it.
    void Prepare() { Seconds(1.5); }
    std::vector<std::string> Since(std::size_t from) const {
        return {journal.begin() + static_cast<std::ptrdiff_t>(from), journal.end()};
    }
    // Keeps order and repeats, so comparing the result with a list also catches a call made twice
    // or out of turn.
    static std::vector<std::string> Only(const std::vector<std::string>& all, const std::vector<std::string>& keep) {
        std::vector<std::string> out;
        for (const auto& e : all)
            if (std::find(keep.begin(), keep.end(), e) != keep.end()) out.push_back(e);
        return out;
    }
    std::size_t Count(const char* name) const { return scene.FindGameObjectsWithTag(name).size(); }

    WorldAssembly::World world;
    SpawnAssembly::Spawners spawners;
    GameResetSystem* reset = nullptr;
    GasDouble* gas = nullptr;
};

TEST(GameResetSystemBirth, TheBirthPointIsATileCentreMovedTowardTheMiddle) {
    struct Case {
        float cx, cz;
        Vector3 center, birth;
    };
    // The tile comes from dividing by 1000 and dropping the rest, with 4000 held to the last tile.
    // Then z moves 450 toward the middle at 2000 while x stays. For 2999.9 and 0 that is column 2
    // and row 0: centre (2500, 500), birth point z 500 + 450 = 950. For 2000 the index is 2, so
    // the centre is 2500 and z goes back to 2050.
    const Case cases[] = {
        {1200, 2500, {1500, 0, 2500}, {1500, 0, 2050}},  {0, 1200, {500, 0, 1500}, {500, 0, 1950}},
        {4000, 4000, {3500, 0, 3500}, {3500, 0, 3050}},  {2999.9f, 0, {2500, 0, 500}, {2500, 0, 950}},
        {2000, 2000, {2500, 0, 2500}, {2500, 0, 2050}},  {999.9f, 1999.9f, {500, 0, 1500}, {500, 0, 1950}},
    };
    for (const Case& c : cases) {
        Scene scene;
        GameResetSystem* r = nullptr;
        scene.BuildScene("r", [&](Scene& s) { r = &s.CreateObject("R").AddComponent<GameResetSystem>(); });
        r->ChooseBirthPoint(c.cx, c.cz);
        EXPECT_EQ(r->centerPosition, c.center) << c.cx << "," << c.cz;
        EXPECT_EQ(r->randomPosition, c.birth) << c.cx << "," << c.cz;
    }
}

TEST_F(GameResetSystemTest, RandomBirthPointsLieOnTileCentresAndTheRigGoesThereAtOnce) {
    for (int i = 0; i < 40; ++i) {
        reset->RandomMapAndShow();
        const Vector3 p = reset->randomPosition;
        // No tick lies between the call and this line, so the rig must be moved inside the call
        // itself.
        EXPECT_EQ(camera->transform().position(), p);
        EXPECT_TRUE(p.x == 500 || p.x == 1500 || p.x == 2500 || p.x == 3500) << p.x;
        // Rows 0 and 1 move up, 500 and 1500 becoming 950 and 1950; rows 2 and 3 move down, 2500
        // and 3500 becoming 2050 and 3050.
        EXPECT_TRUE(p.z == 950 || p.z == 1950 || p.z == 2050 || p.z == 3050) << p.z;
        EXPECT_EQ(p.y, 0.0f);
    }
}

TEST_F(GameResetSystemTest, StandByPreparesThePlayerCarTheGasAndTheStartControl) {
    Prepare();
    const Vector3 birth = reset->randomPosition;
    Car* player = spawners.playerCreater->nowCar.get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->transform().position(), (birth + Vector3{0, 1, 0}));
    EXPECT_FALSE(player->isAI);
    EXPECT_EQ(gas->placedAt, birth);
    EXPECT_FALSE(manager->logo);
    EXPECT_EQ(Only(journal, {"PoisonGas.SetPosionGasPosition"}).size(), 1u);
    ASSERT_EQ(GameResetSystem::cars.size(), 1u);
    EXPECT_EQ(GameResetSystem::cars[0].get(), player);
}

TEST_F(GameResetSystemTest, WithoutGroundAtTheBirthPointTheChainWaitsAndTheStartStaysHidden) {
    // The player's search sees no layer at all: its callback never comes.
    spawners.playerCreater->layer = 0;
    Seconds(10.0);
    EXPECT_TRUE(manager->logo);
    EXPECT_EQ(spawners.playerCreater->nowCar.get(), nullptr);
    EXPECT_TRUE(Only(journal, {"PoisonGas.SetPosionGasPosition"}).empty());
    // The search is still going after 10 s rather than giving up; the gas and the logo wait for
    // its callback.
    EXPECT_TRUE(spawners.playerCreater->IsRunning("FindInstantiatePoint"));
}

TEST_F(GameResetSystemTest, TheStartSwitchesTheSubsystemsOn) {
    Prepare();
    const std::size_t mark = journal.size();
    manager->GameStart();
    EXPECT_EQ(Only(Since(mark), {"PoisonGas.Active", "Simulation.Active"}),
              (std::vector<std::string>{"PoisonGas.Active", "Simulation.Active"}));
    EXPECT_TRUE(spawners.itemCreater->gameObject().activeSelf());
    EXPECT_TRUE(spawners.itemCreater->IsInvoking("InstantiateItem"));
    EXPECT_TRUE(spawners.carCreater->IsInvoking("FindPlayer"));
    EXPECT_TRUE(camera->IsInvoking("FindPlayer"));
}

TEST_F(GameResetSystemTest, ResetGameClearsTheMatchAndPreparesANewBirthPoint) {
    Prepare();
    manager->GameStart();
    Seconds(40.0);
    const std::size_t carsBefore = LiveCars().size();
    // Enough must exist before the reset for its clearing to show: cars on the road and items
    // already made.
    ASSERT_GE(carsBefore, 5u);
    ASSERT_FALSE(depot->made.empty());
    Car* oldPlayer = spawners.playerCreater->nowCar.get();
    // One car already gone before the reset: skipped.
    Car* gone = LiveCars().back();
    gone->ForceDestroyObj();
    // The car must be gone before the reset begins, and destruction waits for the end of a frame.
    Frames(1);

    const std::size_t mark = journal.size();
    manager->ResetGame();
    // The next chain starts at once: the rig is already on the new birth point.
    EXPECT_EQ(camera->transform().position(), reset->randomPosition);
    // The lists are emptied inside the call, while the objects themselves go by the next frame;
    // that is why the items are looked at after Frames(1).
    EXPECT_TRUE(GameResetSystem::cars.empty());
    EXPECT_TRUE(GameResetSystem::gameItems.empty());
    EXPECT_EQ(Only(Since(mark), kStops), kStops);
    EXPECT_EQ(world.districtSystem->oldPlayerDistrict, DistrictName::None);
    EXPECT_FALSE(spawners.itemCreater->gameObject().activeSelf());
    EXPECT_FALSE(spawners.carCreater->IsInvoking("InstantiateCar"));
    // Car making has two parts, a scheduled call and a coroutine; either one left over could put
    // cars into the new stand-by.
    EXPECT_FALSE(spawners.carCreater->IsRunning("InstantiateCar2"));
    Frames(1);
    for (const Ref<GameObject>& item : depot->made) EXPECT_FALSE(item);
    EXPECT_EQ(scene.Find("TestItem"), nullptr);

    // A few frames later a fresh player car stands there.
    Seconds(0.5);
    ASSERT_EQ(LiveCars().size(), 1u);
    Car* fresh = spawners.playerCreater->nowCar.get();
    ASSERT_NE(fresh, nullptr);
    // Just the addresses are compared; the old car is gone and must not be used.
    EXPECT_NE(fresh, oldPlayer);
    EXPECT_EQ(fresh->id, 0);
    EXPECT_EQ(fresh->transform().position(), (reset->randomPosition + Vector3{0, 1, 0}));
    EXPECT_EQ(GameManager::gameState, GameState::StandBy);
    // Stand-by makes no computer cars.
    Seconds(10.0);
    EXPECT_EQ(LiveCars().size(), 1u);
}

TEST_F(GameResetSystemTest, ASecondResetInARowRemovesNothingAndStillStopsEverySubsystem) {
    Prepare();
    manager->GameStart();
    Seconds(20.0);
    reset->ResetAll();
    Frames(1);
    const std::size_t objects = scene.objectCount();
    const std::size_t mark = journal.size();
    reset->ResetAll();
    Frames(1);
    // The second call may neither remove nor create an object: the first one has already emptied
    // the lists.
    EXPECT_EQ(scene.objectCount(), objects);
    EXPECT_EQ(Only(Since(mark), kStops), kStops);
    EXPECT_EQ(Only(Since(mark), {"GameItem.DestroyObj"}).size(), 0u);
    EXPECT_FALSE(spawners.itemCreater->gameObject().activeSelf());
    EXPECT_FALSE(spawners.carCreater->IsInvoking("InstantiateCar"));
    EXPECT_EQ(world.districtSystem->oldPlayerDistrict, DistrictName::None);
}

}  // namespace
}  // namespace brim::spawnkit
