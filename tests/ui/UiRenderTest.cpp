#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/render/BlurEffect.h"
#include "engine/render/GlBlur.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "tests/render/RenderTestKit.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiTestKit.h"

namespace brim {
namespace {

using rendertest::RenderFixture;

// The overlay over a real GL frame, read back in pixels.
class UiRender : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (HasFatalFailure()) return;
        ground->gameObject().SetActive(false);  // a black 3D picture under the overlay
        GameObject& obj = scene->CreateObject("UI Root");
        root = &obj.AddComponent<UIRoot>();
        root->manualHeight = H;  // one unit per pixel at 320 x 240
        Localization::Load(Localization::DefaultDir());
        Localization::SetLanguage(Localization::kEnglish);
    }
    void TearDown() override {
        Localization::SetLanguage(Localization::kEnglish);
        RenderFixture::TearDown();
    }

    template <class T>
    T& Add(const std::string& name, Vector2 pos, Vector2 size, GameObject* parent = nullptr) {
        return uitest::MakeWidget<T>(*scene, parent ? *parent : root->gameObject(), name, pos, size);
    }
    // Screen pixel of a UI point (units are pixels here, origin at the centre).
    static const std::uint8_t* At(const Image& img, float x, float y) {
        return img.At(static_cast<int>(x + W / 2.0f), static_cast<int>(y + H / 2.0f));
    }
    // Bright pixels inside a UI-unit rect.
    static int BrightIn(const Image& img, float x0, float y0, float x1, float y1, float luma = 128) {
        int n = 0;
        for (int y = static_cast<int>(y0 + H / 2.0f); y < static_cast<int>(y1 + H / 2.0f); ++y)
            for (int x = static_cast<int>(x0 + W / 2.0f); x < static_cast<int>(x1 + W / 2.0f); ++x)
                n += img.Luma(x, y) > luma;
        return n;
    }

    UIRoot* root = nullptr;
};

TEST_F(UiRender, PanelWithTextSpritesAndATweenMidway) {
    Sprite& bg = Add<Sprite>("Panel", {0, 0}, {300, 220});
    bg.spriteName = "Panel_Background";
    Label& en = Add<Label>("English", {0, 70}, {280, 40}, &bg.gameObject());
    en.key = "Survivors Left";
    en.fontSize = 26;
    en.outline = true;
    Label& cn = Add<Label>("Chinese", {0, 25}, {280, 40}, &bg.gameObject());
    cn.SetText("幸存者 生存成功");
    cn.fontSize = 26;
    cn.color = {1, 0.9f, 0.2f, 1};
    Sprite& heart = Add<Sprite>("Heart", {-100, -40}, {48, 48}, &bg.gameObject());
    heart.spriteName = "Heart";
    Sprite& coin = Add<Sprite>("Coin", {-40, -40}, {48, 48}, &bg.gameObject());
    coin.spriteName = "Coin";
    Sprite& taxi = Add<Sprite>("Taxi", {30, -40}, {64, 64}, &bg.gameObject());
    taxi.spriteName = "Taxi_UI";
    Sprite& block = Add<Sprite>("Block", {0, -85}, {40, 20}, &bg.gameObject());
    block.spriteName = "White";
    block.color = {0.1f, 0.9f, 0.1f, 1};
    auto& slide = block.gameObject().AddComponent<TweenPosition>();
    slide.from = {-100, -85, 0};
    slide.to = {100, -85, 0};
    slide.duration = 1;

    // Half a second of frames: the block is half-way, at x = 0.
    for (int i = 0; i < 30; ++i) scene->Tick(1.0 / 60.0);
    const Image& img = renderer->lastFrame();
    ASSERT_FALSE(img.empty());
    EXPECT_NEAR(block.transform().localPosition().x, 0, 1.0f);

    const std::uint8_t* mid = At(img, 0, -85);
    EXPECT_GT(mid[1], 180) << "the tweened green block half-way";
    EXPECT_LT(mid[0], 80);
    const std::uint8_t* start = At(img, -100, -85);
    EXPECT_LT(start[1], 120) << "no longer at its start";
    const std::uint8_t* panel = At(img, 130, 0);
    EXPECT_GT(panel[2], 30) << "the panel's dark blue-grey fill";
    EXPECT_LT(At(img, 155, 115)[2], 10) << "outside the panel the black 3D picture shows";
    const std::uint8_t* heartPx = At(img, -100, -40);
    EXPECT_GT(heartPx[0], 180);
    EXPECT_LT(heartPx[1], 100);
    const std::uint8_t* coinPx = At(img, -52, -40);
    EXPECT_GT(coinPx[0], 200);
    EXPECT_GT(coinPx[1], 150);
    EXPECT_GT(BrightIn(img, -140, 55, 140, 85), 150) << "the English label's glyphs";
    EXPECT_GT(BrightIn(img, -140, 10, 140, 40), 150) << "the Chinese label's glyphs";
    EXPECT_EQ(BrightIn(img, -150, 95, -130, 105), 0) << "between text and panel edge";

    testkit::TempDir dir("ui-render");
    EXPECT_TRUE(img.WritePng((dir.path() / "ui.png").string()));
    // The lead looks at this one: BRIMHAUL_UI_SCREENSHOT=/path/ui.png writes a copy there.
    if (const char* out = std::getenv("BRIMHAUL_UI_SCREENSHOT"); out && *out) {
        EXPECT_TRUE(img.WritePng(out));
    }
}

// A result screen's dimming sheet over the blurred match goes into the blur's last pass:
// the picture is the one blending would give, within a step of rounding, and it costs no
// draw call. Over a sharp picture it is drawn by the overlay, without its texture.
TEST_F(UiRender, ADimmingSheetLooksAsBlendedOverWhoeverDrawsIt) {
    ground->gameObject().SetActive(true);
    ground->sharedMaterial->color = Color(0.8f, 0.7f, 0.5f);
    AddMesh("Box", Mesh::Box({4, 4, 4}), Color(0.2f, 0.5f, 0.9f), {-3, 2, 0});
    Sprite& sheet = Add<Sprite>("Dim", {0, 0}, {4000, 4000});
    sheet.spriteName = "White";
    sheet.color = {0, 0, 0, 0.45f};
    sheet.depth = -10;
    // The coin comes right after the sheet, so a sheet the overlay draws is a call of its own.
    Sprite& coin = Add<Sprite>("Coin", {130, 80}, {20, 20});
    coin.spriteName = "Coin";
    coin.depth = -5;
    Sprite& block = Add<Sprite>("Block", {100, 80}, {20, 20});
    block.spriteName = "White";
    block.color = {1, 0, 0, 1};
    BlurEffect& blur = camera->gameObject().AddComponent<BlurEffect>();
    const float keep = 1 - 115 / 255.0f;  // 0.45 as the vertex colour's byte

    struct Case {
        const char* name;
        float blurSize;
        int extraCalls;  // the sheet's own draw call
    };
    const Case cases[] = {
        {"sharp", 0, 1},
        {"mixing into the blur", 0.5f, 0},
        {"fully blurred, drawn and shown again", 3, 0},
    };
    // Enough frames for a full blur to be drawn afresh and shown again.
    const int frames = GlBlur::kReuseFrames + 1;
    for (const Case& c : cases) {
        blur.SetEnabled(c.blurSize > 0);
        blur.blurSize = c.blurSize;
        sheet.gameObject().SetActive(false);
        const Image plain = Frame();  // drawn: the blur or the overlay has just changed
        const int plainCalls = renderer->stats().uiDrawCalls;
        sheet.gameObject().SetActive(true);
        for (int f = 0; f < frames; ++f) {
            const Image& img = Frame();
            // A kept frame shown again draws nothing at all.
            if (!renderer->stats().stillFrame) {
                EXPECT_EQ(renderer->stats().uiDrawCalls, plainCalls + c.extraCalls) << c.name << ", frame " << f;
            }
            int worst = 0, off = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    if (x >= W / 2 + 85 && x < W / 2 + 145 && y >= H / 2 + 65 && y < H / 2 + 95) continue;
                    for (int k = 0; k < 3; ++k) {
                        const int want = static_cast<int>(static_cast<float>(plain.At(x, y)[k]) * keep + 0.5f);
                        const int d = std::abs(img.At(x, y)[k] - want);
                        worst = std::max(worst, d);
                        off += d > 1;
                    }
                }
            EXPECT_LE(worst, 1) << c.name << ", frame " << f;
            EXPECT_EQ(off, 0) << c.name << ", frame " << f;
            const std::uint8_t* red = At(img, 100, 80);
            EXPECT_EQ(red[0], 255) << c.name << ": the block over the sheet in its own colour";
            EXPECT_EQ(red[1], 0) << c.name;
            EXPECT_GT(At(img, 130, 80)[1], 150) << c.name << ": the coin, textured, over it";
        }
    }
}

// A menu over the fully blurred match: while the blur stands and nothing in the menu
// changes, the last frame is shown again; anything that changes is drawn on the frame it does.
TEST_F(UiRender, AMenuOverAStandingBlurIsShownAgainUntilSomethingInItMoves) {
    ground->gameObject().SetActive(true);
    MeshRenderer& box = AddMesh("Box", Mesh::Box({4, 4, 4}), Color(0.2f, 0.5f, 0.9f), {-3, 2, 0});
    Sprite& sheet = Add<Sprite>("Dim", {0, 0}, {4000, 4000});
    sheet.spriteName = "White";
    sheet.color = {0, 0, 0, 0.45f};
    Sprite& block = Add<Sprite>("Block", {100, 80}, {20, 20});
    block.spriteName = "White";
    block.color = {1, 0, 0, 1};
    // A picture of the menu's own that is painted over in place, as a glyph page is.
    UITexture& badge = Add<UITexture>("Badge", {-100, 80}, {20, 20});
    badge.mainTexture = Texture::Solid(0, 255, 0);
    BlurEffect& blur = camera->gameObject().AddComponent<BlurEffect>();
    blur.blurSize = 3;
    Frame();

    struct Step {
        const char* name;
        std::function<void()> change;
        bool still;    // the kept frame is shown again
        bool differs;  // from the frame before
    };
    const Step steps[] = {
        {"nothing changes", [] {}, true, false},
        {"the box moves behind the standing blur", [&] { box.transform().SetPosition({6, 2, 0}); }, true, false},
        {"the block turns blue", [&] { block.color = {0, 0, 1, 1}; }, false, true},
        {"then it stands", [] {}, true, false},
        {"the badge is painted over", [&] {
             badge.mainTexture->pixels = {255, 0, 255, 255};
             badge.mainTexture->Changed();
         }, false, true},
        {"the sheet darkens", [&] { sheet.color.a = 0.6f; }, false, true},
        {"the blur widens", [&] { blur.blurSize = 2.5f; }, false, true},
        {"then it stands again", [] {}, true, false},
        {"the menu closes", [&] { blur.SetEnabled(false); root->gameObject().SetActive(false); }, false, true},
        {"a sharp picture is always drawn", [] {}, false, false},
    };
    for (const Step& s : steps) {
        const std::vector<std::uint8_t> before = renderer->lastFrame().rgba;
        s.change();
        const Image& img = Frame();
        EXPECT_EQ(renderer->stats().stillFrame, s.still) << s.name;
        EXPECT_EQ(img.rgba != before, s.differs) << s.name;
        if (s.still) {
            EXPECT_EQ(renderer->stats().drawCalls, 0) << s.name;
        }
    }

    // The blur, standing for a few frames, is drawn afresh after them, with the box moved.
    root->gameObject().SetActive(true);
    blur.SetEnabled(true);
    blur.blurSize = 3;
    box.transform().SetPosition({-3, 2, 0});
    const std::vector<std::uint8_t> first = Frame().rgba;
    box.transform().SetPosition({6, 2, 0});
    for (int i = 1; i < GlBlur::kReuseFrames; ++i) {
        EXPECT_EQ(Frame().rgba, first) << "frame " << i;
        EXPECT_TRUE(renderer->stats().stillFrame) << "frame " << i;
    }
    EXPECT_NE(Frame().rgba, first);
    EXPECT_FALSE(renderer->stats().stillFrame);
}

TEST_F(UiRender, ClippingPanelHidesChildrenOutsideAndScrolls) {
    Panel& list = Add<Panel>("List", {0, 0}, {100, 60});
    list.clipping = true;
    Sprite& a = Add<Sprite>("A", {0, 0}, {80, 40}, &list.gameObject());
    Sprite& b = Add<Sprite>("B", {0, 80}, {80, 40}, &list.gameObject());
    a.spriteName = b.spriteName = "White";
    b.color = {1, 0, 0, 1};
    Sprite& wide = Add<Sprite>("Wide", {0, 0}, {200, 20}, &list.gameObject());
    wide.spriteName = "White";
    wide.color = {0, 0, 1, 1};
    wide.depth = 1;

    const Image& img = Frame();
    EXPECT_GT(At(img, 0, 15)[0], 200) << "A inside";
    EXPECT_LT(At(img, 0, 80)[0], 10) << "B lies outside the clip";
    EXPECT_GT(At(img, 45, 0)[2], 200) << "the wide bar inside the rect";
    EXPECT_LT(At(img, 70, 0)[2], 10) << "and cut at its edge";

    list.clipOffset = {0, 80};
    const Image& scrolled = Frame();
    EXPECT_GT(scrolled.At(W / 2, H / 2 + 10)[0], 200);
    EXPECT_LT(scrolled.At(W / 2, H / 2 + 10)[1], 10) << "red B scrolled into view";
    EXPECT_LT(At(scrolled, 0, 80)[0], 10) << "nothing drawn above the clip";
}

}  // namespace
}  // namespace brim
