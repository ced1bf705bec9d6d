/*
 * Builds widget trees or hand-made quads into a UiDrawList and checks what comes out: order,
 * batches, vertices and clips. The widget tests go through root->BuildDrawList and then read the
 * list; the cover test adds quads straight to a list and asks it to take leading sheets off. The
 * checks rest on a fixed layout of four vertices and six indices to a quad, in draw order.
 * Positions are in UI units with the origin at the screen centre, while clip rectangles are in
 * pixels from a corner. The last test instead runs whole frames and watches a widget follow a
 * scene object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIFollowTarget.h"
#include "engine/ui/UITexture.h"
#include "tests/ui/UiTestKit.h"

namespace brim {
namespace {

using uitest::UiFixture;

// Centre of each quad in the list, in UI units.
std::vector<Vector2> Centres(const UiDrawList& list) {
    std::vector<Vector2> out;
    const auto& v = list.vertices();
    // Vertices i and i + 2 are opposite corners, so their midpoint is the centre even for a turned
    // quad. Writing the bound as i + 3 < size, not size - 3, keeps the unsigned arithmetic from
    // wrapping on an empty list.
    for (std::size_t i = 0; i + 3 < v.size(); i += 4)
        out.push_back({(v[i].x + v[i + 2].x) * 0.5f, (v[i].y + v[i + 2].y) * 0.5f});
    return out;
}

TEST_F(UiFixture, DrawOrderIsParentFirstThenDepth) {
    // A different colour for each widget gives different textures, so no two quads merge and the
    // batch index equals the place in the draw order.
    auto tex = [](std::uint8_t v) { return Texture::Solid(v, v, v); };
    UITexture& a = AddWidget<UITexture>("A", {-100, 0}, {10, 10});
    UITexture& b = AddWidget<UITexture>("B", {0, 0}, {10, 10});
    UITexture& child = AddWidget<UITexture>("BChild", {50, 0}, {10, 10}, &b.gameObject());
    a.mainTexture = tex(1);
    b.mainTexture = tex(2);
    child.mainTexture = tex(3);
    // Depth orders siblings: B at 0 goes before A at 2. The child's -5 is below both, yet it is
    // compared within B's subtree, so the order is B, child, A.
    a.depth = 2;  // above B and B's child, although created first
    child.depth = -5;  // still after its parent
    UiDrawList list;
    root->BuildDrawList(list);
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.batches()[0].texture, b.mainTexture.get());
    EXPECT_EQ(list.batches()[1].texture, child.mainTexture.get());
    EXPECT_EQ(list.batches()[2].texture, a.mainTexture.get());
    EXPECT_NEAR(Centres(list)[1].x, 50, 1e-3) << "the child sits relative to its parent";
}

TEST_F(UiFixture, SpritesOfOneAtlasShareOneBatch) {
    ASSERT_TRUE(UIAtlas::Default());
    // The two sprite names alternate, so a batch broken by a change of sprite would give 20
    // batches here. At a step of 30 units and a width of 24 the sprites do not overlap.
    for (int i = 0; i < 20; ++i) {
        Sprite& s = AddWidget<Sprite>("S" + std::to_string(i), {static_cast<float>(i * 30 - 300), 0}, {24, 24});
        s.spriteName = i % 2 ? "Coin" : "Heart";
    }
    UiDrawList list;
    root->BuildDrawList(list);
    EXPECT_EQ(list.quadCount(), 20u);
    EXPECT_EQ(list.batches().size(), 1u);
}

TEST_F(UiFixture, SolidQuadsBatchApartFromTexturedOnesOfTheSameTexture) {
    ASSERT_TRUE(UIAtlas::Default());
    // Neighbouring quads of one kind merge, but the list does not reorder to merge more, as that
    // would change what lies on top. The runs are White x2, Coin + Heart, White, Coin: four
    // batches of 2, 2, 1 and 1 quads.
    const char* names[] = {"White", "White", "Coin", "Heart", "White", "Coin"};
    for (int i = 0; i < 6; ++i)
        AddWidget<Sprite>("S" + std::to_string(i), {static_cast<float>(i * 30 - 300), 0}, {24, 24}).spriteName = names[i];
    UiDrawList list;
    root->BuildDrawList(list);
    ASSERT_EQ(list.batches().size(), 4u);
    const bool solid[] = {true, false, true, false};
    const std::uint32_t quads[] = {2, 2, 1, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list.batches()[i].solid, solid[i]) << i;
        EXPECT_EQ(list.batches()[i].indexCount, quads[i] * 6) << i;
    }

    // Solid quads need no texture, so they share a batch whichever texture they name.
    UiDrawList direct;
    // A list filled by hand needs the screen size first, as no BuildDrawList call provides it.
    direct.Clear({1280, 720});
    const Vector2 c[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    direct.AddQuad(Texture::Solid(255, 255, 255), c, {0, 1}, {1, 0}, Color::white(), {}, true);
    direct.AddQuad(Texture::Solid(255, 255, 255), c, {0, 1}, {1, 0}, Color::white(), {}, true);
    // The same quad with a clip has to open a new batch, since a batch carries one clip. The first
    // two stay together with 2 x 6 = 12 indices.
    direct.AddQuad(Texture::Solid(255, 255, 255), c, {0, 1}, {1, 0}, Color::white(), {0, 0, 5, 5}, true);
    ASSERT_EQ(direct.batches().size(), 2u) << "but not across clips";
    EXPECT_EQ(direct.batches()[0].indexCount, 12u);
}

// The sheets a pass that writes every pixel may lay on: solid, unclipped, over the whole
// screen, before anything else. Screen 1280 x 720: UI units from (-640, -360) to (640, 360).
TEST(UiDrawListCover, LeadingFullScreenSheetsBecomeOneColour) {
    // The defaults describe a sheet that may be taken: black, solid, unturned and unclipped. A
    // case spells out a field just where it departs from them or must reach a later one.
    struct Quad {
        Vector2 lo, hi;
        float turn = 0;  // degrees about the centre
        Color color{0, 0, 0, 115 / 255.0f};
        bool solid = true;
        UiDrawList::ClipRect clip{};
    };
    const Color red{1, 0, 0, 0.4f}, black{0, 0, 0, 0.4f};  // 0.4 is a whole byte: 102
    const UiDrawList::ClipRect screenClip{0, 0, 1280, 720};
    // The expected cover turns a pixel p into p * keep + add, with add already multiplied by its
    // alpha. With nothing taken, keep is 1 and add is zero, which leaves the pixel as it was.
    struct Case {
        const char* name;
        std::vector<Quad> quads;
        std::size_t taken;
        float keep;
        Color add;
    };
    // This is a whole byte as well, so storing the colour in vertices loses nothing and the 1e-5
    // tolerance below can hold.
    const float a = 115 / 255.0f;
    // Two sheets: black at 0.4 leaves keep 0.6 and alpha 0.4; red at 0.4 on top gives keep 0.6 *
    // 0.6 = 0.36, red 0.4 and alpha 0.4 * 0.6 + 0.4 = 0.64. A clip equal to the screen still rules
    // a sheet out. Turned by 45 degrees, a half-side of 1500 exceeds the (640 + 360) / 1.414 = 707
    // needed to reach the screen corners; the screen-sized sheet turned by 10 degrees leaves
    // corners bare.
    const Case cases[] = {
        {"a sheet past every edge", {{{-2000, -2000}, {2000, 2000}}}, 1, 1 - a, {0, 0, 0, a}},
        {"exactly the screen", {{{-640, -360}, {640, 360}}}, 1, 1 - a, {0, 0, 0, a}},
        {"one unit short", {{{-639, -360}, {640, 360}}}, 0, 1, {0, 0, 0, 0}},
        {"textured", {{{-2000, -2000}, {2000, 2000}, 0, {0, 0, 0, a}, false}}, 0, 1, {0, 0, 0, 0}},
        {"clipped", {{{-2000, -2000}, {2000, 2000}, 0, {0, 0, 0, a}, true, screenClip}}, 0, 1, {0, 0, 0, 0}},
        {"two sheets, the later on top",
         {{{-2000, -2000}, {2000, 2000}, 0, black}, {{-2000, -2000}, {2000, 2000}, 0, red}},
         2, 0.36f, {0.4f, 0, 0, 0.64f}},
        {"a sheet over a button is no background",
         {{{-50, -20}, {50, 20}}, {{-2000, -2000}, {2000, 2000}}}, 0, 1, {0, 0, 0, 0}},
        {"a sheet, then a panel", {{{-2000, -2000}, {2000, 2000}}, {{-50, -20}, {50, 20}}}, 1, 1 - a, {0, 0, 0, a}},
        {"turned, wide enough", {{{-1500, -1500}, {1500, 1500}, 45}}, 1, 1 - a, {0, 0, 0, a}},
        {"turned, screen-sized", {{{-640, -360}, {640, 360}, 10}}, 0, 1, {0, 0, 0, 0}},
    };
    const auto tex = Texture::Solid(255, 255, 255);
    for (const Case& c : cases) {
        UiDrawList list;
        list.Clear({1280, 720});
        for (const Quad& q : c.quads) {
            const float r = q.turn * 3.14159265f / 180.0f, cs = std::cos(r), sn = std::sin(r);
            Vector2 corners[4] = {{q.lo.x, q.lo.y}, {q.hi.x, q.lo.y}, {q.hi.x, q.hi.y}, {q.lo.x, q.hi.y}};
            // The turn is about the origin, which is the quad's centre in the turned cases because
            // their lo and hi are symmetric. A turned case placed elsewhere would also be moved.
            for (Vector2& p : corners) p = {p.x * cs - p.y * sn, p.x * sn + p.y * cs};
            list.AddQuad(tex, corners, {0, 1}, {1, 0}, q.color, q.clip, q.solid);
        }
        // The count has to be made before TakeLeadingCover, which removes the quads it takes from
        // this same list.
        std::uint32_t before = 0;
        for (const auto& b : list.batches()) before += b.indexCount;
        const UiDrawList::Cover cover = list.TakeLeadingCover();
        EXPECT_NEAR(cover.keep, c.keep, 1e-5) << c.name;
        EXPECT_NEAR(cover.add.r, c.add.r, 1e-5) << c.name;
        EXPECT_NEAR(cover.add.g, c.add.g, 1e-5) << c.name;
        EXPECT_NEAR(cover.add.a, c.add.a, 1e-5) << c.name;
        EXPECT_EQ(cover.any(), c.taken > 0) << c.name;
        std::uint32_t after = 0;
        for (const auto& b : list.batches()) {
            EXPECT_GT(b.indexCount, 0u) << c.name << ": no empty batch is left";
            after += b.indexCount;
        }
        EXPECT_EQ(before - after, c.taken * 6) << c.name;
        if (!list.batches().empty()) {
            // In "a sheet, then a panel" both quads are solid and unclipped and share one batch.
            // Taking the sheet must trim that batch from the front, to firstIndex 6 with 6 indices
            // left, and not drop it whole.
            EXPECT_EQ(list.batches().front().firstIndex, c.taken * 6) << c.name << ": the rest still draws";
        }
    }
}

TEST_F(UiFixture, AlphaMultipliesDownTheTree) {
    Sprite& parent = AddWidget<Sprite>("P", {0, 0}, {100, 100});
    parent.spriteName = "White";
    Sprite& child = AddWidget<Sprite>("C", {0, 0}, {50, 50}, &parent.gameObject());
    child.spriteName = "White";
    parent.SetAlpha(0.5f);
    child.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(child.FinalAlpha(), 0.25f);
    UiDrawList list;
    root->BuildDrawList(list);
    ASSERT_EQ(list.quadCount(), 2u);
    // Vertex 4 is the first of the second quad, the child's, because the parent is drawn first.
    // Its alpha is 0.25 * 255 = 63.75, rounded to 64.
    EXPECT_EQ(list.vertices()[4].a, 64);
    // The child keeps its own 0.5, but the product with the parent's 0 is 0, so both go. The list
    // still held two quads, so an empty result also shows that BuildDrawList starts afresh.
    parent.SetAlpha(0);
    root->BuildDrawList(list);
    EXPECT_TRUE(list.empty()) << "fully faded widgets add nothing";
}

TEST_F(UiFixture, NineSliceKeepsCornersAndStretchesTheMiddle) {
    Sprite& s = AddWidget<Sprite>("Panel", {0, 0}, {400, 200});
    s.spriteName = "Panel_Background";
    UiDrawList list;
    root->BuildDrawList(list);
    ASSERT_EQ(list.quadCount(), 9u);
    // Vertices 0 to 3 are the first slice, and v[2] is the corner opposite v[0], so the difference
    // in x is that slice's width.
    const auto& v = list.vertices();
    // The bottom-left corner quad is border-sized, not stretched.
    EXPECT_NEAR(v[2].x - v[0].x, s.activeAtlas()->Find("Panel_Background")->borderLeft, 1e-3);
    // The start values lie far outside the widget, so the first vertex replaces both. The outer
    // edges of the nine slices together must span the widget's full 400 units.
    float lo = 1e9f, hi = -1e9f;
    for (const auto& p : v) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    EXPECT_NEAR(hi - lo, 400, 1e-3);
}

TEST_F(UiFixture, UnknownSpriteDrawsNothing) {
    Sprite& s = AddWidget<Sprite>("S", {0, 0}, {10, 10});
    s.spriteName = "No_Such_Sprite";
    // With no sprite to take a size from, this must leave the size alone and not set it to zero.
    s.MakePixelPerfect();
    EXPECT_EQ(s.size, Vector2(10, 10));
    UiDrawList list;
    root->BuildDrawList(list);
    EXPECT_TRUE(list.empty());
}

class Clipping : public UiFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because AddWidget needs the scene and root it makes.
        UiFixture::SetUp();
        panel = &AddWidget<Panel>("List", {0, 0}, {200, 100});
        panel->clipping = true;
        inside = &AddWidget<Sprite>("Inside", {0, 0}, {20, 20}, &panel->gameObject());
        // The panel reaches from y -50 to 50 and this sprite from 190 to 210, so it is wholly
        // outside until the contents scroll.
        outside = &AddWidget<Sprite>("Outside", {0, 200}, {20, 20}, &panel->gameObject());
        inside->spriteName = outside->spriteName = "White";
    }
    Panel* panel = nullptr;
    Sprite* inside = nullptr;
    Sprite* outside = nullptr;
};

TEST_F(Clipping, ChildrenOutsideTheRectAreLeftOut) {
    UiDrawList list;
    root->BuildDrawList(list);
    ASSERT_EQ(list.quadCount(), 1u);
    EXPECT_NEAR(Centres(list)[0].y, 0, 1e-3);
    const auto clip = list.batches()[0].clip;
    // In pixels the centred 200 x 100 panel starts at 640 - 100 = 540 and 360 - 50 = 310.
    EXPECT_EQ(clip.x, 540);
    EXPECT_EQ(clip.y, 310);
    EXPECT_EQ(clip.w, 200);
    EXPECT_EQ(clip.h, 100);
}

TEST_F(Clipping, ScrollOffsetMovesTheContents) {
    // The offset is subtracted from the contents: the far child moves from y 200 to 0, while the
    // near one moves to -200 and drops out, so the count stays at one.
    panel->clipOffset = {0, 200};
    UiDrawList list;
    root->BuildDrawList(list);
    ASSERT_EQ(list.quadCount(), 1u);
    EXPECT_NEAR(Centres(list)[0].y, 0, 1e-3) << "the far child scrolled into view";
    // Being drawn does not make a widget touchable: the same point finds nothing until the sprite
    // gets a Button.
    EXPECT_EQ(root->ControlAt(Screen({0, 0})), nullptr);
    outside->gameObject().AddComponent<Button>();
    Frame();
    EXPECT_EQ(root->ControlAt(Screen({0, 0})), &outside->gameObject());
    // No frame runs between this change and the next hit test, so ControlAt has to work with the
    // current offset.
    panel->clipOffset = {0, 0};
    EXPECT_EQ(root->ControlAt(Screen({0, 200})), nullptr) << "a control scrolled out of view takes no touch";
}

TEST_F(Clipping, NestedClipsIntersect) {
    // In x the inner panel covers 50 to 150 and the outer -100 to 100, which leaves 50 to 100:
    // pixel 640 + 50 = 690, width 50. In height the outer 100 limits the inner 300.
    Panel& inner = AddWidget<Panel>("Inner", {100, 0}, {100, 300}, &panel->gameObject());
    inner.clipping = true;
    Sprite& s = AddWidget<Sprite>("S", {0, 0}, {10, 10}, &inner.gameObject());
    s.spriteName = "White";
    UiDrawList list;
    root->BuildDrawList(list);
    // The inner sprite is drawn last, so the last batch carries its clip. It spans x 95 to 105 and
    // is kept although the clip's edge at 100 cuts it.
    const auto clip = list.batches().back().clip;
    EXPECT_EQ(clip.x, 690);
    EXPECT_EQ(clip.w, 50);
    EXPECT_EQ(clip.h, 100);
}

TEST_F(UiFixture, FollowTargetTracksAndHidesOffscreen) {
    GameObject& camObj = scene->CreateObject("Camera");
    camObj.SetTag("MainCamera");
    Camera& cam = camObj.AddComponent<Camera>();
    cam.orthographic = false;
    // The camera looks along +z, so the car at the origin is 10 units in front of it and one at z
    // -20 is behind.
    camObj.transform().SetPosition({0, 0, -10});
    GameObject& car = scene->CreateObject("Car");
    Sprite& hearts = AddWidget<Sprite>("Hearts", {0, 0}, {20, 20});
    auto& follow = hearts.gameObject().AddComponent<UIFollowTarget>();
    follow.target = &car;
    follow.worldOffset = {0, 1, 0};
    Frame();
    const Vector3 expected = cam.WorldToScreenPoint({0, 1, 0});
    // The widget's position is in UI units and the camera's answer in pixels, so it is converted
    // before the two are compared.
    const Vector2 at = Screen({hearts.transform().localPosition().x, hearts.transform().localPosition().y});
    EXPECT_NEAR(at.x, expected.x, 0.01f);
    EXPECT_NEAR(at.y, expected.y, 0.01f);
    // 360 is the middle of the screen; the offset of one unit up must put the widget above it.
    EXPECT_GT(at.y, 360);
    EXPECT_TRUE(hearts.visible);
    car.transform().SetPosition({0, 0, -20});  // behind the camera
    Frame();
    EXPECT_FALSE(hearts.visible);
    car.transform().SetPosition({1000, 0, 0});  // far to the side
    Frame();
    EXPECT_FALSE(hearts.visible);
    // The car stays where it is, so the change of this flag alone must bring the widget back.
    follow.hideOffscreen = false;
    Frame();
    EXPECT_TRUE(hearts.visible);
}

}  // namespace
}  // namespace brim
