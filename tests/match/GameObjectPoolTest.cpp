/*
 * Exercises a pool that lends out copies of a template and takes them back switched off. The
 * fixture creates the template and the pool, sets its sizes and ticks once so that it fills.
 * Stored copies form a stack in gameObjects with index counting them: Recycle pushes, Spawn pops
 * the top or makes a new copy when nothing usable is left. The last test covers GamePool, which
 * publishes ten such pools through static members.
 */
#include "game/match/GameObjectPool.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/match/GamePool.h"

namespace brim {
namespace {

// Counts how often pooled copies wake and go to sleep.
struct Pooled : Behaviour<Pooled> {
    int* enables;
    explicit Pooled(int* e) : enables(e) {}
    void OnEnable() override { ++*enables; }
};

struct PoolFixture : ::testing::Test {
    Scene scene;
    int enables = 0;
    GameObject* tpl = nullptr;

    GameObjectPool& MakePool(int prefill, int capacity) {
        tpl = &scene.CreateTemplate("Bullet");
        tpl->AddComponent<Pooled>(&enables);
        GameObject& holder = scene.CreateObject("BulletPool");
        auto& pool = holder.AddComponent<GameObjectPool>();
        pool.objTemplate = tpl;
        pool.initializationCount = prefill;
        pool.maxInitializationCount = capacity;
        scene.Tick(0.02);  // the pool fills before its first frame
        return pool;
    }
};

TEST_F(PoolFixture, PrefillMakesInactiveCopies) {
    GameObjectPool& pool = MakePool(3, 10);
    EXPECT_EQ(pool.index, 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(pool.gameObjects[i]);
        EXPECT_FALSE(pool.gameObjects[i]->activeSelf());
        EXPECT_EQ(pool.gameObjects[i]->name, "Bullet(Clone)");
    }
    // index is also the next free slot, so the slot right after the prefilled copies is still
    // empty.
    EXPECT_FALSE(pool.gameObjects[3]);
}

TEST_F(PoolFixture, RecycleKeepsOneFewerThanCapacity) {
    struct Case {
        int stored;
        bool kept;
    };
    // Recycle keeps a copy as long as one slot stays free afterwards. With a capacity of 10, 8
    // stored become 9; at 9 stored the extra copy is destroyed and index stays 9.
    for (Case c : {Case{9, false}, Case{8, true}, Case{0, true}}) {
        Scene local;
        GameObject& t = local.CreateTemplate("Spark");
        auto& pool = local.CreateObject("Pool").AddComponent<GameObjectPool>();
        pool.objTemplate = &t;
        pool.initializationCount = c.stored;
        pool.maxInitializationCount = 10;
        local.Tick(0.02);
        GameObject& extra = local.Instantiate(t);
        // The Ref reads false once its object is destroyed, which the raw reference could not
        // tell; the tick below lets the destruction take effect.
        Ref<GameObject> ref(&extra);
        pool.Recycle(extra);
        local.Tick(0.02);
        EXPECT_EQ(static_cast<bool>(ref), c.kept) << c.stored << " stored";
        EXPECT_EQ(pool.index, c.kept ? c.stored + 1 : c.stored);
        if (c.kept) {
            EXPECT_FALSE(ref->activeSelf());
        }
    }
}

TEST_F(PoolFixture, EmptyPoolHandsOutFreshCopiesThatRecycleInto) {
    GameObjectPool& pool = MakePool(0, 4);
    GameObject* a = pool.Spawn();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pool.index, 0);
    EXPECT_TRUE(a->activeInHierarchy());  // as created: the template is active
    pool.Recycle(*a);
    EXPECT_EQ(pool.index, 1);
    EXPECT_EQ(pool.Spawn(), a);
    EXPECT_EQ(pool.index, 0);
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(PoolFixture, StoredCopyComesBackWhereItWasStored) {
    GameObjectPool& pool = MakePool(0, 4);
    GameObject* a = pool.Spawn();
    a->transform().SetPosition({5, 6, 7});
    pool.Recycle(*a);
    // A plain Spawn leaves the transform alone, so a caller who needs a certain pose must use the
    // placed form.
    EXPECT_EQ(pool.Spawn()->transform().position(), Vector3(5, 6, 7));
}

TEST_F(PoolFixture, PlacedSpawnSetsThePoseBeforeActivating) {
    GameObjectPool& pool = MakePool(1, 4);
    for (int round = 0; round < 2; ++round) {  // once from the stack, once fresh
        GameObject* a = pool.Spawn(Vector3(1, 2, 3), Vector3(0, 90, 0));
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->activeSelf());
        EXPECT_EQ(a->transform().position(), Vector3(1, 2, 3));
        EXPECT_NEAR(a->transform().eulerAngles().y, 90.0f, 1e-3f);
    }
}

TEST_F(PoolFixture, RecyclingTwiceDoesNotHandTheSameCopyOutTwice) {
    GameObjectPool& pool = MakePool(0, 5);
    GameObject* a = pool.Spawn();
    pool.Recycle(*a);
    pool.Recycle(*a);
    // The second call must leave the stack alone. With the copy stored twice, index would be 2 and
    // both spawns below would return the same object.
    EXPECT_EQ(pool.index, 1);
    EXPECT_EQ(pool.Spawn(), a);
    EXPECT_NE(pool.Spawn(), a);
}

TEST_F(PoolFixture, CopyDestroyedWhileStoredIsSkipped) {
    GameObjectPool& pool = MakePool(2, 5);
    GameObject* bottom = pool.gameObjects[0].get();
    scene.Destroy(*pool.gameObjects[1]);
    scene.Tick(0.02);
    EXPECT_EQ(pool.Spawn(), bottom) << "the dead copy on top is passed over";
    // Passing over the dead copy uses up its slot too: index goes from 2 to 0 with one Spawn.
    EXPECT_EQ(pool.index, 0);
}

TEST_F(PoolFixture, PrefillLargerThanCapacityIsClamped) {
    GameObjectPool& pool = MakePool(8, 3);
    // Prefill may use the last slot that Recycle leaves free: 8 wanted with room for 3 gives 3.
    EXPECT_EQ(pool.index, 3);
}

TEST(GamePool, PublishesItsPoolsInOrder) {
    Scene scene;
    GameObject& holder = scene.CreateObject("Pools");
    std::array<GameObjectPool*, GamePool::kPoolCount> pools{};
    for (auto& p : pools) p = &holder.AddComponent<GameObjectPool>();
    scene.BuildScene("Game", [&](Scene& s) {
        auto& gp = s.CreateObject("GamePool").AddComponent<GamePool>();
        for (std::size_t i = 0; i < pools.size(); ++i) gp.gameObjectPools[i] = pools[i];
    });
    // The position in gameObjectPools decides which static member gets the pool, from bulletPool
    // at 0 to sprayOfWaterPool at 9. No tick is needed: the members are set by the time BuildScene
    // returns.
    const Ref<GameObjectPool>* order[] = {&GamePool::bulletPool,     &GamePool::sparkParticlePool,
                                          &GamePool::bulletSmokePool, &GamePool::explosionPool,
                                          &GamePool::hpUIPool,       &GamePool::flagUIPool,
                                          &GamePool::treeParticlePool, &GamePool::rocketPool,
                                          &GamePool::rocketSmokePool, &GamePool::sprayOfWaterPool};
    for (std::size_t i = 0; i < pools.size(); ++i) EXPECT_EQ(order[i]->get(), pools[i]) << i;
}

}  // namespace
}  // namespace brim
