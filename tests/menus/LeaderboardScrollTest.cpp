#include "game/menus/LeaderboardScroll.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRoot.h"
#include "game/menus/Leaderboard.h"

namespace brim {
namespace {

using T = InputEvent::Type;

// A list panel four rows tall at the middle of a 1280 x 720 screen (UI units are pixels
// here), holding `rows` rows; a finger drags on it.
class LeaderboardScrollTest : public ::testing::Test {
protected:
    void Build(int rows) {
        scene.Provide<Input>(&input);
        scene.BuildScene("list", [&](Scene& s) {
            GameObject& rootObj = s.CreateObject("UI");
            rootObj.AddComponent<UIRoot>().SetScreenSizeOverride({1280, 720});
            GameObject& panelObj = s.CreateObject("Panel", &rootObj);
            auto& panel = panelObj.AddComponent<Panel>();
            panel.size = {900, 4 * Leaderboard::kRowStep};
            panel.clipping = true;
            content = &s.CreateObject("InstantiatePoint", &panelObj);
            content->transform().SetLocalPosition({0, 100, 0});
            for (int i = 0; i < rows; ++i) s.CreateObject("Row", content);
            panelObj.AddComponent<LeaderboardScroll>().content = content;
        });
        Frame();
    }
    void Frame() {
        input.BeginFrame();
        scene.Tick(1.0 / 60.0);
    }
    // A finger down at `from` (screen pixels), moved by `dy` in steps, then lifted.
    void Drag(Vector2 from, float dy) {
        input.Enqueue(InputEvent::TouchAt(T::TouchDown, 1, from));
        Frame();
        for (int i = 1; i <= 4; ++i) {
            input.Enqueue(InputEvent::TouchAt(T::TouchMove, 1, {from.x, from.y + dy * static_cast<float>(i) / 4}));
            Frame();
        }
        input.Enqueue(InputEvent::TouchAt(T::TouchUp, 1, {from.x, from.y + dy}));
        Frame();
    }
    float Y() const { return content->transform().localPosition().y; }

    Scene scene;
    Input input;
    GameObject* content = nullptr;
};

TEST_F(LeaderboardScrollTest, DraggingMovesTheRowsBetweenTheTopAndTheLastRow) {
    Build(10);  // 745 units of rows in a 298 unit window: 447 to scroll
    Drag({640, 360}, 200);
    EXPECT_FLOAT_EQ(Y(), 300);
    Drag({640, 360}, 400);
    EXPECT_FLOAT_EQ(Y(), 100 + 10 * Leaderboard::kRowStep - 4 * Leaderboard::kRowStep) << "stops at the last row";
    Drag({640, 360}, -1000);
    EXPECT_FLOAT_EQ(Y(), 100) << "stops at the top";
    Drag({640, 600}, 200);
    EXPECT_FLOAT_EQ(Y(), 100) << "a finger that went down outside the list moves nothing";
}

TEST_F(LeaderboardScrollTest, AListThatFitsDoesNotMove) {
    Build(3);
    Drag({640, 360}, 200);
    EXPECT_FLOAT_EQ(Y(), 100);
}

}  // namespace
}  // namespace brim
