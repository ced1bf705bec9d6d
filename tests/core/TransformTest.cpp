/*
 * Checks rotations and parent-child poses against values worked out by hand and against a second
 * way of computing them. The Euler tests work on quaternions alone and compare results through
 * Near and SameRotation. The later tests, apart from the path lookup, use the same helpers on the
 * poses of a Rig, a chain of three objects whose turns and scales make a wrong order of
 * composition show. Random inputs come from fixed seeds, so a failing case comes back on the next
 * run.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace brim {
namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    // The tolerance holds per component, not for the distance between the points. A NaN component
    // makes its comparison false, so it counts as a failure.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

// Two rotations agree when they move the three axes to the same places.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tol = 1e-4f) {
    // A quaternion and its negation turn vectors alike, so comparing components would reject equal
    // rotations. Moving the axes accepts both signs.
    for (const Vector3& axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
        auto r = Near(a * axis, b * axis, tol);
        if (!r) return r;
    }
    return ::testing::AssertionSuccess();
}

// With y up and z forward, positive yaw turns right, positive pitch lowers the nose and positive
// roll lifts the right side. A flipped sign in one of them lands the axis on the opposite side, a
// miss of 2.
TEST(TransformTest, EulerAnglesTurnTheAxesTheGameExpects) {
    struct Case {
        const char* name;
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    } cases[] = {
        {"yaw 90 turns forward to the right", {0, 90, 0}, Vector3::forward(), Vector3::right()},
        {"yaw -90 turns forward to the left", {0, -90, 0}, Vector3::forward(), Vector3::left()},
        {"pitch 90 points forward down", {90, 0, 0}, Vector3::forward(), Vector3::down()},
        {"pitch 270 points forward up", {270, 0, 0}, Vector3::forward(), Vector3::up()},
        {"roll 90 turns right to up", {0, 0, 90}, Vector3::right(), Vector3::up()},
        // Only y after x tells the order apart: x first lays up onto forward, then y turns it right.
        {"pitch then yaw", {90, 90, 0}, Vector3::up(), Vector3::right()},
        // z first: the roll lifts right to up, then the pitch lays it forward.
        {"roll then pitch", {90, 0, 90}, Vector3::right(), Vector3::forward()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
    }
}

// The rightmost factor reaches the vector first, so the product rolls about z, then pitches about
// x, then yaws about y. Angles up to a full turn either way also cover negative input and pitches
// past vertical.
TEST(TransformTest, EulerIsYawTimesPitchTimesRoll) {
    Random::Seed(7);
    for (int i = 0; i < 200; ++i) {
        float x = Random::Range(-360.0f, 360.0f), y = Random::Range(-360.0f, 360.0f), z = Random::Range(-360.0f, 360.0f);
        Quaternion expected = Quaternion::AngleAxis(y, Vector3::up()) * Quaternion::AngleAxis(x, Vector3::right()) *
                              Quaternion::AngleAxis(z, Vector3::forward());
        ASSERT_TRUE(SameRotation(Quaternion::Euler(x, y, z), expected)) << x << " " << y << " " << z;
    }
}

TEST(TransformTest, EulerAnglesReadBackInRangeAndRoundTrip) {
    // Angles must come back within [0, 360), so -10 returns as 350. At pitch 90 or 270 yaw and
    // roll turn about the same line and only their combination is fixed; those rows have roll 0
    // and expect the whole turn back in yaw.
    struct Case {
        Vector3 in;
        Vector3 out;
    } exact[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 270, 0}, {0, 270, 0}},
        {{0, -0.001f, 0}, {0, 359.999f, 0}},
        {{270, 0, 0}, {270, 0, 0}},
        {{90, 30, 0}, {90, 30, 0}},
        {{45, 180, 90}, {45, 180, 90}},
    };
    for (const auto& c : exact) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        // The tolerance is in degrees here. Near does not wrap around, so reading 0 back where
        // 359.999 is expected misses by almost a full turn.
        EXPECT_TRUE(Near(e, c.out, 2e-3f)) << c.in.x << " " << c.in.y << " " << c.in.z;
    }

    Random::Seed(11);
    for (int i = 0; i < 500; ++i) {
        // Pitch stays two degrees clear of vertical, which the next test covers with a looser
        // tolerance. Braces evaluate left to right, so the seeded draws always fill x, y and z in
        // that order.
        Vector3 in{Random::Range(-88.0f, 88.0f), Random::Range(-720.0f, 720.0f), Random::Range(-720.0f, 720.0f)};
        if (i % 2) in.x += 180.0f;  // pitched past vertical: read back as another triple
        Quaternion q = Quaternion::Euler(in);
        Vector3 e = q.eulerAngles();
        // Adding 360 to a tiny negative angle can round to exactly 360 in float, which the strict
        // upper bound rejects.
        for (float a : {e.x, e.y, e.z}) {
            ASSERT_GE(a, 0.0f);
            ASSERT_LT(a, 360.0f);
        }
        // Rotations are compared, not angles, because two triples can mean one turn: (170, 0, 0)
        // and (10, 180, 180) move the axes alike.
        ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 5e-5f)) << in.x << " " << in.y << " " << in.z;
    }
}

// Within a degree of straight up or down yaw and roll nearly coincide; reading back must
// still give the same rotation, to float noise (about 0.05 degrees at worst).
TEST(TransformTest, EulerAnglesRoundTripNearStraightUpOrDown) {
    const Vector3 fixed[] = {{90.06f, -327.6f, 269.3f}, {89.8f, 30, 40}, {-89.8f, 10, 20}, {90, 30, 40}, {-90, 0, 70}};
    for (const Vector3& in : fixed) {
        Quaternion q = Quaternion::Euler(in);
        // An error of 0.05 degrees is about 0.0009 radians and moves the tip of a unit axis by as
        // much, so 2e-3 leaves about double that.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 2e-3f)) << in.x << " " << in.y << " " << in.z;
    }
    Random::Seed(12);
    for (int i = 0; i < 500; ++i) {
        // Odd rounds pitch between 89 and 91, even rounds between -91 and -89, so both poles are
        // approached from both sides.
        Vector3 in{(i % 2 ? 90.0f : -90.0f) + Random::Range(-1.0f, 1.0f), Random::Range(-720.0f, 720.0f),
                   Random::Range(-720.0f, 720.0f)};
        Quaternion q = Quaternion::Euler(in);
        ASSERT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 2e-3f)) << in.x << " " << in.y << " " << in.z;
    }
}

// Base stands at (10, 0, 0), yawed 90 and doubled; Arm sits one unit forward of it, pitched 90;
// Hand sits one unit forward of Arm. In the world Arm is at (12, 0, 0) and Hand at (12, -2, 0).
struct Rig {
    // Members are initialised in the order declared, so the scene must stay first and a parent
    // must come before its child: Arm takes the address of base, Hand that of arm.
    Scene scene;
    GameObject& base;
    GameObject& arm;
    GameObject& hand;
    Rig()
        : base(scene.CreateObject("Base")), arm(scene.CreateObject("Arm", &base)), hand(scene.CreateObject("Hand", &arm)) {
        base.transform().SetLocalPosition({10, 0, 0});
        base.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
        base.transform().SetLocalScale({2, 2, 2});
        arm.transform().SetLocalPosition({0, 0, 1});
        arm.transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
        // The stretch is along y while Hand lies along z, so it leaves Hand's position alone and
        // shows only in its world scale, (2, 6, 2).
        arm.transform().SetLocalScale({1, 3, 1});
        hand.transform().SetLocalPosition({0, 0, 1});
    }
};

TEST(TransformTest, WorldPoseComposesThroughParents) {
    Rig rig;
    Transform& arm = rig.arm.transform();
    Transform& hand = rig.hand.transform();
    // Base faces +x with scale 2: local forward 1 is two metres along +x.
    EXPECT_TRUE(Near(arm.position(), {12, 0, 0}));
    // The parent's turn stands on the left. Pitch 90 lays the arm's forward straight down, and the
    // base's yaw about the vertical then leaves it there.
    EXPECT_TRUE(SameRotation(arm.rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0)));
    EXPECT_TRUE(Near(arm.forward(), {0, -1, 0}));
    EXPECT_TRUE(Near(hand.lossyScale(), {2, 6, 2}));
    // The arm points down, so the hand hangs two metres (base scale) below it.
    EXPECT_TRUE(Near(hand.position(), {12, -2, 0}));

    hand.SetPosition({5, 5, 5});
    EXPECT_TRUE(Near(hand.position(), {5, 5, 5}));
    hand.SetRotation(Quaternion::Euler(0, 45, 0));
    EXPECT_TRUE(SameRotation(hand.rotation(), Quaternion::Euler(0, 45, 0)));
    // A world position is stored relative to the parent: (5, 5, 5) becomes about (-2.5, -1.17,
    // -2.5) under Arm. Checking it after SetRotation also shows that turning the hand did not move
    // it.
    EXPECT_TRUE(Near(hand.localPosition(), arm.InverseTransformPoint({5, 5, 5})));
}

TEST(TransformTest, TransformPointAndInverseUndoEachOther) {
    Rig rig;
    Random::Seed(3);
    for (Transform* t : {&rig.base.transform(), &rig.arm.transform(), &rig.hand.transform()}) {
        for (int i = 0; i < 50; ++i) {
            Vector3 p{Random::Range(-50.0f, 50.0f), Random::Range(-50.0f, 50.0f), Random::Range(-50.0f, 50.0f)};
            // World coordinates can pass 300 here, 50 times a scale of 6 plus the offset, so
            // rounding needs a wider tolerance than for unit axes.
            ASSERT_TRUE(Near(t->InverseTransformPoint(t->TransformPoint(p)), p, 1e-3f));
            ASSERT_TRUE(Near(t->TransformPoint(t->InverseTransformPoint(p)), p, 1e-3f));
            ASSERT_TRUE(Near(t->InverseTransformDirection(t->TransformDirection(p)), p, 1e-3f));
        }
    }
    // A child's origin is its parent's TransformPoint of the local position.
    EXPECT_TRUE(Near(rig.base.transform().TransformPoint(rig.arm.transform().localPosition()),
                     rig.arm.transform().position()));
}

TEST(TransformTest, LookAtPointsForwardAtTheTargetAndKeepsUpUp) {
    Rig rig;
    struct Case {
        Vector3 from, target;
    } cases[] = {{{0, 0, 0}, {10, 0, 0}}, {{1, 1, 1}, {1, -4, 6}}, {{0, 0, 0}, {-3, 2, -3}}};
    // Base has no parent, while Hand sits under turned and unevenly scaled ones, so LookAt has to
    // give the right world rotation in both settings.
    for (Transform* t : {&rig.base.transform(), &rig.hand.transform()}) {
        for (const auto& c : cases) {
            t->SetPosition(c.from);
            t->LookAt(c.target);
            EXPECT_TRUE(Near(t->forward(), (c.target - c.from).normalized()));
            // The forward axis alone leaves the roll open. A level right axis rules out a tilt,
            // and an upward up axis rules out hanging upside down.
            EXPECT_GT(t->up().y, 0.0f);
            EXPECT_NEAR(t->right().y, 0.0f, 1e-4f) << "LookAt rolled the object";
        }
    }
}

TEST(TransformTest, SetParentKeepsWorldOrLocalPose) {
    for (bool worldStays : {true, false}) {
        SCOPED_TRACE(worldStays ? "world stays" : "local stays");
        Rig rig;
        Transform& crate = rig.scene.CreateObject("Crate").transform();
        crate.SetPosition({1, 2, 3});
        crate.SetRotation(Quaternion::Euler(0, 30, 0));
        // Keeping the world pose means new local values that undo Arm's scale of (2, 6, 2).
        // Keeping the local pose moves the crate instead: local (1, 2, 3) lands at (24, -6, -2).
        crate.SetParent(&rig.arm.transform(), worldStays);
        EXPECT_EQ(crate.parent(), &rig.arm.transform());
        EXPECT_TRUE(crate.IsChildOf(rig.base.transform()));
        if (worldStays) {
            EXPECT_TRUE(Near(crate.position(), {1, 2, 3}, 1e-3f));
            EXPECT_TRUE(SameRotation(crate.rotation(), Quaternion::Euler(0, 30, 0)));
            EXPECT_TRUE(Near(crate.lossyScale(), {1, 1, 1}, 1e-4f));
        } else {
            EXPECT_TRUE(Near(crate.localPosition(), {1, 2, 3}));
            EXPECT_TRUE(SameRotation(crate.localRotation(), Quaternion::Euler(0, 30, 0)));
            EXPECT_TRUE(Near(crate.position(), rig.arm.transform().TransformPoint({1, 2, 3})));
        }
        // And back out to the root.
        Vector3 world = crate.position();
        crate.SetParent(nullptr, true);
        EXPECT_EQ(crate.parent(), nullptr);
        EXPECT_TRUE(Near(crate.position(), world, 1e-3f));
    }
}

// Paths start at the transform's own children, so a grandchild is not found by its bare name. When
// the last part is missing the result is null, not the part that did match.
TEST(TransformTest, FindsChildrenByPath) {
    Rig rig;
    Transform& base = rig.base.transform();
    EXPECT_EQ(base.Find("Arm"), &rig.arm.transform());
    EXPECT_EQ(base.Find("Arm/Hand"), &rig.hand.transform());
    EXPECT_EQ(base.Find("Hand"), nullptr);
    EXPECT_EQ(base.Find("Arm/Foot"), nullptr);
    EXPECT_EQ(&rig.hand.transform().root(), &base);
}

}  // namespace
}  // namespace brim
