/*
 * Checks the markers that point from the screen edge to targets out of view. The first tests cover
 * the angle and border maths and the icon per kind; the rest run a scene in which a Flag on a
 * target takes a FlagUI from a pool and, tick by tick, works out range, visibility and angle to
 * show, hide or place it. A tick must therefore follow a move before the marker is read. The game
 * state is static and must be Start for markers to show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiSpace.h"
#include "game/hud/Flag.h"
#include "game/hud/FlagUI.h"
#include "game/hud/FlagUIManager.h"
#include "game/hud/HudLayout.h"
#include "game/match/GameManager.h"
#include "game/match/GameObjectPool.h"
#include "game/match/GamePool.h"
#include "game/scene/MarkerAssembly.h"
#include "game/scene/VehicleAssembly.h"
#include "game/spawning/CarCompanions.h"

namespace brim {
namespace {

// At this 16:9 shape the fixture's camera, which sees 100 units up from the centre, sees 177.78 to
// either side; the corner cases use that number.
constexpr float W = 1920, H = 1080;
// 720 UI units over 1080 pixels.
constexpr float UiPerPixel = 720.0f / 1080.0f;

// Gives the direction of the object's x axis in UI space within the range flags use, where upright
// is 360 and not 0. The small threshold keeps rounding noise just above zero from reading as 0;
// -90 becomes 270.
float UIAngle(const GameObject& obj) {
    const UiAffine m = UiSpace::ObjectToUI(obj);
    float deg = std::atan2(m.b, m.a) * Mathf::Rad2Deg;
    if (deg <= 0.001f) deg += 360.0f;
    return deg;
}

// Where a ray from the screen centre along `d` (pixels) leaves the screen.
Vector2 EdgeHit(Vector2 d) {
    // The factors say how far the ray can stretch before it meets a side edge or the top or
    // bottom; the smaller one is hit first. A zero component gets a huge factor so it is never
    // chosen: (-1, 0) stretches by 960 and ends at (0, 540). The direction must not be zero in
    // both.
    const float tx = d.x != 0 ? (W / 2) / std::fabs(d.x) : 1e9f;
    const float ty = d.y != 0 ? (H / 2) / std::fabs(d.y) : 1e9f;
    const float t = std::min(tx, ty);
    return {W / 2 + d.x * t, H / 2 + d.y * t};
}

// Left is 90, down 180 and right 270. Straight up reads 360, never 0, which leaves 0 free as a
// marker value in the tables further down.
TEST(FlagMath, SignedAngleRunsCounterClockwiseFromUpIntoZeroTo360) {
    struct Case {
        Vector3 b;
        float angle;
    };
    const Case cases[] = {{{0, 1, 0}, 360}, {{-1, 0, 0}, 90}, {{0, -1, 0}, 180}, {{1, 0, 0}, 270},
                          {{-1, 1, 0}, 45}, {{1, 1, 0}, 315}, {{-1, -1, 0}, 135}, {{1, -1, 0}, 225}};
    for (const Case& c : cases)
        EXPECT_NEAR(Flag::SignedAngleBetween({0, 1, 0}, c.b, {0, 0, 1}), c.angle, 1e-3f) << c.b.x << "," << c.b.y;
}

TEST(FlagMath, BorderPointsOfAFullHdScreen) {
    // Here t is the angle from straight up to the top left corner, and s the angle from straight
    // left down to the bottom left one. Together they make 90, so the corners lie at 60.64,
    // 119.36, 240.64 and 299.36.
    const float t = std::atan(W / H) * Mathf::Rad2Deg, s = std::atan(H / W) * Mathf::Rad2Deg;
    EXPECT_NEAR(t, 60.64f, 0.01f);
    EXPECT_NEAR(s, 29.36f, 0.01f);
    struct Case {
        float angle;
        Vector2 point;
    };
    // Points are pixels from the bottom left corner. Both 0 and 360 must give the middle of the
    // top edge.
    const Case cases[] = {{90, {0, 540}},          {180, {960, 0}},        {270, {1920, 540}},
                          {360, {960, 1080}},      {t, {0, 1080}},         {90 + s, {0, 0}},
                          {180 + t, {1920, 0}},    {270 + s, {1920, 1080}}, {0, {960, 1080}}};
    for (const Case& c : cases) {
        const Vector2 p = Flag::MoveAlongBorder(c.angle, W, H);
        EXPECT_NEAR(p.x, c.point.x, 0.05f) << c.angle;
        EXPECT_NEAR(p.y, c.point.y, 0.05f) << c.angle;
    }
}

TEST(FlagMath, EveryAngleMeetsTheBorderAlongItsRay) {
    for (float a = 0.5f; a <= 360.0f; a += 3.7f) {
        // Angles run counter-clockwise from up, hence the minus on the sine: 90 gives (-1, 0),
        // straight left. EdgeHit then finds the border by stretching the ray, a second route to
        // the same point.
        const Vector2 dir{-std::sin(a * Mathf::Deg2Rad), std::cos(a * Mathf::Deg2Rad)};
        const Vector2 expected = EdgeHit(dir);
        const Vector2 p = Flag::MoveAlongBorder(a, W, H);
        EXPECT_NEAR(p.x, expected.x, 0.1f) << a;
        EXPECT_NEAR(p.y, expected.y, 0.1f) << a;
    }
}

TEST(FlagUIKinds, IconArrowAndColoursPerKind) {
    const std::vector<FlagType> items = {FlagType::Heart, FlagType::Shotgun, FlagType::MachineGun,
                                         FlagType::RPG,   FlagType::Grenade, FlagType::AK47};
    EXPECT_EQ(FlagUI::SpriteName(FlagType::SafePoint), "Arrow");
    EXPECT_EQ(FlagUI::SpriteName(FlagType::UnknownPoint), "Question_circle_blue");
    EXPECT_EQ(FlagUI::SpriteName(FlagType::Taxi), "Taxi_UI");
    EXPECT_EQ(FlagUI::SpriteName(FlagType::APC01), "APC01_UI");
    EXPECT_EQ(FlagUI::SpriteName(FlagType::AK47), "AK47_UI");
    // A value outside the enumeration falls back to the question mark instead of an empty sprite
    // name.
    EXPECT_EQ(FlagUI::SpriteName(static_cast<FlagType>(99)), "Question_circle_blue") << "unknown kind";
    const auto atlas = UIAtlas::Default();
    ASSERT_NE(atlas, nullptr);
    // The loop runs through AK47, so a kind added after it would go unchecked. The kinds in the
    // item list need the item arrow colour, the others the car colour.
    for (int i = 0; i <= static_cast<int>(FlagType::AK47); ++i) {
        const auto kind = static_cast<FlagType>(i);
        EXPECT_TRUE(atlas->Has(FlagUI::SpriteName(kind))) << FlagUI::SpriteName(kind);
        const bool item = std::find(items.begin(), items.end(), kind) != items.end();
        const Color arrow = FlagUI::ArrowColor(kind);
        const Color want = item ? FlagUI::ItemArrowColor : FlagUI::CarArrowColor;
        EXPECT_EQ(arrow.r, want.r) << i;
        EXPECT_EQ(arrow.g, want.g) << i;
    }
}

// An overlay of 1920 x 1080 pixels, a rig at the origin with a camera 100 up looking straight
// down (screen up is world +z, 100 units from the centre to the top edge), and the markers
// wired as the game scene wires them.
class FlagTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(6);
        GameManager::gameState = GameState::Start;
        scene.BuildScene("markers", [&](Scene& s) {
            GameObject& ui = s.CreateObject("UI");
            root = &ui.AddComponent<UIRoot>();
            s.CreateObject("FlagUIManager").SetTag("FlagUIManager");
            GameObject& pools = s.CreateObject("GamePool");
            pools.AddComponent<GamePool>();
            companions = &s.CreateObject("Companions").AddComponent<CarCompanions>();
            // The pool gets its markers and the companions their wiring here, so that AddFlag in
            // Marked returns a flag that can take a marker.
            pool = MarkerAssembly::Build(s, *companions, VehicleAssembly::DefaultAssetsRoot());

            GameObject& rig = s.CreateObject("Rig");
            rig.SetTag("GameCamera");
            GameObject& lens = s.CreateObject("Camera", &rig);
            lens.SetTag("MainCamera");
            lens.transform().SetLocalPosition({0, 100, 0});
            lens.transform().SetLocalEulerAngles({90, 0, 0});
            auto& cam = lens.AddComponent<Camera>();
            cam.orthographicSize = 100;
            cam.farClipPlane = 500;
        });
        // A fixed size keeps the pixel numbers below independent of the window or display the
        // tests run on.
        root->SetScreenSizeOverride({W, H});
        scene.Tick(0.02);
        ASSERT_NE(pool, nullptr);
        ASSERT_EQ(GamePool::flagUIPool.get(), pool) << "wired through the game pool's marker slot";
    }
    // The state is static, so without this the next test in the program would start in the middle
    // of a match.
    void TearDown() override { GameManager::gameState = GameState::StandBy; }

    Flag& Marked(Vector3 at, FlagType type = FlagType::Taxi, bool fix = true) {
        GameObject& obj = scene.CreateObject("Marked");
        obj.transform().SetPosition(at);
        FlagApi* api = companions->AddFlag(obj);
        // An ASSERT cannot be used here because it returns without a value, and this function
        // returns a reference. There is no tick either: the marker is taken at once, but its
        // visibility is settled in the caller's next tick.
        EXPECT_NE(api, nullptr);
        api->Initialize(type, fix, true);
        return *static_cast<Flag*>(api);
    }
    void MoveTo(Flag& flag, Vector3 at) {
        flag.gameObject().transform().SetPosition(at);
        scene.Tick(0.02);
    }
    // Both parts are needed: a flag may have no marker at all, or hold one that is switched off.
    static bool Shown(const Flag& flag) { return flag.flagUI && flag.flagUI->gameObject().activeSelf(); }
    // A sound played once shows up as a root object of this name. Earlier ones may still be there,
    // so tests compare counts before and after.
    int OneShots() const {
        int n = 0;
        for (const auto& r : scene.roots()) n += r->name == "One shot audio" ? 1 : 0;
        return n;
    }
    // World units per pixel across and up the screen.
    Vector2 PixelOffset(Vector3 at) const { return {at.x * (W / 2) / (100 * 16.0f / 9.0f), at.z * (H / 2) / 100}; }

    Scene scene;
    UIRoot* root = nullptr;
    CarCompanions* companions = nullptr;
    GameObjectPool* pool = nullptr;
};

TEST_F(FlagTest, OffScreenMarkerSitsOnTheEdgeTowardTheTargetAndTurnsToIt) {
    // The corner itself is about 204 units from the centre, so the targets stand at about 245,
    // short of the 300 where the range ends.
    const float k = 1.2f;  // past the top-left corner along the diagonal, within range
    struct Case {
        Vector3 at;
        float angle;
    };
    // An angle of 0 means it is worked out from the target's pixel offset, for targets that are
    // not straight along an axis or a corner.
    const Case cases[] = {
        {{0, 0, 250}, 360},        {{-250, 0, 0}, 90},       {{0, 0, -250}, 180},     {{250, 0, 0}, 270},
        {{-177.78f * k, 0, 100 * k}, 60.64f}, {{-177.78f * k, 0, -100 * k}, 119.36f},
        {{177.78f * k, 0, -100 * k}, 240.64f}, {{177.78f * k, 0, 100 * k}, 299.36f},
        {{-250, 0, 50}, 0},        {{120, 0, 180}, 0},       {{60, 0, -200}, 0},
    };
    for (const Case& c : cases) {
        Flag& flag = Marked(c.at);
        scene.Tick(0.02);
        ASSERT_TRUE(Shown(flag)) << c.at.x << "," << c.at.z;
        EXPECT_EQ(flag.state, Flag::show);
        // Both axes come to 5.4 pixels per unit, so (-250, 0, 50) is (-1350, 270) pixels from the
        // centre, at an angle of about 78.7.
        const Vector2 d = PixelOffset(c.at);
        const float angle = c.angle != 0 ? c.angle
                                         : Flag::SignedAngleBetween({0, 1, 0}, {d.x, d.y, 0}, {0, 0, 1});
        EXPECT_NEAR(flag.nowAngle, angle, 0.05f) << c.at.x << "," << c.at.z;
        // On the border toward the target, or against the HUD zone in the way.
        const Vector2 spot = HudLayout::MarkerPoint(HudLayout::ZonesFor({W * UiPerPixel, H * UiPerPixel}), angle);
        const Vector3 local = flag.flagUI->transform().localPosition();
        EXPECT_NEAR(local.x, spot.x, 0.5f) << c.at.x << "," << c.at.z;
        EXPECT_NEAR(local.y, spot.y, 0.5f) << c.at.x << "," << c.at.z;
        EXPECT_NEAR(UIAngle(flag.flagUI->gameObject()), angle, 0.05f);
        // The target stays in the scene for the later cases, so its marker is handed back to free
        // it for the next one.
        flag.RecycleFlagUI();
    }
}

// The view ends 100 units up the screen and the range at 300, so 150 is out of view but in range,
// and (-20, 0, 90) is back inside.
TEST_F(FlagTest, HiddenWhileOnScreenShownOnceItLeaves) {
    Flag& flag = Marked({10, 0, 10});
    scene.Tick(0.02);
    EXPECT_TRUE(flag.visible);
    EXPECT_TRUE(flag.discovered);
    EXPECT_FALSE(Shown(flag));
    MoveTo(flag, {0, 0, 150});
    EXPECT_FALSE(flag.visible);
    EXPECT_TRUE(Shown(flag));
    MoveTo(flag, {-20, 0, 90});
    EXPECT_FALSE(Shown(flag)) << "back on screen";
}

// The bound is inclusive and counts from the camera rig at the origin. Both spots are out of view,
// so the range alone decides whether the marker shows.
TEST_F(FlagTest, RangeEndsAtExactly300Units) {
    Flag& flag = Marked({0, 0, 300});
    scene.Tick(0.02);
    EXPECT_FALSE(flag.outRange);
    EXPECT_TRUE(Shown(flag));
    MoveTo(flag, {0, 0, 300.5f});
    EXPECT_TRUE(flag.outRange);
    EXPECT_FALSE(Shown(flag));
}

// The target enters the range where the camera cannot see it, so the marker is its first sign and
// announces itself with an animation and a sound.
TEST_F(FlagTest, ComingIntoRangeOffScreenPopsInTheSameFrame) {
    Flag& flag = Marked({0, 0, 400});
    scene.Tick(0.02);
    ASSERT_FALSE(Shown(flag));
    const int before = OneShots();
    MoveTo(flag, {0, 0, 250});
    ASSERT_TRUE(Shown(flag));
    EXPECT_TRUE(flag.flagUI->flagUI_TweenScale->enabled()) << "pop animation running";
    EXPECT_GT(flag.flagUI->transform().localScale().x, 1.2f);
    EXPECT_EQ(OneShots(), before + 1) << "pop sound";
    // Thirty ticks make 0.6 seconds, enough for the pop to finish.
    for (int i = 0; i < 30; ++i) scene.Tick(0.02);
    EXPECT_NEAR(flag.flagUI->transform().localScale().x, 1.0f, 1e-4f) << "settles at full size";
}

TEST_F(FlagTest, ComingIntoRangeOnScreenShowsLaterWithoutPop) {
    Flag& flag = Marked({0, 0, 400});
    scene.Tick(0.02);
    // Here the target enters the range in plain view. It then counts as known, so its marker later
    // appears at full size and in silence.
    MoveTo(flag, {0, 0, 50});
    ASSERT_FALSE(Shown(flag));
    const int before = OneShots();
    MoveTo(flag, {0, 0, 250});
    EXPECT_TRUE(Shown(flag));
    EXPECT_FALSE(flag.flagUI->flagUI_TweenScale->enabled());
    EXPECT_EQ(flag.flagUI->transform().localScale().x, 1.0f);
    EXPECT_EQ(OneShots(), before);
}

TEST_F(FlagTest, MatchEndHidesEveryMarkerForGood) {
    Flag& flag = Marked({0, 0, 250});
    scene.Tick(0.02);
    ASSERT_TRUE(Shown(flag));
    GameManager::gameState = GameState::End;
    scene.Tick(0.02);
    EXPECT_FALSE(Shown(flag));
    EXPECT_EQ(flag.oldState, Flag::hide);
    // The target moves to another spot out of view and in range, where a marker would show during
    // a match. The flag made after the end must stay hidden as well.
    MoveTo(flag, {-250, 0, 0});
    EXPECT_FALSE(Shown(flag));
    Flag& late = Marked({250, 0, 0});
    scene.Tick(0.02);
    EXPECT_FALSE(Shown(late));
}

TEST_F(FlagTest, IconsStayUprightExceptTheSafePointArrow) {
    // Both targets share one spot, so their markers turn by the same angle and only the icons can
    // differ.
    Flag& car = Marked({-250, 0, 50}, FlagType::Taxi, true);
    Flag& safe = Marked({-250, 0, 50}, FlagType::SafePoint, false);
    scene.Tick(0.02);
    ASSERT_TRUE(Shown(car) && Shown(safe));
    // The angle is measured from the icon to the UI, so it includes the marker's own turn; reading
    // upright means the icon was turned back by as much. Upright reads as 360, hence the
    // remainder.
    EXPECT_NEAR(std::fmod(UIAngle(car.flagUI->uiSprite->gameObject()), 360.0f), 0.0f, 0.05f);
    EXPECT_NEAR(UIAngle(safe.flagUI->uiSprite->gameObject()), safe.nowAngle, 0.05f) << "points with the marker";
}

TEST_F(FlagTest, MarkerShowsItsRealIconAndColours) {
    Flag& item = Marked({0, 0, 250}, FlagType::RPG);
    Flag& safe = Marked({0, 0, 250}, FlagType::SafePoint, false);
    scene.Tick(0.02);
    EXPECT_EQ(item.flagUI->uiSprite->spriteName, "RPG_UI") << "isHideRealFlag changes nothing";
    EXPECT_EQ(item.flagUI->arrow_uiSprite->color.g, FlagUI::ItemArrowColor.g);
    EXPECT_EQ(item.flagUI->uiSprite->color.r, 1.0f);
    EXPECT_EQ(safe.flagUI->uiSprite->spriteName, "Arrow");
    EXPECT_EQ(safe.flagUI->uiSprite->color.r, 0.0f) << "green";
    EXPECT_EQ(safe.flagUI->arrow_uiSprite->color.r, FlagUI::CarArrowColor.r);
    // The real icon stays until this call swaps it for the question mark.
    item.flagUI->ShowUnknownFlag();
    EXPECT_EQ(item.flagUI->uiSprite->spriteName, "Question_circle_blue");
}

TEST_F(FlagTest, RecycledMarkerGoesBackToThePoolOnceAndIsReused) {
    Flag& flag = Marked({0, 0, 250});
    scene.Tick(0.02);
    GameObject* marker = &flag.flagUI->gameObject();
    // The index goes up by one when a marker comes back, so it shows whether a recycle really
    // stored something. A second store of the same marker could hand it to two flags.
    const int stored = pool->index;
    flag.RecycleFlagUI();
    EXPECT_FALSE(flag.active);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(pool->index, stored + 1);
    flag.RecycleFlagUI();
    EXPECT_EQ(pool->index, stored + 1) << "a second recycle does nothing";
    // Out of view and in range, the target would normally show a marker. The recycled flag must
    // not switch it on, since it may by then belong to another flag.
    MoveTo(flag, {-250, 0, 0});
    EXPECT_FALSE(marker->activeSelf()) << "the flag leaves a recycled marker alone";

    Flag& next = Marked({250, 0, 0}, FlagType::Heart);
    // The marker stored last is the next one handed out. It still has the look of its former kind,
    // so it must be set up again before it shows.
    EXPECT_EQ(&next.flagUI->gameObject(), marker) << "taken back from the pool";
    EXPECT_EQ(next.flagUI->uiSprite->spriteName, "Heart_UI") << "re-initialised for its new kind";
    scene.Tick(0.02);
    EXPECT_TRUE(marker->activeSelf());
}

TEST_F(FlagTest, DestroyedTargetHandsItsMarkerBack) {
    Flag& flag = Marked({0, 0, 250});
    scene.Tick(0.02);
    // The marker is remembered before the target goes, because the flag can no longer be asked
    // afterwards. The marker itself outlives the target.
    GameObject* marker = &flag.flagUI->gameObject();
    const int stored = pool->index;
    scene.Destroy(flag.gameObject());
    scene.Tick(0.02);
    EXPECT_EQ(pool->index, stored + 1);
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(FlagTest, BehindAPerspectiveCameraTheMarkerStillPointsTheRightWay) {
    Camera* cam = Camera::Main(scene);
    ASSERT_NE(cam, nullptr);
    cam->orthographic = false;
    // Above the lens looking down, a little toward screen-up: the projection would mirror it to the bottom.
    Flag& flag = Marked({0, 200, 50});
    scene.Tick(0.02);
    EXPECT_FALSE(flag.visible);
    ASSERT_TRUE(Shown(flag));
    EXPECT_NEAR(flag.nowAngle, 360.0f, 0.05f);
    // Up, under the survivors panel at the top's middle, not mirrored to the bottom.
    const Vector2 spot = HudLayout::MarkerPoint(HudLayout::ZonesFor({W * UiPerPixel, H * UiPerPixel}), 360.0f);
    // UI height counts from the centre, so a positive value means the upper half. This pins the
    // expected spot itself, not just the marker's agreement with it.
    EXPECT_GT(spot.y, 0.0f);
    EXPECT_NEAR(flag.flagUI->transform().localPosition().y, spot.y, 0.5f);
}

// The scene has a main camera but no manager, pool or camera rig. Initialize then leaves the flag
// without a marker, and ticking and recycling must cope with that.
TEST(FlagMissing, NoManagerMeansNoMarkerButNoCrash) {
    Scene scene;
    Flag* flag = nullptr;
    scene.BuildScene("bare", [&](Scene& s) {
        GameObject& lens = s.CreateObject("Camera");
        lens.SetTag("MainCamera");
        lens.AddComponent<Camera>();
        flag = &s.CreateObject("Marked").AddComponent<Flag>();
    });
    scene.Tick(0.02);
    flag->Initialize(FlagType::Cop, true, true);
    EXPECT_EQ(flag->flagUI.get(), nullptr);
    // With a rig at the origin this spot would be in range. With none to measure from, the flag
    // goes on counting as out of range.
    flag->gameObject().transform().SetPosition({0, 0, 250});
    scene.Tick(0.02);
    EXPECT_TRUE(flag->outRange) << "no rig: the range keeps its first value";
    flag->RecycleFlagUI();
    EXPECT_FALSE(flag->active);
}

}  // namespace
}  // namespace brim
