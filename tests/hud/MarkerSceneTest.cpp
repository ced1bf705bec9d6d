// The markers in the assembled game: computer cars and pickups carry one on the overlay,
// the player's car none; shown markers sit on the screen edge, and a reset hands them all back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Scene.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiSpace.h"
#include "game/hud/Flag.h"
#include "game/hud/FlagUI.h"
#include "game/hud/FlagUIManager.h"
#include "game/hud/HudLayout.h"
#include "game/match/GameManager.h"
#include "game/match/GamePool.h"
#include "game/match/GameResetSystem.h"
#include "game/match/MatchDriver.h"
#include "game/vehicles/Car.h"
#include "tests/integration/HeadlessGame.h"

namespace brim {
namespace {

class MarkerSceneTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.loaded); }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += testkit::HeadlessGame::kFrame) {
            if (done()) return true;
            game.Frame();
        }
        return done();
    }
    int ShownMarkers() const {
        int shown = 0;
        const Transform& manager = scene.FindWithTag("FlagUIManager")->transform();
        for (int i = 0; i < manager.childCount(); ++i) {
            const GameObject& m = manager.GetChild(i).gameObject();
            shown += m.GetComponent<FlagUI>() && m.activeSelf() ? 1 : 0;
        }
        return shown;
    }
    // Every marker object there is, stored in the pool or not.
    int AllMarkers() const {
        int n = 0;
        for (const auto& r : scene.roots()) n += r->GetComponent<FlagUI>() ? 1 : 0;
        const Transform& manager = scene.FindWithTag("FlagUIManager")->transform();
        for (int i = 0; i < manager.childCount(); ++i) n += manager.GetChild(i).gameObject().GetComponent<FlagUI>() ? 1 : 0;
        return n;
    }

    testkit::HeadlessGame game{62};
    Scene& scene = game.scene;
    MatchDriver driver{scene};
};

TEST_F(MarkerSceneTest, ComputerCarsCarryEdgeMarkersOnTheOverlay) {
    GameObject* managerObj = scene.FindWithTag("FlagUIManager");
    ASSERT_NE(managerObj, nullptr);
    ASSERT_NE(managerObj->GetComponent<FlagUIManager>(), nullptr);
    const UIRoot* root = UiSpace::RootOf(*managerObj);
    ASSERT_NE(root, nullptr) << "the markers draw on the overlay";
    ASSERT_TRUE(GamePool::flagUIPool);

    ASSERT_TRUE(RunUntil([&] { return scene.Find("StartGameButton") != nullptr; }, 30.0));
    ASSERT_TRUE(driver.PressStart());
    // Computer cars arrive nearby within seconds; how long the player then lives depends on
    // the finest details of the driving, so look while the match still runs.
    RunUntil([] { return false; }, 3.0);
    ASSERT_TRUE(RunUntil([&] { return ShownMarkers() > 0; }, 20.0));
    ASSERT_EQ(GameManager::gameState, GameState::Start);

    int computerCars = 0;
    const Vector2 half = root->VirtualSize() * 0.5f;
    for (const auto& car : GameResetSystem::cars) {
        if (!car || car->beDestroy) continue;
        Flag* flag = car->gameObject().GetComponent<Flag>();
        if (!car->isAI) {
            EXPECT_EQ(flag, nullptr) << "the player's car has no marker";
            continue;
        }
        ++computerCars;
        ASSERT_NE(flag, nullptr);
        ASSERT_TRUE(flag->flagUI);
        EXPECT_EQ(flag->flagUI->gameObject().parent(), managerObj);
        EXPECT_EQ(flag->flagUI->uiSprite->spriteName, FlagUI::SpriteName(car->flagType));
        if (flag->flagUI->gameObject().activeSelf()) {
            EXPECT_FALSE(flag->visible || flag->outRange);
        }
    }
    // Cars' and pickups' markers alike.
    const Transform& manager = managerObj->transform();
    int shown = 0;
    for (int i = 0; i < manager.childCount(); ++i) {
        const GameObject& m = manager.GetChild(i).gameObject();
        if (!m.activeSelf()) continue;
        ++shown;
        // On the screen's edge, or resting against a control or panel that lies on it.
        const Vector3 at = m.transform().localPosition();
        const HudZones zones = HudLayout::ZonesFor(root->VirtualSize());
        bool onEdge = std::fabs(std::fabs(at.x) - half.x) < 4.5f || std::fabs(std::fabs(at.y) - half.y) < 4.5f;
        for (const UiRect& r : zones.Controls()) {
            EXPECT_FALSE(r.Contains({at.x, at.y})) << at.x << "," << at.y;
            const float c = HudLayout::MarkerClearance + 0.5f;
            const UiRect grown{r.xMin - c, r.yMin - c, r.xMax + c, r.yMax + c};
            onEdge = onEdge || grown.Contains({at.x, at.y});
        }
        EXPECT_TRUE(onEdge) << at.x << "," << at.y;
    }
    EXPECT_GT(shown, 0);
    EXPECT_GE(computerCars, 1);
    EXPECT_GT(AllMarkers() - GamePool::flagUIPool->index, 0) << "markers taken from the pool";

    driver.PlayerCarDies();
    ASSERT_TRUE(RunUntil([&] { return scene.Find("GameOverMenu") != nullptr; }, 5.0));
    EXPECT_EQ(ShownMarkers(), 0) << "no marker once the match is over";
    ASSERT_TRUE(driver.PressContinue());
    ASSERT_TRUE(RunUntil([&] { return GameManager::gameState == GameState::StandBy; }, 5.0));
    RunUntil([] { return false; }, 0.5);
    EXPECT_EQ(ShownMarkers(), 0);
    EXPECT_EQ(GamePool::flagUIPool->index, AllMarkers()) << "the reset hands every marker back";
}

}  // namespace
}  // namespace brim
