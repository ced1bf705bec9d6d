/*
 * Checks the block of hearts over a car, first as a pure layout of positions and then as a pooled
 * object in a scene. The manager takes a block from the pool, Initialize ties it to a car and
 * builds its hearts, SetNowHp rebuilds them, and Recycle returns the block for the next caller.
 * The scene is ticked after a change before live objects or positions are checked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "game/hud/HpUI.h"
#include "game/hud/HpUIManager.h"
#include "game/match/GameObjectPool.h"
#include "game/match/GamePool.h"
#include "tests/support/HeartBlockPool.h"

namespace brim {
namespace {

using Row = std::vector<Vector3>;

// Hearts are 320 apart and fill outward from the middle. An odd row starts at 0 and then goes left
// first; an even one starts at 160 and goes right first. The order counts as well as the places,
// and a part-filled top row is centred on its own: 7 is a row of five, then 160 and -160 at height
// 320.
TEST(HpUILayout, RowsOfFiveCentredFromTheBottom) {
    struct Case {
        int hp;
        Row positions;
    };
    const Case cases[] = {
        {0, {}},
        {1, {{0, 0, 0}}},
        {2, {{160, 0, 0}, {-160, 0, 0}}},
        {5, {{0, 0, 0}, {-320, 0, 0}, {320, 0, 0}, {-640, 0, 0}, {640, 0, 0}}},
        {6, {{0, 0, 0}, {-320, 0, 0}, {320, 0, 0}, {-640, 0, 0}, {640, 0, 0}, {0, 320, 0}}},
        {7, {{0, 0, 0}, {-320, 0, 0}, {320, 0, 0}, {-640, 0, 0}, {640, 0, 0}, {160, 320, 0}, {-160, 320, 0}}},
        {14, {{0, 0, 0}, {-320, 0, 0}, {320, 0, 0}, {-640, 0, 0}, {640, 0, 0},
              {0, 320, 0}, {-320, 320, 0}, {320, 320, 0}, {-640, 320, 0}, {640, 320, 0},
              {160, 640, 0}, {-160, 640, 0}, {480, 640, 0}, {-480, 640, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(HpUI::HeartPositions(c.hp, 5), c.positions) << c.hp;
}

TEST(HpUILayout, OtherRowWidthsKeepTheSamePattern) {
    EXPECT_EQ(HpUI::HeartPositions(6, 6),
              (Row{{160, 0, 0}, {-160, 0, 0}, {480, 0, 0}, {-480, 0, 0}, {800, 0, 0}, {-800, 0, 0}}));
    EXPECT_EQ(HpUI::HeartPositions(3, 1), (Row{{0, 0, 0}, {0, 320, 0}, {0, 640, 0}}));
}

// A block from the pool under the manager, as a car's heart link makes it.
class HpUIBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.BuildScene("hud", [&](Scene& s) {
            GameObject& managerObj = s.CreateObject("HpUIManager");
            managerObj.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
            manager = &managerObj.AddComponent<HpUIManager>();
            testkit::BuildHeartBlockPool(s, 4);
            car = &s.CreateObject("Car");
        });
    }
    HpUI& Block(int hp) {
        HpUI* block = manager->InstantiateHpUI(car->transform());
        EXPECT_NE(block, nullptr);
        block->Initialize(5, hp, car);
        return *block;
    }
    // Counts active children under the root instead of reading `hearts`, so an old heart still
    // shown after a rebuild would be noticed.
    int LiveHearts(const HpUI& block) const {
        int n = 0;
        const Transform& root = block.heartsRoot->transform();
        for (int i = 0; i < root.childCount(); ++i) n += root.GetChild(i).gameObject().activeSelf() ? 1 : 0;
        return n;
    }

    Scene scene;
    HpUIManager* manager = nullptr;
    GameObject* car = nullptr;
};

TEST_F(HpUIBlockTest, RebuildsItsHeartsOnEveryChange) {
    HpUI& block = Block(7);
    EXPECT_EQ(block.transform().parent(), &manager->transform());
    EXPECT_EQ(block.transform().localScale(), Vector3::one());
    ASSERT_EQ(block.hearts.size(), 7u);
    // Index 5 is the first heart of the second row, as Initialize was given rows of five.
    EXPECT_EQ(block.hearts[5]->transform().localPosition(), (Vector3{160, 320, 0}));
    block.SetNowHp(2);
    scene.Tick(0.02);
    EXPECT_EQ(LiveHearts(block), 2);
    EXPECT_EQ(block.hearts[1]->transform().localPosition(), (Vector3{-160, 0, 0}));
    block.SetNowHp(0);
    scene.Tick(0.02);
    EXPECT_EQ(LiveHearts(block), 0);
    EXPECT_TRUE(block.hearts.empty());
}

TEST_F(HpUIBlockTest, FollowsItsCarUntilTheCarIsGone) {
    HpUI& block = Block(3);
    car->transform().SetPosition({12, 0, -40});
    scene.Tick(0.02);
    EXPECT_EQ(block.transform().position(), (Vector3{12, 0, -40}));
    scene.Destroy(*car);
    scene.Tick(0.02);
    scene.Tick(0.02);
    EXPECT_EQ(block.transform().position(), (Vector3{12, 0, -40}));
}

TEST_F(HpUIBlockTest, RecycledBlocksAreReused) {
    HpUI& first = Block(3);
    first.Recycle();
    EXPECT_FALSE(first.gameObject().activeSelf());
    HpUI& second = Block(1);
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(second.gameObject().activeSelf());
    // One heart, not four: the three from the block's earlier use must not carry over.
    EXPECT_EQ(second.hearts.size(), 1u);
}

}  // namespace
}  // namespace brim
