#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "game/audio/GameBGM.h"
#include "game/menus/ChooseSystemLanguage.h"
#include "game/menus/GameOptions.h"
#include "game/menus/GameOptionsMenu.h"
#include "game/menus/GameResolutionSetting.h"
#include "tests/match/MatchTestKit.h"

namespace brim::matchkit {

using EventType = InputEvent::Type;

// The first component of that kind anywhere in the scene, shown or not.
template <class C>
C* AnyOf(Scene& scene) {
    for (const auto& root : scene.roots())
        if (C* c = root->GetComponentInChildren<C>(true)) return c;
    return nullptr;
}

// The game scene with its own options, music, language choice and keys, on a headless
// platform whose locale and stored values each test picks. Taps and keys go through the
// platform's input like a player's.
// Services the scene reaches until it is gone, so they come before it.
struct FrontEndServices {
    AudioDevice audio{AudioDevice::Output::Null};
    HeadlessPlatform platform{1280, 720, "en-US"};
    RenderSettings renderSettings;
};

class FrontEnd : protected FrontEndServices, public MatchFixture {
protected:
    void SetUp() override {
        GameOptions::ForgetInitialized();
        GameResolutionSetting::scaleWidth = 0;
        GameResolutionSetting::scaleHeight = 0;
        Localization::Load(Localization::DefaultDir());
        Localization::SetLanguage(Localization::kEnglish);
        scene.Provide<Platform>(&platform);
        scene.Provide<Input>(&platform.input());
        scene.Provide<RenderSettings>(&renderSettings);
        audio.Attach(scene);
        MatchFixture::SetUp();
        ui = scene.Get<UIRoot>();
        ASSERT_NE(ui, nullptr);
        ui->SetScreenSizeOverride({1280, 720});
        mainMenu = gm->gameMainMenu.get();
        optionsMenu = AnyOf<GameOptionsMenu>(scene);
        ASSERT_NE(optionsMenu, nullptr);
    }
    void TearDown() override {
        Localization::AttachStore(nullptr);
        Localization::SetLanguage(Localization::kEnglish);
        GameOptions::ForgetInitialized();
        GameResolutionSetting::scaleWidth = 0;
        GameResolutionSetting::scaleHeight = 0;
        MatchFixture::TearDown();
    }
    bool RealOptions() const override { return true; }
    void PrepareStore(KeyValueStore& s) override {
        MatchFixture::PrepareStore(s);
        for (const auto& [key, value] : stored) s.SetInt(key, value);
        // As the app does: the toolkit keeps its language in the store.
        Localization::AttachStore(&s);
    }

    void Frame() {
        platform.PumpEvents();
        scene.Tick(kFrame);
    }
    Widget* WidgetAt(GameObject& screen, const char* path) {
        Transform* t = screen.transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject().GetComponent<Widget>() : nullptr;
    }
    // A finger down and up on the control under `screen`, a frame each, after a frame that shows it.
    void Tap(GameObject& screen, const char* path) {
        Frame();
        Widget* w = WidgetAt(screen, path);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->gameObject().activeInHierarchy()) << path << " is not shown";
        Vector2 c[4];
        w->UICorners(c);
        const Vector2 at = ui->UIToScreen({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
        ASSERT_EQ(ui->ControlAt(at), &w->gameObject()) << path << " is covered";
        platform.Push(InputEvent::TouchAt(EventType::TouchDown, 1, at));
        Frame();
        platform.Push(InputEvent::TouchAt(EventType::TouchUp, 1, at));
        Frame();
    }
    // A finger dragged from `from` to `to` (screen pixels) over `steps` frames, then lifted.
    void Swipe(Vector2 from, Vector2 to, int steps = 8) {
        platform.Push(InputEvent::TouchAt(EventType::TouchDown, 2, from));
        Frame();
        for (int i = 1; i <= steps; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            platform.Push(InputEvent::TouchAt(EventType::TouchMove, 2, from + (to - from) * f));
            Frame();
        }
        platform.Push(InputEvent::TouchAt(EventType::TouchUp, 2, to));
        Frame();
    }
    void Press(Key key) {
        platform.Push(InputEvent::KeyEvent(EventType::KeyDown, key));
        Frame();
        platform.Push(InputEvent::KeyEvent(EventType::KeyUp, key));
        Frame();
    }
    AudioSource& Music() { return *scene.Find("GameBGM")->GetComponent<AudioSource>(); }
    std::string SwitchLook(const char* row) {
        return WidgetAt(optionsMenu->gameObject(), row)->gameObject().transform().Find("Switch")
            ->gameObject().GetComponent<Sprite>()->spriteName;
    }

    std::vector<std::pair<std::string, int>> stored;
    UIRoot* ui = nullptr;
    GameMainMenu* mainMenu = nullptr;
    GameOptionsMenu* optionsMenu = nullptr;
};

}  // namespace brim::matchkit
