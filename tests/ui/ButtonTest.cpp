/*
 * Drives buttons and anchors through the UI root as a finger or mouse would. Tests place widgets
 * in UI units, with the origin mid-screen and y upwards, turn points into screen pixels with
 * Screen, push touch events to the platform and run a frame to have them delivered. Hits are
 * judged by the callbacks that fire or by asking the root's ControlAt directly. The remaining
 * tests cover anchoring on several aspects, which root the scene hands out, and conversion between
 * screen and UI units.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIAnchor.h"
#include "tests/ui/UiTestKit.h"

namespace brim {
namespace {

using uitest::UiFixture;

// A sprite with a button that counts what reaches it.
struct Counted {
    Sprite* sprite;
    Button* button;
    int clicks = 0, presses = 0, releases = 0;
};

// Adds counted buttons to the UI fixture and keeps their counters alive while the test runs.
class Buttons : public UiFixture {
protected:
    // Builds a sprite with a button on it and hooks a counter to each of the three callbacks. The
    // reference stays valid however many more are made.
    Counted& Make(const std::string& name, Vector2 pos, Vector2 size, int depth = 0, GameObject* parent = nullptr) {
        auto c = std::make_unique<Counted>();
        c->sprite = &AddWidget<Sprite>(name, pos, size, parent);
        c->sprite->spriteName = "Button_Yellow";
        c->sprite->depth = depth;
        c->button = &c->sprite->gameObject().AddComponent<Button>();
        // The callbacks hold this raw pointer. It survives the move into the list and the list's
        // growth, because each Counted has its own heap allocation.
        Counted* p = c.get();
        c->button->onClick.push_back([p] { ++p->clicks; });
        c->button->onPress.push_back([p] { ++p->presses; });
        c->button->onRelease.push_back([p] { ++p->releases; });
        made.push_back(std::move(c));
        return *p;
    }
    std::vector<std::unique_ptr<Counted>> made;
};

TEST_F(Buttons, TapReachesTheBoundOperation) {
    // Positions are centres, so this spans x 0 to 200 and y -90 to -10: the tap at (150, -40) is
    // inside, the one at (250, -50) is 50 units past the right edge.
    Counted& start = Make("Start", {100, -50}, {200, 80});
    Frame();
    EXPECT_EQ(start.sprite->gameObject().layer, UIRoot::ControlsLayer);
    Tap(Screen({150, -40}));
    EXPECT_EQ(start.presses, 1);
    EXPECT_EQ(start.releases, 1);
    EXPECT_EQ(start.clicks, 1);
    Tap(Screen({250, -50}));  // beside it
    EXPECT_EQ(start.clicks, 1);
}

TEST_F(Buttons, ReleaseOutsideIsNoClick) {
    Counted& b = Make("B", {0, 0}, {100, 100});
    Frame();
    // Down, move and up each get their own frame, so the pressed state can be seen between them.
    platform->Push(InputEvent::TouchAt(InputEvent::Type::TouchDown, 3, Screen({0, 0})));
    Frame();
    EXPECT_TRUE(b.button->pressed());
    EXPECT_NE(b.sprite->tint, Color::white()) << "pressed shows the pressed colour";
    // The button reaches only 50 units from its centre, so the finger is well outside when it
    // lifts.
    platform->Push(InputEvent::TouchAt(InputEvent::Type::TouchMove, 3, Screen({300, 0})));
    Frame();
    platform->Push(InputEvent::TouchAt(InputEvent::Type::TouchUp, 3, Screen({300, 0})));
    Frame();
    EXPECT_EQ(b.presses, 1);
    // The press stays with the button it began on: it still hears the release, but lifting outside
    // withholds the click.
    EXPECT_EQ(b.releases, 1);
    EXPECT_EQ(b.clicks, 0);
    EXPECT_FALSE(b.button->pressed());
}

TEST_F(Buttons, MouseClicksAndHovers) {
    Counted& b = Make("B", {0, 0}, {100, 100});
    bool hovered = false;
    b.button->onHover.push_back([&](bool over) { hovered = over; });
    Frame();
    // A mouse move with no button down, which is what hovering is.
    platform->Push(InputEvent::TouchAt(InputEvent::Type::TouchMove, InputEvent::MouseFinger, Screen({10, 10})));
    Frame();
    EXPECT_TRUE(hovered);
    Tap(Screen({10, 10}), InputEvent::MouseFinger);
    EXPECT_EQ(b.clicks, 1);
    platform->Push(InputEvent::TouchAt(InputEvent::Type::TouchMove, InputEvent::MouseFinger, Screen({400, 10})));
    Frame();
    EXPECT_FALSE(hovered);
}

TEST_F(Buttons, ControlAtAnswersOnlyForLiveButtons) {
    Counted& b = Make("B", {-300, 200}, {120, 60});
    AddWidget<Sprite>("Decoration", {300, 200}, {120, 60});  // no button: not a control
    Frame();
    // The button covers y 170 to 230, so the second point lies below it.
    const Vector2 on = Screen({-300, 200}), off = Screen({-300, 100});
    EXPECT_EQ(root->ControlAt(on), &b.sprite->gameObject());
    EXPECT_EQ(root->ControlAt(off), nullptr);
    EXPECT_EQ(root->ControlAt(Screen({300, 200})), nullptr);

    // From here on, one switch at a time is turned off, checked and turned back on, so each null
    // answer is down to that switch alone. ControlAt is asked with no frame in between, so a
    // change has to count at once.
    b.button->isEnabled = false;
    EXPECT_EQ(root->ControlAt(on), nullptr) << "disabled";
    Tap(on);
    EXPECT_EQ(b.presses, 0);
    b.button->isEnabled = true;

    b.sprite->gameObject().SetActive(false);
    EXPECT_EQ(root->ControlAt(on), nullptr) << "inactive";
    Tap(on);
    EXPECT_EQ(b.presses, 0);
    b.sprite->gameObject().SetActive(true);

    // The component's own switch, separate from the isEnabled field tried above; either one takes
    // the button out.
    b.button->SetEnabled(false);
    EXPECT_EQ(root->ControlAt(on), nullptr) << "component switched off";
    b.button->SetEnabled(true);
    b.sprite->visible = false;
    EXPECT_EQ(root->ControlAt(on), nullptr) << "hidden";
    b.sprite->visible = true;

    root->SetEnabled(false);
    EXPECT_EQ(root->ControlAt(on), nullptr) << "the whole overlay switched off";
    Tap(on);
    EXPECT_EQ(b.presses, 0);
    root->SetEnabled(true);
    // Shows that every switch was really restored and none left a lasting effect.
    EXPECT_EQ(root->ControlAt(on), &b.sprite->gameObject());
}

TEST_F(Buttons, TopmostWins) {
    // Later siblings and higher depth draw on top; children draw over their parent.
    Counted& low = Make("Low", {0, 0}, {200, 200}, 5);
    Counted& high = Make("High", {80, 0}, {200, 200}, 9);
    Counted& child = Make("Child", {-80, 0}, {60, 60}, -100, &low.sprite->gameObject());
    Frame();
    // This point is left of High's edge at -20 and above Child, which ends at y 30.
    EXPECT_EQ(root->ControlAt(Screen({-40, 80})), &low.sprite->gameObject()) << "only the low one is there";
    EXPECT_EQ(root->ControlAt(Screen({60, 0})), &high.sprite->gameObject());
    // Child has depth -100 against its parent's 5 and still wins: being a child outranks depth.
    EXPECT_EQ(root->ControlAt(Screen({-80, 0})), &child.sprite->gameObject()) << "a child is above its parent";
    Tap(Screen({60, 0}));
    EXPECT_EQ(high.clicks, 1);
    EXPECT_EQ(low.clicks, 0);
    // Dropping High from 9 to 1 puts it under Low's 5, and the next query must already see that.
    high.sprite->depth = 1;
    EXPECT_EQ(root->ControlAt(Screen({60, 0})), &low.sprite->gameObject());
}

TEST_F(Buttons, ScaledAndTurnedParentsMoveTheHitArea) {
    GameObject& group = scene->CreateObject("Group", &root->gameObject());
    group.transform().SetLocalPosition({200, 0, 0});
    group.transform().SetLocalScale({2, 2, 1});
    group.transform().SetLocalEulerAngles({0, 0, 90});
    // Scale, turn, then shift: (50, 0) doubles to (100, 0), turns to (0, 100) and lands at (200,
    // 100).
    Counted& b = Make("B", {50, 0}, {20, 20}, 0, &group);  // 50 right of the group, turned to 100 above it
    Frame();
    EXPECT_EQ(root->ControlAt(Screen({200, 100})), &b.sprite->gameObject());
    // Where the button would be if the scale applied but the turn did not.
    EXPECT_EQ(root->ControlAt(Screen({300, 0})), nullptr);
    // At double size the area reaches y 120; unscaled it would end at 110 and miss this point.
    EXPECT_EQ(root->ControlAt(Screen({200, 119})), &b.sprite->gameObject()) << "scaled to 40 across";
}

// One screen size and one anchored control, with the pixel its centre should reach, counted from
// the bottom left.
struct AnchorCase {
    int w, h;
    UIAnchor::Side side;
    Vector2 offset;
    Vector2 pixel;  // where the anchored point lands on screen
};
class Anchors : public UiFixture, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(Anchors, StickToTheirSideOnAnyAspect) {
    const AnchorCase c = GetParam();
    // Sets the case's screen size first, as the root's size and the anchor's result both depend on
    // it.
    Open(c.w, c.h);
    EXPECT_FLOAT_EQ(root->VirtualSize().y, 720);
    // The height is fixed at 720 units and the width follows the aspect: 2340 x 1080 gives 1560
    // units.
    EXPECT_FLOAT_EQ(root->VirtualSize().x, 720.0f * static_cast<float>(c.w) / static_cast<float>(c.h));
    // Starts mid-screen, so ending up anywhere else is the anchor's doing.
    Sprite& s = AddWidget<Sprite>("Pause", {0, 0}, {80, 80});
    auto& anchor = s.gameObject().AddComponent<UIAnchor>();
    anchor.side = c.side;
    anchor.offset = c.offset;
    auto& button = s.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.push_back([&] { ++clicks; });
    Frame();
    const Vector2 at = root->UIToScreen({s.transform().localPosition().x, s.transform().localPosition().y});
    EXPECT_NEAR(at.x, c.pixel.x, 0.5f);
    EXPECT_NEAR(at.y, c.pixel.y, 0.5f);
    // Taps the expected pixel rather than the measured one, proving that the hit area moved along
    // with the sprite.
    Tap(c.pixel);
    EXPECT_EQ(clicks, 1);
}

// Worked for TopRight at 2340 x 1080: the corner is (780, 360) units from the middle, the offset
// makes it (720, 300), and 1.5 pixels per unit from the middle (1170, 540) gives (2250, 990). The
// tablet has 960 units across, so 440 units right of the middle come to 981.33 pixels.
INSTANTIATE_TEST_SUITE_P(
    UiFixture, Anchors,
    ::testing::Values(
        // 16:9 at 1280 x 720: one unit is one pixel.
        AnchorCase{1280, 720, UIAnchor::Side::TopRight, {-60, -60}, {1220, 660}},
        AnchorCase{1280, 720, UIAnchor::Side::BottomLeft, {60, 60}, {60, 60}},
        // 19.5:9 at 2340 x 1080: 1.5 pixels per unit, the corner still tracks the edge.
        AnchorCase{2340, 1080, UIAnchor::Side::TopRight, {-60, -60}, {2250, 990}},
        AnchorCase{2340, 1080, UIAnchor::Side::Left, {60, 0}, {90, 540}},
        AnchorCase{2340, 1080, UIAnchor::Side::Bottom, {0, 40}, {1170, 60}},
        // 4:3 tablet.
        AnchorCase{1024, 768, UIAnchor::Side::Right, {-40, 0}, {981.33f, 384}}));

TEST_F(UiFixture, TheNewestRootAnswersAndHandsBack) {
    EXPECT_EQ(scene->Get<UIRoot>(), root);
    GameObject& popup = scene->CreateObject("Popup Root");
    UIRoot& second = popup.AddComponent<UIRoot>();
    // The newer root takes over under both types it can be asked for by, UIRoot and UiLayer.
    EXPECT_EQ(scene->Get<UIRoot>(), &second);
    EXPECT_EQ(scene->Get<UiLayer>(), &second);
    scene->Destroy(popup);
    // The frame lets the destruction take effect before the scene is asked again.
    Frame();
    EXPECT_EQ(scene->Get<UIRoot>(), root);
    EXPECT_EQ(scene->Get<UiLayer>(), root);
    // With the last root gone the scene answers null. The fixture's root pointer must not be
    // followed after this.
    scene->Destroy(root->gameObject());
    Frame();
    EXPECT_EQ(scene->Get<UIRoot>(), nullptr);
}

TEST_F(UiFixture, ScreenAndUiConvertBothWays) {
    Open(2340, 1080);
    // Pixel (0, 0) is the bottom left corner, half of 1560 x 720 units away from the middle.
    const Vector2 ui = root->ScreenToUI({0, 0});
    EXPECT_NEAR(ui.x, -780, 1e-3);
    EXPECT_NEAR(ui.y, -360, 1e-3);
    // At 1.5 pixels per unit this is pixel (1354.5, 472.5); converting back must return the point
    // it came from.
    const Vector2 back = root->UIToScreen({123, -45});
    const Vector2 again = root->ScreenToUI(back);
    EXPECT_NEAR(again.x, 123, 1e-3);
    EXPECT_NEAR(again.y, -45, 1e-3);
}

}  // namespace
}  // namespace brim
