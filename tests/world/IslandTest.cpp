/*
 * Checks the shipped island data and the world assembled from it. The IslandData tests read the
 * parsed tables alone: tile order, surface codes, object placement, lawn patches and slopes. The
 * IslandSceneTest cases build the scene from the same data, create the tiles' objects directly,
 * through ShowMap or by distance streaming, and then probe the result with rays and cars. CodeAt
 * ties the two halves together, since it gives the surface the data promises at a point, to be
 * compared with what the physics or the scatter finds there.
 */
#include "game/world/IslandData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/physics/VehicleRig.h"
#include "engine/physics/WheelCollider.h"
#include "game/content/IslandReader.h"
#include "game/scene/WorldAssembly.h"
#include "game/world/Map.h"
#include "game/world/MapsManager.h"
#include "game/world/DistrictSystem.h"
#include "game/world/PlantAndStoneCreater.h"
#include "tests/world/WorldTestKit.h"

namespace brim {
namespace {

using worldkit::WorldTest;

// The island is parsed on the first call and then shared as a constant by the tests in this
// process, so they pay for the reading once and can't alter it for each other.
const IslandData& Island() {
    static const IslandData island = IslandReader::Read(IslandData::DefaultPath());
    return island;
}

// The surface code of the cell under (x, z).
char CodeAt(const IslandData& island, float x, float z) {
    // Works out cell indices over the whole island, then splits them into tile and cell within the
    // tile. With 25 m cells and 1000 m tiles, (1512.5, 287.5) gives i = 60, j = 11 and per = 40:
    // tile 1, row 11, column 20. Both coordinates must lie on the island, as a negative or too
    // large one would index outside the tables.
    const int i = static_cast<int>(std::floor(x / island.cell)), j = static_cast<int>(std::floor(z / island.cell));
    const int per = static_cast<int>(island.tileSize / island.cell);
    const auto& tile = island.tiles[static_cast<std::size_t>((j / per) * island.columns + i / per)];
    return tile.cells[static_cast<std::size_t>(j % per)][static_cast<std::size_t>(i % per)];
}

TEST(IslandData, EveryTileSitsInItsPlaceWithFullGroundAndKnownObjects) {
    const IslandData& island = Island();
    ASSERT_EQ(island.rows, 4);
    ASSERT_EQ(island.columns, 4);
    ASSERT_EQ(island.tiles.size(), 16u);
    const int per = static_cast<int>(island.tileSize / island.cell);
    for (std::size_t k = 0; k < island.tiles.size(); ++k) {
        const auto& t = island.tiles[k];
        // Tiles are stored row by row, which CodeAt relies on when it turns a row and column into
        // an index.
        EXPECT_EQ(t.row * 4 + t.column, static_cast<int>(k));
        // A tile's position is its centre: row 1, column 2 is at (2500, 0, 1500). Object positions
        // are offsets from that centre, hence the limit of 500 on either side below.
        EXPECT_EQ(t.position, (Vector3{t.column * 1000.0f + 500, 0, t.row * 1000.0f + 500}));
        ASSERT_EQ(t.cells.size(), static_cast<std::size_t>(per));
        // Heights belong to cell corners, so there is one more of them than cells in both
        // directions.
        ASSERT_EQ(t.heights.size(), static_cast<std::size_t>(per + 1));
        for (const std::string& row : t.cells) {
            ASSERT_EQ(row.size(), static_cast<std::size_t>(per));
            for (char c : row) EXPECT_TRUE(island.surfaces.count(c)) << c;
        }
        for (const auto& row : t.heights) ASSERT_EQ(row.size(), static_cast<std::size_t>(per + 1));
        for (const auto& e : t.objects) {
            EXPECT_TRUE(island.templates.count(e.templateName)) << e.templateName;
            EXPECT_LE(std::fabs(e.position.x), 500.0f) << e.templateName;
            EXPECT_LE(std::fabs(e.position.z), 500.0f) << e.templateName;
        }
    }
    // Ground pieces must keep their tile's streaming, not distance activation.
    for (const auto& [code, s] : island.surfaces) EXPECT_TRUE(Map::IsGroundName(s.templateName + "(Clone)")) << code;
    for (const char* name : {"Env_Water_Tile_01", "hu", "QiPao"}) {
        EXPECT_TRUE(island.templates.count(name)) << name;
        EXPECT_TRUE(Map::IsGroundName(std::string(name) + "(Clone)")) << name;
    }
    std::set<std::string> tags, districts;
    for (const auto& [code, s] : island.surfaces) tags.insert(s.tag);
    for (const char* tag : {"Road", "Lawn", "Mountain", "Desert", "Sandbeach"}) EXPECT_TRUE(tags.count(tag)) << tag;
    for (const auto& d : island.districts) districts.insert(d.name);
    // Comparing whole sets also catches a district name that should not be there. Several volumes
    // may share a name.
    EXPECT_EQ(districts, (std::set<std::string>{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N"}));
}

// The flat lawn patches lie a little above the ground: over a lake, a beach or a road they
// would hide it.
TEST(IslandData, LawnPatchesLieOnLawnOnly) {
    const IslandData& island = Island();
    int patches = 0;
    for (const auto& t : island.tiles)
        for (const auto& e : t.objects) {
            // The templates are spelled with both "Lawn(" and "LawN(", and the comparison is
            // case-sensitive, so both prefixes are needed to reach all the patches.
            if (e.templateName.rfind("Lawn(", 0) != 0 && e.templateName.rfind("LawN(", 0) != 0) continue;
            const IslandData::Template& tmpl = island.templates.at(e.templateName);
            ASSERT_FALSE(tmpl.parts.empty());
            Vector3 size = tmpl.parts.front().size;
            // A quarter turn swaps the footprint's width and depth. 90 and 270 degrees both leave
            // 90 after the fmod, while 0 and 180 leave 0 and keep the size as it is.
            if (std::fmod(std::fabs(e.euler.y), 180.0f) == 90.0f) std::swap(size.x, size.z);
            const Vector3 at = t.position + e.position;
            ++patches;
            // Half-cell steps put at least one sample in every cell that the patch covers
            // completely.
            for (float a = -size.x / 2; a <= size.x / 2; a += island.cell / 2)
                for (float b = -size.z / 2; b <= size.z / 2; b += island.cell / 2) {
                    // The clamp keeps samples of a patch reaching past the island's edge within
                    // the range CodeAt can index.
                    const float x = std::clamp(at.x + a, 0.0f, 3999.0f), z = std::clamp(at.z + b, 0.0f, 3999.0f);
                    ASSERT_EQ(CodeAt(island, x, z), 'L') << e.templateName << " at " << at.x << "," << at.z
                                                         << " covers " << x << "," << z;
                }
        }
    // Without this count the test would pass with nothing checked if the templates were renamed.
    EXPECT_GT(patches, 20) << "the island keeps its patches";
}

TEST(IslandData, TheGroundIsGentleEnoughToDriveFast) {
    // Steps between neighbouring corners 25 m apart; 6 m is a slope of about 13 degrees.
    for (const auto& t : Island().tiles)
        for (std::size_t j = 0; j < t.heights.size(); ++j)
            for (std::size_t i = 0; i < t.heights[j].size(); ++i) {
                if (i + 1 < t.heights[j].size()) {
                    // Heights are stored in tenths of a metre, so 60 is the 6 m step named above.
                    EXPECT_LE(std::abs(t.heights[j][i] - t.heights[j][i + 1]), 60);
                }
                if (j + 1 < t.heights.size()) {
                    EXPECT_LE(std::abs(t.heights[j][i] - t.heights[j + 1][i]), 60);
                }
            }
}

class IslandSceneTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The base fixture is set up first because Build is given its camera.
        scene.BuildScene("Island", [&](Scene& s) { world = WorldAssembly::Build(s, Island(), camera); });
    }
    void BuildAll() {
        // With these arguments a tile creates its whole list within the call, so rays can be cast
        // straight afterwards without running frames.
        for (const Ref<Map>& m : world.tiles) m->InstantiateObjs(false, true);
    }
    std::uint32_t GroundMask() const { return 1u << Island().groundLayer; }
    WorldAssembly::World world;
};

TEST_F(IslandSceneTest, RaysFromAboveFindTheCellsSurfaceEverywhere) {
    const IslandData& island = Island();
    BuildAll();
    std::set<std::string> seen;
    int rays = 0;
    // Starting at 12.5 and stepping 50 hits the centre of every second 25 m cell, clear of the
    // cell borders where two surfaces meet. That makes 80 positions a side, from 12.5 to 3962.5.
    for (float x = 12.5f; x < 4000.0f; x += 50.0f)
        for (float z = 12.5f; z < 4000.0f; z += 50.0f) {
            const char code = CodeAt(island, x, z);
            // The ray runs from y = 100 down to y = -10. Triggers are left out by default, so over
            // a river it finds the solid surface beneath the water volume.
            auto hit = physics.Raycast({x, 100, z}, Vector3::down(), 110.0f, GroundMask());
            ASSERT_TRUE(hit) << x << "," << z;
            ++rays;
            EXPECT_EQ(hit->collider->tag(), island.surfaces.at(code).tag) << x << "," << z << " " << code;
            seen.insert(hit->collider->tag());
            // Rivers stop the scatter's ray, which sees triggers on the ground layers.
            if (code == 'W') {
                auto wet = physics.Raycast({x, 100, z}, Vector3::down(), 110.0f, GroundMask(), true);
                ASSERT_TRUE(wet);
                EXPECT_EQ(wet->collider->tag(), "River");
            }
        }
    EXPECT_EQ(rays, 80 * 80);
    for (const char* tag : {"Road", "Lawn", "Mountain", "Desert", "Sandbeach"}) EXPECT_TRUE(seen.count(tag)) << tag;
    // West of x = 0 there is no ground to hit, so the island really ends there.
    EXPECT_FALSE(physics.Raycast({-50, 100, 2000}, Vector3::down(), 110.0f, GroundMask()));
}

TEST_F(IslandSceneTest, EveryBirthPointStandsOnGroundThePlayerMayStartOn) {
    BuildAll();
    // These are the middles of the four columns, at points 50 m from a border between rows. A
    // height of 0 lets a car be placed at a fixed height there.
    for (float x : {500.0f, 1500.0f, 2500.0f, 3500.0f})
        for (float z : {950.0f, 1950.0f, 2050.0f, 3050.0f}) {
            auto hit = physics.Raycast({x, 100, z}, Vector3::down(), 110.0f, GroundMask());
            ASSERT_TRUE(hit) << x << "," << z;
            const std::string& tag = hit->collider->tag();
            EXPECT_TRUE(tag == "Lawn" || tag == "Desert" || tag == "Road") << x << "," << z << " " << tag;
            EXPECT_NEAR(hit->point.y, 0.0f, 0.01f);
        }
}

TEST_F(IslandSceneTest, TheResetBuildsTheBirthColumnAndTheSeaDrowns) {
    camera->SetPosition({1500, 0, 950});
    int ready = 0;
    world.mapsManager->ShowMap(0, 1, [&] { ++ready; });
    // The callback runs before ShowMap returns, since the tiles are built within the call.
    EXPECT_EQ(ready, 1);
    std::string built;
    for (const Ref<Map>& m : world.tiles) built += m->wasInstantiated ? '#' : '.';
    // The tiles are listed row by row, so the marks at 1 and 5 are rows 0 and 1 of column 1: the
    // birth tile and its one neighbour in that column.
    EXPECT_EQ(built, ".#...#..........");
    auto ground = physics.Raycast({1500, 100, 950}, Vector3::down(), 110.0f, GroundMask());
    ASSERT_TRUE(ground);
    // Off the south shore, in tile (0, 1): sand on the beach, sea beyond it.
    float beachZ = -1.0f, seaZ = -1.0f;
    // Walks south through the cell centres from z = 287.5 and keeps the first beach and first sea
    // cell. The sea point is moved one cell further out, away from the shoreline.
    for (float z = 300.0f; z > 0.0f; z -= 25.0f) {
        const char c = CodeAt(Island(), 1512.5f, z - 12.5f);
        if (c == 'B' && beachZ < 0) beachZ = z - 12.5f;
        if (c == 'S' && seaZ < 0) seaZ = z - 12.5f - 25.0f;
    }
    ASSERT_GT(beachZ, 0.0f);
    ASSERT_GT(seaZ, 0.0f);
    auto& dry = Car({1512.5f, 0.8f, beachZ}, 0, false);
    auto& wet = Car({1512.5f, 0.8f, seaZ}, 1, true);
    Frames(3);
    // A dip of 0.2 on the sand must not count as drowning, while 2 below zero over the sea must
    // count exactly once.
    Move(dry, {1512.5f, -0.2f, beachZ});
    Move(wet, {1512.5f, -2.0f, seaZ});
    EXPECT_EQ(dry.drowned, 0);
    EXPECT_EQ(wet.drowned, 1);
}

TEST_F(IslandSceneTest, OnlyTilesNearTheRigAreShownAndBuilt) {
    camera->SetPosition({1200, 0, 1400});
    Frames(400, 0.025);  // 10 s: every tile has had its first test
    for (const Ref<Map>& m : world.tiles) {
        // Three tile centres are nearer than 1000: (1500, 1500) at about 316, (500, 1500) at about
        // 707 and (1500, 500) at about 949. The next nearest are about 1140 away and must be
        // hidden and unbuilt.
        const float d = Vector3::Distance(m->transform().position(), {1200, 0, 1400});
        EXPECT_EQ(m->isShow, d < 1000.0f) << m->gameObject().name;
        EXPECT_EQ(m->wasInstantiated, d < 1000.0f) << m->gameObject().name;
        EXPECT_EQ(m->gameObject().activeSelf(), d < 1000.0f) << m->gameObject().name;
    }
}

TEST_F(IslandSceneTest, TheScatterDressesTheBirthPointWithTheIslandsTemplates) {
    const Vector3 birth{2500, 0, 2050};
    camera->SetPosition(birth);
    int found = 0;
    // The scatter starts from ShowMap's callback, when the ground it casts its rays on has been
    // created.
    world.mapsManager->ShowMap(2, 2, [&] { world.plantAndStoneCreater->PresetPlant(birth, [&] { ++found; }); });
    EXPECT_EQ(found, 1);
    Frames(150);
    auto& scattered = world.plantAndStoneCreater->transforms;
    ASSERT_EQ(scattered.size(), 10u);
    for (const Ref<GameObject>& t : scattered) {
        const Vector3 p = t->transform().position();
        const char code = CodeAt(Island(), p.x, p.z);
        // Scattered objects may stand on these four surface codes, which leaves out rivers (W) and
        // sea (S).
        EXPECT_NE(std::string("LDMB").find(code), std::string::npos) << t->name << " on " << code;
        // Cuts the seven characters of "(Clone)" off the copy's name to get back to its template.
        EXPECT_TRUE(Island().templates.count(t->name.substr(0, t->name.size() - 7)));
    }
}

// Keeps the announcements in order. The unnamed namespace keeps it apart from the class of the
// same name in the district tests.
class FeedDouble : public Behaviour<FeedDouble>, public BroadcastFeedApi {
public:
    std::vector<std::string> lines;
    void AddNewBroadcastMessage(const std::string& message) override { lines.push_back(message); }
};

TEST_F(IslandSceneTest, DistrictVolumesCoverTheIslandFromAToN) {
    auto& feed = world.districtSystem->gameObject().AddComponent<FeedDouble>();
    world.districtSystem->broadcastSystem = &feed;
    auto& car = Car({990, 1, 500}, 0, false);
    // The car already stands in A, so these frames produce the first line before any move. The
    // next point is 20 m on, across the border at x = 1000.
    Frames(2);
    for (Vector3 p : {Vector3{1010, 1, 500}, Vector3{1300, 1, 1500}, Vector3{3990, 1, 3990}, Vector3{2000, 1, 2500}})
        Move(car, p);
    EXPECT_EQ(feed.lines, (std::vector<std::string>{"你已进入A地区", "你已进入B地区", "你已进入E地区",
                                                    "你已进入N地区", "你已进入I地区"}));
}

TEST_F(IslandSceneTest, TheTestCarCrossesTheIslandOnTheAvenueAtSpeed) {
    const std::string carPath =
        (std::filesystem::path(IslandData::DefaultPath()).parent_path().parent_path() / "cars/test_car.json").string();
    auto rig = VehicleRig::Load(carPath);
    ASSERT_TRUE(rig);
    // Up the avenue at x 2000 to 2025, over plain, hills' passes, the crossings and the
    // tile borders, with the tiles ahead streamed in as the car comes.
    world.mapsManager->ShowMap(0, 2, nullptr);
    GameObject& car = rig->Build(scene, {2012.5f, 0.4f, 450}, Quaternion::identity());
    auto& body = *car.GetComponent<Rigidbody>();
    // Streaming follows the car, as it follows the player's car in a match.
    camera->player = &car;
    Frames(1);
    // The run starts at speed, so it tests the ground and the streaming rather than the car's
    // acceleration.
    body.SetVelocity({0, 0, 85});
    std::vector<WheelCollider*> wheels = car.GetComponentsInChildren<WheelCollider>();
    ASSERT_EQ(wheels.size(), 4u);
    float slowest = 1e9f, lowest = 1e9f, highest = -1e9f;
    // The 3050 m take about 38 s at 80 m/s. The 60 s limit ends the loop if the car gets stuck,
    // and the position check after it then fails.
    while (car.transform().position().z < 3500.0f && scene.time().time < 60.0) {
        const float v = body.velocity().z;
        // Strong drive below 80 and none above it holds the speed near 80 without a controller.
        for (WheelCollider* w : wheels) w->motorTorque = v < 80.0f ? 4.0f * rig->motorTorque : 0.0f;
        Frames(1);
        const Vector3 p = car.transform().position();
        // The first second is left out while the car settles on its wheels.
        if (scene.time().time > 1.0) slowest = std::min(slowest, v);
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        // A dot product of 0.9 allows a tilt of about 25 degrees. The 6 m limit on x keeps the car
        // inside the avenue, from 2006.5 to 2018.5.
        ASSERT_GT(Vector3::Dot(car.transform().up(), Vector3::up()), 0.9f) << p.z;
        ASSERT_NEAR(p.x, 2012.5f, 6.0f) << p.z;
        ASSERT_GT(p.y, -0.5f);
    }
    EXPECT_GE(car.transform().position().z, 3500.0f);
    EXPECT_GE(slowest, 60.0f);
    EXPECT_GT(lowest, -0.5f);
    // With a start at 0.4, these two bounds catch a wheel dropping through a gap between pieces
    // and a bump that throws the car into the air.
    EXPECT_LT(highest, 1.5f);
}

}  // namespace
}  // namespace brim
