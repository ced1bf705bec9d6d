/*
 * Runs a drag list in a bare scene and checks where its row stands after a known number of frames.
 * The fixture puts item n at x = -400 * n, so an index can be read from a position and back. The
 * tests set the index or feed drag distances straight to the list, tick frames of a sixtieth of a
 * second, then read the row's x. The settling advances with those ticks, so the one-frame
 * expectations hold for this frame length alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/menus/LDrag.h"

namespace brim {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A horizontal row of five items 400 apart (indices 0..4, bounds -1600..0) on a list object.
class Row : public ::testing::Test {
protected:
    void SetUp() override {
        scene.BuildScene("List", [this](Scene& s) {
            GameObject& obj = s.CreateObject("List");
            row = &s.CreateObject("Row", &obj);
            list = &obj.AddComponent<LDrag>();
            list->movementTarget = row;
            // The bounds follow from the spacing and the index range: 4 * 400 = 1600. Change them
            // together, or the last item would rest outside the bounds and be pulled back.
            list->separationDistance = 400;
            list->indexMin = 0;
            list->indexMax = 4;
            list->min = -1600.0f;
            list->max = 0.0f;
        });
    }
    float X() const { return row->transform().localPosition().x; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kFrame);
    }

    Scene scene;
    GameObject* row = nullptr;
    LDrag* list = nullptr;
};

TEST_F(Row, SetNowIndexJumpsInTheSameFrameThenASteppedIndexGlides) {
    list->SetNowIndex(3);
    EXPECT_FLOAT_EQ(X(), -1200.0f);
    EXPECT_EQ(list->nowIndex, 3);
    list->OnClickRight();
    EXPECT_EQ(list->nowIndex, 4);
    EXPECT_FLOAT_EQ(X(), -1200.0f) << "stepping does not move the row by itself";
    Frames(1);
    // One twelfth of the way a frame at 60 frames per second.
    EXPECT_NEAR(X(), -1200.0f - 400.0f / 12.0f, 0.5f);
    // With the frame above this makes 30. Each covers a twelfth of what is left, so 400 *
    // (11/12)^30, about 29 units, remain and the row is near -1571, between the two limits below.
    Frames(29);
    EXPECT_LT(X(), -1200.0f - 0.9f * 400.0f) << "most of a step within half a second";
    EXPECT_GT(X(), -1600.0f);
}

TEST_F(Row, SteppingStopsAtTheEndsOfTheIndexRange) {
    list->SetNowIndex(4);
    list->OnClickRight();
    EXPECT_EQ(list->nowIndex, 4);
    list->SetNowIndex(0);
    list->OnClickLeft();
    EXPECT_EQ(list->nowIndex, 0);
}

TEST_F(Row, AnIndexOutsideTheRangeIsAcceptedAndTheBoundsPullAgainstTheCentring) {
    list->SetNowIndex(6);
    EXPECT_FLOAT_EQ(X(), -2400.0f);
    // The pulls cancel about a third of the way from -1600 to -2400, where the weaker one has
    // twice the distance. The exact spot depends on the order they are applied in, so the checks
    // only bracket it.
    Frames(120);
    // Centring pulls toward -2400 by t*5, the soft bound back toward -1600 by t*10: they meet between.
    EXPECT_GT(X(), -2400.0f);
    EXPECT_LT(X(), -1600.0f);
    const float settled = X();
    Frames(60);
    EXPECT_NEAR(X(), settled, 1.0f) << "a standing balance";
}

struct EffectCase {
    const char* name;
    DragEffect effect;
    float start;
    float afterOneFrame;   // the row after one frame
    float afterTwoSeconds;
};

class Effects : public Row, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(Effects, EachEffectSettlesARowStartedPastItsBounds) {
    const EffectCase& c = GetParam();
    list->dragEffect = c.effect;
    // Written directly, since SetNowIndex would also move the row. The index still counts for the
    // centring case, which heads for item 0.
    list->nowIndex = 0;
    row->transform().SetLocalPosition({c.start, 0, 0});
    Frames(1);
    EXPECT_NEAR(X(), c.afterOneFrame, 0.5f);
    Frames(119);
    EXPECT_NEAR(X(), c.afterTwoSeconds, 1.0f);
}

// The spring case loses a sixth of 300 in one frame, giving 250; the centring case gains a twelfth
// of 500, giving about -458.3. Case names become part of the test names, so they must be unique
// and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Effects,
    ::testing::Values(
        // Hard bounds: into them on the first frame.
        EffectCase{"InertiaSnaps", DragEffect::Inertia, 300.0f, 0.0f, 0.0f},
        EffectCase{"InertiaSnapsAtTheOtherEnd", DragEffect::Inertia, -2000.0f, -1600.0f, -1600.0f},
        // Soft bounds: a sixth of the way back each frame, then home.
        EffectCase{"SpringEasesBack", DragEffect::InertiaAndSpring, 300.0f, 300.0f * (1.0f - 1.0f / 6.0f), 0.0f},
        // Inside its bounds a spring list stays where it is left.
        EffectCase{"SpringLeavesAnInsideRow", DragEffect::InertiaAndSpring, -500.0f, -500.0f, -500.0f},
        EffectCase{"CentreComesToTheSelection", DragEffect::InertiaAndSpringAndCenter, -500.0f,
                   -500.0f + 500.0f / 12.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// This effect settles on the position the row had at creation, x = 0, and not on the selected
// item, so index and position disagree at the end.
TEST_F(Row, AFastMoveListReturnsToWhereItWasCreated) {
    list->dragEffect = DragEffect::FastMove;
    list->SetNowIndex(3);
    EXPECT_FLOAT_EQ(X(), -1200.0f);
    Frames(120);
    EXPECT_NEAR(X(), 0.0f, 0.5f);
    EXPECT_EQ(list->nowIndex, 3);
}

TEST_F(Row, TheRowStandsStillWhileTheGameIsPaused) {
    list->SetNowIndex(1);
    // Leaves item 2 selected with the row still at item 1, so there is a glide for the pause to
    // hold back.
    list->OnClickRight();
    scene.time().timeScale = 0.0f;
    Frames(30);
    EXPECT_FLOAT_EQ(X(), -400.0f);
}

// A drag: where the row starts, how far the finger moves it (list units), and the item
// the release selects.
struct DragCase {
    const char* name;
    int from;
    float moved;
    int selected;
};

class Drags : public Row, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Drags, LettingGoSelectsTheNearestItemOrTheNextOneForASwipe) {
    const DragCase& c = GetParam();
    list->SetNowIndex(c.from);
    list->BeginDrag();
    for (int i = 0; i < 10; ++i) {
        list->Drag(c.moved / 10.0f);
        Frames(1);
    }
    list->EndDrag();
    EXPECT_EQ(list->nowIndex, c.selected);
    Frames(180);
    EXPECT_NEAR(X(), -400.0f * static_cast<float>(c.selected), 1.0f) << "the glide snaps to it";
}

// PastHalfway ends at -800 + 250 = -550, nearest to item 1 at -400. ShortSwipeLeftPages ends at
// -880, still nearest to item 2, yet 80 units count as a swipe and select item 3, while 30 units
// do not. The last two cases keep the selection inside 0..4.
INSTANTIATE_TEST_SUITE_P(Cases, Drags,
                         ::testing::Values(DragCase{"TwoItemsLeft", 0, -800.0f, 2},
                                           DragCase{"PastHalfway", 2, 250.0f, 1},
                                           DragCase{"ShortSwipeLeftPages", 2, -80.0f, 3},
                                           DragCase{"ShortSwipeRightPages", 2, 80.0f, 1},
                                           DragCase{"TooShortToCount", 2, 30.0f, 2},
                                           DragCase{"PastTheFirstItem", 0, 900.0f, 0},
                                           DragCase{"PastTheLastItem", 4, -900.0f, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Row, DraggingPastABoundMeetsResistanceAndTheSettlingWaitsForTheFinger) {
    list->SetNowIndex(0);
    list->BeginDrag();
    // The row starts exactly on max, so the whole move is resisted: 100 * 0.35 = 35.
    list->Drag(100.0f);
    EXPECT_NEAR(X(), 35.0f, 0.01f) << "past max the row moves a third of the finger's way";
    Frames(30);
    EXPECT_NEAR(X(), 35.0f, 0.01f) << "no settling under the finger";
    list->EndDrag();
    Frames(60);
    EXPECT_NEAR(X(), 0.0f, 0.5f);
}

}  // namespace
}  // namespace brim
