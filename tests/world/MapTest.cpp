/*
 * Checks how map tiles are shown, hidden and filled with objects as the camera moves. The static
 * rules come first: how long a tile waits for its next distance test, and which object names count
 * as ground. TileFixture then drives one tile through scene ticks, by distance or by direct calls,
 * and GridFixture drives a MapsManager over a grid. In both, a tile holds a creation list, and its
 * copies become children of the tile, so counting children shows how far creation has come. Random
 * numbers are seeded before each build, which makes the waiting times repeatable.
 */
#include "game/world/Map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/world/MapsManager.h"

namespace brim {
namespace {

TEST(Map, NextTestComesLaterFartherAway) {
    struct Case {
        float d, hi;
    };
    // The upper bound rises in bands that include their far end: 1000 still gets 1.01 and 2000
    // still gets 3.01, while 1000.5 and 2500 fall into the next band. The lower bound stays at 1.
    for (Case c : {Case{0.0f, 1.01f}, Case{999.0f, 1.01f}, Case{1000.0f, 1.01f}, Case{1000.5f, 3.01f},
                   Case{2000.0f, 3.01f}, Case{2500.0f, 5.01f}}) {
        float lo, hi;
        Map::NextCheckRange(c.d, lo, hi);
        EXPECT_FLOAT_EQ(lo, 1.0f) << c.d;
        EXPECT_NEAR(hi, c.hi, 1e-4f) << c.d;
    }
}

TEST(Map, GroundNamesAreComparedExactly) {
    struct Case {
        const char* name;
        bool ground;
    };
    // Upper and lower case count, even between the sizes: "LawN" goes with 120X440 and "Lawn" with
    // 120x160. The "(Clone)" ending is part of the compared name, so the bare "Desert" is not
    // ground.
    for (Case c : {Case{"LawN(120X440)(Clone)", true}, Case{"Lawn(120X440)(Clone)", false},
                   Case{"Lawn(120x160)(Clone)", true}, Case{"Lawn(120X160)(Clone)", false},
                   Case{"lawn(Clone)", false}, Case{"Lawn(Clone)", true}, Case{"QiPao(Clone)", true},
                   Case{"hu(Clone)", true}, Case{"Desert", false}, Case{"House(Clone)", false}}) {
        EXPECT_EQ(Map::IsGroundName(c.name), c.ground) << c.name;
    }
}

// One tile at (500, 0, 500) with a creation list of the given template names.
struct TileFixture : ::testing::Test {
    Scene scene;
    GameCamera* camera = nullptr;
    Map* map = nullptr;
    std::vector<GameObject*> templates;

    void Build(const std::vector<std::string>& names) {
        Random::Seed(7);
        scene.BuildScene("Tile", [&](Scene& s) {
            GameObject& rig = s.CreateObject("GameCamera");
            // The tile is not handed the camera here; the rig is marked by this tag instead.
            rig.SetTag("GameCamera");
            camera = &rig.AddComponent<GameCamera>();
            GameObject& tile = s.CreateObject("Map");
            tile.transform().SetPosition({500, 0, 500});
            map = &tile.AddComponent<Map>();
            for (const std::string& n : names) {
                GameObject& t = s.CreateTemplate(n);
                templates.push_back(&t);
                // An entry holds position, rotation, scale, template and the tile it belongs to,
                // in that order. The first three are relative to the tile.
                map->templateInstantiaInfos.push_back({{1, 2, 3}, {0, 90, 0}, {2, 2, 2}, &t, &tile});
            }
        });
    }
    int Created() const { return static_cast<int>(map->transform().childCount()); }
};

TEST_F(TileFixture, CopiesOutsideTheGroundNamesGetDistanceActivation) {
    Build({"LawN(120X440)", "Lawn(120X440)", "Desert", "House"});
    map->InstantiateObjs(false, true);
    ASSERT_EQ(Created(), 4);
    struct Expect {
        const char* name;
        bool checked;
    };
    // A piece that is not ground gets a GameObjectCheck, which switches it by distance on its own.
    // Ground pieces go without, so they appear and vanish with their tile.
    const Expect expects[] = {{"LawN(120X440)(Clone)", false}, {"Lawn(120X440)(Clone)", true},
                              {"Desert(Clone)", false}, {"House(Clone)", true}};
    for (int i = 0; i < 4; ++i) {
        GameObject& copy = map->transform().GetChild(i).gameObject();
        EXPECT_EQ(copy.name, expects[i].name);
        EXPECT_EQ(copy.GetComponent<GameObjectCheck>() != nullptr, expects[i].checked) << copy.name;
    }
    // The list holds the two checked copies in creation order, so its first entry is the tile's
    // second child.
    ASSERT_EQ(map->gocList.size(), 2u);
    EXPECT_EQ(&map->gocList[0]->gameObject(), &map->transform().GetChild(1).gameObject());
    // The placement of the entry, in the tile's frame.
    const Transform& t = map->transform().GetChild(0);
    EXPECT_EQ(t.localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(t.localScale(), (Vector3{2, 2, 2}));
    EXPECT_NEAR(t.localEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(TileFixture, ATileExactlyAThousandAwayIsHiddenAndTestedAgainWithinASecond) {
    Build({"Lawn"});
    // The distance is exactly 1000, which is too far to be shown yet still in the nearest waiting
    // band. The later move to 1499.9 makes it 999.9, just inside.
    camera->transform().SetPosition({1500, 0, 500});
    // Ticks until the tile reaches the wanted state and returns that time, or -1 if the limit
    // passes first.
    auto runUntil = [&](bool shown, double limit) {
        while (scene.time().time < limit) {
            scene.Tick(0.005);
            if (map->isShow == shown) return scene.time().time;
        }
        return -1.0;
    };
    const double hiddenAt = runUntil(false, 6.1);
    ASSERT_GT(hiddenAt, 0.0);
    // The tile's object is now inactive, yet it must be tested again to come back, so the distance
    // test can't depend on the object being active.
    EXPECT_FALSE(map->gameObject().activeSelf());
    EXPECT_FALSE(map->wasInstantiated);
    camera->transform().SetPosition({1499.9f, 0, 500});
    const double shownAt = runUntil(true, hiddenAt + 3.0);
    // The extra 0.006 covers the 0.005 tick, as a change is noticed only at the end of a tick.
    EXPECT_GE(shownAt - hiddenAt, 1.0 - 0.006);
    EXPECT_LE(shownAt - hiddenAt, 1.01 + 0.006);
    // The tile was hidden before it was ever filled, so its first showing also creates the
    // objects.
    EXPECT_TRUE(map->wasInstantiated);
    EXPECT_EQ(Created(), 1);
}

TEST_F(TileFixture, AFarTileIsTestedLessOften) {
    Build({"Lawn"});
    camera->transform().SetPosition({500, 0, 2600});  // 2100 away: next test after 1 to 5.01 s
    double last = -1.0;
    std::vector<double> gaps;
    Map* m = map;
    // Count the tests by watching the rescheduling: hide and re-show by hand between them.
    while (scene.time().time < 60.0) {
        scene.Tick(0.01);
        if (!m->isShow) {
            // The first hiding gives no gap, as there is no earlier test to measure from. Each
            // later one is timed from the test before it.
            if (last >= 0.0) gaps.push_back(scene.time().time - last);
            last = scene.time().time;
            // Showing the tile by hand lets the next test hide it again, which is the only visible
            // sign that a test took place.
            m->Show();
        }
    }
    // Even with the longest wait, 60 s leave room for about eleven gaps, so five is a cautious
    // minimum.
    ASSERT_GE(gaps.size(), 5u);
    for (double g : gaps) {
        EXPECT_GE(g, 1.0 - 0.011);
        EXPECT_LE(g, 5.01 + 0.011);
    }
}

TEST_F(TileFixture, OneByOneCreationKeepsTheTileShownUntilItEnds) {
    Build({"Lawn", "House", "Tree"});
    // These arguments choose creation one by one: the first copy comes within the call and the
    // others in later ticks.
    map->ResetCheckDistanceTime(true, false, true);
    EXPECT_EQ(Created(), 1);
    // Hiding is refused while creation is running, because the tile must not disappear half built.
    map->Hide();
    EXPECT_TRUE(map->isShow);
    scene.Tick(0.01);
    EXPECT_EQ(Created(), 2);
    scene.Tick(0.01);
    scene.Tick(0.01);
    EXPECT_EQ(Created(), 3);
    EXPECT_FALSE(map->isInstantiating);
    map->Hide();
    EXPECT_FALSE(map->isShow);
    EXPECT_FALSE(map->gameObject().activeSelf());
}

// A grid of rows x columns tiles, each with one ground piece, 1000 apart.
struct GridFixture : ::testing::Test {
    Scene scene;
    MapsManager* manager = nullptr;

    void Build(int rows, int columns) {
        Random::Seed(9);
        scene.BuildScene("Grid", [&](Scene& s) {
            GameObject& rig = s.CreateObject("GameCamera");
            rig.SetTag("GameCamera");
            rig.AddComponent<GameCamera>();
            GameObject& lawn = s.CreateTemplate("Lawn");
            manager = &s.CreateObject("MapsManager").AddComponent<MapsManager>();
            manager->map2DArray.resize(static_cast<std::size_t>(rows));
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c) {
                    GameObject& tile = s.CreateObject("Map");
                    tile.transform().SetPosition({c * 1000.0f + 500, 0, r * 1000.0f + 500});
                    auto& map = tile.AddComponent<Map>();
                    map.templateInstantiaInfos.push_back({{}, {}, Vector3::one(), &lawn, &tile});
                    manager->map2DArray[static_cast<std::size_t>(r)].maps.emplace_back(map);
                }
        });
    }
    // Draws the grid as text, one character per tile and a slash after each row: "#../.../" is a
    // grid of two rows with the first tile built.
    std::string Built() const {
        std::string out;
        for (const Map2DArray& row : manager->map2DArray) {
            for (const Ref<Map>& m : row.maps) out += m->wasInstantiated ? '#' : '.';
            out += '/';
        }
        return out;
    }
};

TEST_F(GridFixture, ShowMapPreparesTheBirthTileAndTheRowsBesideItInTheSameColumn) {
    struct Case {
        int row, column;
        const char* built;
    };
    // The rows before and after the birth row are built where they exist. Row 0 gives rows 0 and
    // 1, row 3 gives 2 and 3, and row 1 gives 0 to 2; other columns stay empty.
    for (Case c : {Case{0, 1, ".#./.#./.../.../"}, Case{3, 2, ".../.../..#/..#/"}, Case{1, 0, "#../#../#../.../"}}) {
        Build(4, 3);
        int calls = 0;
        manager->ShowMap(c.row, c.column, [&] { ++calls; });
        EXPECT_EQ(Built(), c.built) << c.row << "," << c.column;
        // Created within the call, so the next step runs at once.
        EXPECT_EQ(calls, 1);
        // The tiles are already built this time, and the callback must still run, or the start of
        // a match would wait for good.
        manager->ShowMap(c.row, c.column, [&] { ++calls; });
        EXPECT_EQ(calls, 2);
    }
}

TEST_F(GridFixture, ShowMapReshowsAHiddenTileAndItsObjects) {
    Build(2, 1);
    GameObject& house = scene.CreateTemplate("House");
    Map* tile = manager->map2DArray[0].maps[0].get();
    tile->templateInstantiaInfos.push_back({{}, {}, Vector3::one(), &house, &tile->gameObject()});
    manager->ShowMap(0, 0, nullptr);
    // The lawn piece is ground, so the house alone is in the list.
    ASSERT_EQ(tile->gocList.size(), 1u);
    // The object and its tile are hidden separately, so ShowMap has to bring back both.
    tile->gocList[0]->Hide();
    tile->Hide();
    manager->ShowMap(0, 0, nullptr);
    EXPECT_TRUE(tile->gameObject().activeSelf());
    EXPECT_TRUE(tile->gocList[0]->isShow);
    EXPECT_TRUE(tile->gocList[0]->gameObject().activeSelf());
    EXPECT_EQ(tile->transform().childCount(), 2);  // built once only
}

TEST_F(GridFixture, InstantiateAllBuildsOneObjectPerFramePerTile) {
    Build(2, 2);
    GameObject& house = scene.CreateTemplate("House");
    for (const Map2DArray& row : manager->map2DArray)
        for (const Ref<Map>& m : row.maps)
            m->templateInstantiaInfos.push_back({{}, {}, Vector3::one(), &house, &m->gameObject()});
    manager->InstantiateAll();
    for (const Map2DArray& row : manager->map2DArray)
        for (const Ref<Map>& m : row.maps) {
            // The first of the two objects is created within the InstantiateAll call, in all four
            // tiles at once. The ticks below add the second and let the creation finish.
            EXPECT_EQ(m->transform().childCount(), 1);
            EXPECT_TRUE(m->isInstantiating);
        }
    scene.Tick(0.01);
    scene.Tick(0.01);
    for (const Map2DArray& row : manager->map2DArray)
        for (const Ref<Map>& m : row.maps) {
            EXPECT_EQ(m->transform().childCount(), 2);
            EXPECT_FALSE(m->isInstantiating);
            EXPECT_TRUE(m->isShow);
        }
}

}  // namespace
}  // namespace brim
