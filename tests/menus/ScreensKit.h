#pragma once
// The game scene's screens as a player meets them, for the screen tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "tests/match/MatchTestKit.h"

namespace brim::matchkit {

using T = InputEvent::Type;

// The game scene's screens as a player meets them: taps on the drawn controls go through
// the input queue and the UI toolkit to the match manager.
class ScreensTest : public MatchFixture {
protected:
    void SetUp() override {
        scene.Provide<Input>(&input);
        MatchFixture::SetUp();
        ui = scene.Get<UIRoot>();
        ASSERT_NE(ui, nullptr);
        ui->SetScreenSizeOverride({1280, 720});
    }
    void TearDown() override {
        Localization::SetLanguage(Localization::kEnglish);
        MatchFixture::TearDown();
    }
    // The screen pixel at the middle of the widget on the object at `path`.
    Vector2 CentreOf(const char* path) {
        GameObject* obj = scene.Find(path);
        EXPECT_NE(obj, nullptr) << path;
        Widget* w = obj ? obj->GetComponent<Widget>() : nullptr;
        EXPECT_NE(w, nullptr) << path;
        if (!w) return {};
        Vector2 c[4];
        w->UICorners(c);
        return ui->UIToScreen({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
    }
    // A finger down and up on the control, a frame each, after a frame that shows it.
    void Tap(const char* path) {
        Frame();
        const Vector2 at = CentreOf(path);
        input.Enqueue(InputEvent::TouchAt(T::TouchDown, 1, at));
        Frame();
        input.Enqueue(InputEvent::TouchAt(T::TouchUp, 1, at));
        Frame();
    }
    void Frame() {
        input.BeginFrame();
        scene.Tick(kFrame);
    }
    std::string TextOf(const char* path) {
        GameObject* obj = scene.Find(path);
        Label* label = obj ? obj->GetComponent<Label>() : nullptr;
        return label ? label->text : "<no label at " + std::string(path) + ">";
    }

    Input input;
    UIRoot* ui = nullptr;
};

}  // namespace brim::matchkit
