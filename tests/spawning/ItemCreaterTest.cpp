/*
 * Runs the pickup spawner over a patch of ground and checks when and where pickups come down.
 * Active() starts a timer whose search for a landing place can go on over many frames, while
 * InstantiateItem() makes one drop near a given point. Drops are seen through the depot's list of
 * made items, which Watch() follows while it steps the scene. The timed drops ring the camera rig,
 * so moving the rig decides whether there is ground to find.
 */
#include "game/spawning/ItemCreater.h"

#include "tests/spawning/SpawnTestKit.h"

namespace brim::spawnkit {
namespace {

class ItemCreaterTest : public SpawnTest {
protected:
    void SetUp() override {
        SpawnTest::SetUp();
        scene.BuildScene("Items", [&](Scene& s) { creater = &s.CreateObject("ItemCreater").AddComponent<ItemCreater>(); });
        camera->SetPosition(rig);
        // The tiles reach 300 from the rig on each side, past the ring's outer limit of 201, so a
        // search there has ground all round.
        GroundSquare(rig.x, rig.z, 300.0f, "Desert");
    }

    struct Drop {
        Vector3 at;
        double time;
    };
    // Only drops made during the call count, since `seen` starts at the list's present length.
    // Times are read after a tick, so they are exact to 0.02 s.
    std::vector<Drop> Watch(double seconds) {
        std::vector<Drop> drops;
        std::size_t seen = depot ? depot->made.size() : 0;
        const double end = scene.time().time + seconds;
        while (scene.time().time < end) {
            scene.Tick(0.02);
            if (!depot) continue;
            for (; seen < depot->made.size(); ++seen)
                drops.push_back({depot->made[seen]->transform().position(), scene.time().time});
        }
        return drops;
    }

    const Vector3 rig{1500.0f, 0.0f, 1500.0f};
    ItemCreater* creater = nullptr;
};

TEST_F(ItemCreaterTest, DuringAMatchPickupsDropInTheRingEveryFiveToThirtySeconds) {
    GameManager::gameState = GameState::Start;
    creater->Active();
    const auto drops = Watch(240.0);
    // 240 s holds 8 gaps of 30 s or 48 gaps of 5 s.
    ASSERT_GE(drops.size(), 8u);
    ASSERT_LE(drops.size(), 48u);
    for (std::size_t i = 0; i < drops.size(); ++i) {
        const float d = Horizontal(drops[i].at, rig);
        EXPECT_GE(d, 150.0f - 0.01f) << i;
        EXPECT_LE(d, 201.0f + 0.01f) << i;
        EXPECT_NEAR(drops[i].at.y, ItemCreater::DropHeight, 0.01f);
        if (i > 0) {
            const double gap = drops[i].time - drops[i - 1].time;
            EXPECT_GE(gap, 5.0 - 1e-6) << i;
            // The 0.2 s of slack is ten ticks, room for a search that takes several frames.
            EXPECT_LE(gap, 30.0 + 0.2) << i;
        }
    }
    // Each pickup goes on the reset's list.
    EXPECT_EQ(GameResetSystem::gameItems.size(), drops.size());
}

TEST_F(ItemCreaterTest, ASupplyDropLandsNearItsPointWhateverTheState) {
    struct Case {
        GameState state;
        Vector3 at;
        int maxRange;
    };
    for (Case c : {Case{GameState::StandBy, {1400, 0, 1400}, 50}, Case{GameState::End, {1600, 0, 1550}, 50},
                   Case{GameState::Start, {1500, 0, 1500}, 0}}) {
        GameManager::gameState = c.state;
        const std::size_t before = depot->made.size();
        creater->InstantiateItem(c.at, c.maxRange);
        Frames(10);
        ASSERT_EQ(depot->made.size(), before + 1);
        const Vector3 p = depot->made.back()->transform().position();
        EXPECT_LE(Horizontal(p, c.at), c.maxRange + 1.0f + 0.01f);
        EXPECT_NEAR(p.y, ItemCreater::DropHeight, 0.01f);
    }
    // It schedules nothing of its own.
    EXPECT_FALSE(creater->IsInvoking("InstantiateItem"));
}

TEST_F(ItemCreaterTest, ResetEndsTheSearchUnderWayAndTheTimer) {
    GameManager::gameState = GameState::Start;
    // The ring lies over the sea: the search keeps trying.
    camera->SetPosition({400.0f, 0.0f, 2600.0f});
    creater->Active();
    Watch(5.0);
    ASSERT_TRUE(creater->IsRunning("InstantiateItem2"));
    // The second call must do no harm on an object that is already inactive.
    creater->Reset();
    creater->Reset();
    EXPECT_FALSE(creater->gameObject().activeSelf());
    EXPECT_FALSE(creater->IsRunning("InstantiateItem2"));
    EXPECT_FALSE(creater->IsInvoking("InstantiateItem"));
    // With ground under the ring again, only the reset can explain 60 s without a drop, twice the
    // longest gap.
    camera->SetPosition(rig);
    EXPECT_TRUE(Watch(60.0).empty());
    // The next match brings it back.
    creater->Active();
    EXPECT_TRUE(creater->gameObject().activeSelf());
    EXPECT_FALSE(Watch(40.0).empty());
}

TEST_F(ItemCreaterTest, NoRigNoDepotNoPickup) {
    GameManager::gameState = GameState::Start;
    scene.Destroy(camera->gameObject());
    scene.Destroy(depot->gameObject());
    Frames(1);
    creater->Active();
    Watch(60.0);
    EXPECT_FALSE(creater->player);
    EXPECT_TRUE(creater->IsInvoking("InstantiateItem"));
    creater->InstantiateItem(rig, 10);
    Frames(10);
    // Looked up by name, because the list of made items went with the depot.
    EXPECT_EQ(scene.Find("TestItem"), nullptr);
}

}  // namespace
}  // namespace brim::spawnkit
