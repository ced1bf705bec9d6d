#pragma once
// A headless scene with a UI root over a screen of chosen size, its input fed by a
// HeadlessPlatform, and the language tables loaded (English, restored afterwards).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

namespace brim::uitest {

// A widget of `size` on a new child of `parent` at `pos`.
template <class T>
T& MakeWidget(Scene& scene, GameObject& parent, const std::string& name, Vector2 pos, Vector2 size) {
    GameObject& o = scene.CreateObject(name, &parent);
    o.transform().SetLocalPosition({pos.x, pos.y, 0});
    T& w = o.AddComponent<T>();
    w.size = size;
    return w;
}

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override { Open(1280, 720); }
    void TearDown() override {
        Localization::AttachStore(nullptr);
        Localization::SetLanguage(Localization::kEnglish);
        renderer.reset();
        scene.reset();
        platform.reset();
    }

    void Open(int w, int h) {
        renderer.reset();
        scene.reset();
        platform = std::make_unique<HeadlessPlatform>(w, h);
        scene = std::make_unique<Scene>();
        renderer = std::make_unique<NullRenderer>(*scene, *platform);
        scene->Provide<Input>(&platform->input());
        Localization::Load(Localization::DefaultDir());
        Localization::SetLanguage(Localization::kEnglish);
        GameObject& obj = scene->CreateObject("UI Root");
        root = &obj.AddComponent<UIRoot>();
    }

    template <class T>
    T& AddWidget(const std::string& name, Vector2 pos, Vector2 size, GameObject* parent = nullptr) {
        return MakeWidget<T>(*scene, parent ? *parent : root->gameObject(), name, pos, size);
    }

    // One frame: the platform hands over pushed events, then the scene runs.
    void Frame(double dt = 1.0 / 60.0) {
        platform->PumpEvents();
        scene->Tick(dt);
    }
    void Tap(Vector2 screen, std::int64_t finger = 1) {
        platform->Push(InputEvent::TouchAt(InputEvent::Type::TouchDown, finger, screen));
        Frame();
        platform->Push(InputEvent::TouchAt(InputEvent::Type::TouchUp, finger, screen));
        Frame();
    }
    // The screen pixel over a UI point.
    Vector2 Screen(Vector2 ui) const { return root->UIToScreen(ui); }

    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<NullRenderer> renderer;
    UIRoot* root = nullptr;
};

}  // namespace brim::uitest
