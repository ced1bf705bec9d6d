/*
 * Steps bodies through short scenes and checks their motion against formulas or plain bounds.
 * Tests that need one scene use the fixture's and advance it with Steps, while those that loop
 * over cases build a fresh Scene and PhysicsWorld per case so that nothing carries over. The
 * expected values rest on a step of 0.02 s unless a test sets its own. Velocity changes from
 * impulses are read back at once, whereas continuous forces, drag, gravity and Transform edits are
 * read after a step.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/physics/PhysicsFixture.h"

namespace brim {
namespace {

using testkit::CarLike;
using testkit::PhysicsTest;
using testkit::SheetGround;

TEST_F(PhysicsTest, ALightCarRunOverByAHeavyOneTurnsNoFasterThanItsLimitAndStaysOnTheGround) {
    // A heavy car driving onto a light one squeezes it into the ground, and the solver can
    // leave the light one spinning at hundreds of radians a second for one step. Turned
    // that far, the light car's body ends up under the sheet of ground and falls through it.
    struct Case {
        float speed, height, side;
    };
    // The rows vary the heavy body's speed along x, its centre height and its sideways offset, so
    // that it meets the car both squarely and off centre.
    for (const Case& c : {Case{30, 0.9f, 0.0f}, Case{30, 1.2f, 0.8f}, Case{40, 1.0f, -0.6f}, Case{20, 1.4f, 0.4f},
                          Case{35, 1.1f, 1.2f}, Case{25, 0.8f, -1.0f}}) {
        Scene s;
        PhysicsWorld w(s);
        SheetGround(s);
        GameObject& car = CarLike(s, {0, -0.2f, 0});
        GameObject& heavy = s.CreateObject("Heavy");
        heavy.transform().SetPosition({-5.0f, c.height, c.side});
        heavy.AddComponent<BoxCollider>().size = {7.0f, 2.0f, 3.0f};
        heavy.AddComponent<Rigidbody>().mass = 20000.0f;
        auto* body = car.GetComponent<Rigidbody>();
        s.Tick(s.time().fixedDeltaTime);
        heavy.GetComponent<Rigidbody>()->SetVelocity({c.speed, -2.0f, 0});
        float lowest = 0.0f, fastestTurn = 0.0f;
        for (int i = 0; i < 90; ++i) {
            // The up axis is sampled before and after one tick, so the angle between the two is
            // that step's turn. Dividing by 57.2958 gives radians and dividing by the step gives
            // radians per second: 5.73 degrees in 0.02 s is about 5 rad/s. Yaw about the car's own
            // up axis leaves this vector unchanged and does not count.
            const Vector3 up = car.transform().up();
            s.Tick(s.time().fixedDeltaTime);
            lowest = std::min(lowest, car.transform().position().y);
            fastestTurn = std::max(fastestTurn, Vector3::Angle(up, car.transform().up()) / 57.2958f /
                                                    s.time().fixedDeltaTime);
        }
        // The 5 percent leaves room for rounding and for measuring the turn from outside the
        // solver.
        EXPECT_LE(fastestTurn, body->maxAngularVelocity * 1.05f) << c.speed << " m/s at " << c.height << ", " << c.side;
        EXPECT_GT(lowest, -1.5f) << c.speed << " m/s at " << c.height << ", " << c.side;
    }
}

TEST_F(PhysicsTest, FreeFallFollowsGravityAtAnyStepLength) {
    // Bodies with only a trigger are moved outside Bullet; they must fall the same.
    for (bool triggerOnly : {false, true})
    for (float step : {0.02f, 0.005f}) {
        Scene s;
        // The same value goes to Tick below, so one tick covers one fixed step.
        s.time().fixedDeltaTime = step;
        PhysicsWorld w(s);
        GameObject& o = s.CreateObject("Fall");
        o.transform().SetPosition({0, 100, 0});
        o.AddComponent<SphereCollider>().isTrigger = triggerOnly;
        auto& rb = o.AddComponent<Rigidbody>();
        // Gives 50 or 200 ticks, one second either way. Rounding matters, since truncating a
        // quotient a hair below 50 would drop a whole step. Over 50 steps the body falls 9.81 *
        // 0.0004 * 1275 = 5.00 m, about 0.1 m more than the exact 4.905 and inside the 0.196 m
        // allowed below.
        const int n = static_cast<int>(std::lround(1.0f / step));
        for (int i = 0; i < n; ++i) s.Tick(step);
        EXPECT_NEAR(rb.velocity().y, -9.81f, 0.01f) << step;
        // Semi-implicit Euler lands within one step's worth of the exact 4.905 m.
        EXPECT_NEAR(o.transform().position().y, 100.0f - 4.905f, 9.81f * step) << step;
    }
}

TEST_F(PhysicsTest, GravityCanBeSwitchedOffPerBody) {
    GameObject& o = Ball({0, 10, 0}, 0.5f, true);
    // The flag is flipped twice on a live body, so its value has to be honoured while the
    // simulation runs and not just when the body is made.
    o.GetComponent<Rigidbody>()->useGravity = false;
    Steps(50);
    EXPECT_FLOAT_EQ(o.transform().position().y, 10.0f);
    o.GetComponent<Rigidbody>()->useGravity = true;
    Steps(5);
    EXPECT_LT(o.transform().position().y, 10.0f);
}

// Force and Impulse divide by mass, Force and Acceleration multiply by the step. For a push of 10
// on 2 kg over 0.02 s that makes 0.1, 0.2, 5 and 10 m/s in table order.
TEST_F(PhysicsTest, ForceModesScaleByMassAndTime) {
    struct Case {
        ForceMode mode;
        float expectedVelocity;  // after one step of 0.02 s, push 10 on a 2 kg body
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        Scene s;
        PhysicsWorld w(s);
        GameObject& o = s.CreateObject("Pushed");
        o.AddComponent<BoxCollider>();
        auto& rb = o.AddComponent<Rigidbody>();
        rb.mass = 2.0f;
        rb.useGravity = false;
        s.Tick(0.02);
        // The push comes between two ticks, so the second tick is the one that turns a continuous
        // force into velocity.
        rb.AddForce({10, 0, 0}, c.mode);
        s.Tick(0.02);
        EXPECT_NEAR(rb.velocity().x, c.expectedVelocity, 1e-4f) << static_cast<int>(c.mode);
        // A continuous force lasts one step only.
        s.Tick(0.02);
        EXPECT_NEAR(rb.velocity().x, c.expectedVelocity, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(PhysicsTest, TorquesTurnAboutWorldAndLocalAxes) {
    GameObject& o = Box({0, 0, 0}, {1, 1, 1}, true);
    auto& rb = *o.GetComponent<Rigidbody>();
    rb.useGravity = false;
    // Without this, drag would eat into the spin during the steps below.
    rb.angularDrag = 0.0f;
    o.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // local x now points along world -z
    Steps(1);
    rb.AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);
    // Read with no step in between: a VelocityChange acts on the body at once.
    EXPECT_NEAR(rb.angularVelocity().z, -1.0f, 1e-4f);
    rb.AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb.angularVelocity().y, 2.0f, 1e-4f);
    Steps(10);
    // The combined spin is about 2.24 rad/s, roughly 25 degrees over 0.2 s, so 5 degrees is a
    // comfortable lower bound.
    EXPECT_GT(Quaternion::Angle(o.transform().rotation(), Quaternion::Euler(0, 90, 0)), 5.0f);
}

TEST_F(PhysicsTest, DragSlowsByItsShareEachSecond) {
    GameObject& o = Ball({0, 0, 0}, 0.5f, true);
    auto& rb = *o.GetComponent<Rigidbody>();
    rb.useGravity = false;
    rb.drag = 2.0f;
    rb.SetVelocity({10, 0, 0});
    Steps(10);
    // Each step keeps 1 - 2 * 0.02 = 0.96 of the speed, which leaves 6.648 m/s after ten. A smooth
    // exponential decay would give 6.703, so the tolerance tells the two apart.
    EXPECT_NEAR(rb.velocity().x, 10.0f * std::pow(1.0f - 2.0f * 0.02f, 10.0f), 1e-3f);
}

TEST_F(PhysicsTest, ExplosionPushesAwayWithFalloffAndLift) {
    struct Case {
        Vector3 bodyAt;
        float radius, upwards;
        bool pushed;
    };
    const Case cases[] = {
        {{3, 0, 0}, 10, 0, true},    // inside: pushed along +x
        {{30, 0, 0}, 10, 0, false},  // outside the radius: untouched
        {{30, 0, 0}, 0, 0, true},    // radius 0: no fall-off at all
        {{3, 0, 0}, 10, 2, true},    // lowered centre lifts the body
    };
    for (const Case& c : cases) {
        Scene s;
        PhysicsWorld w(s);
        GameObject& o = s.CreateObject("Target");
        o.transform().SetPosition(c.bodyAt);
        o.AddComponent<BoxCollider>();
        auto& rb = o.AddComponent<Rigidbody>();
        rb.useGravity = false;
        // No tick has run in this scene, so the body must take an impulse as soon as it has been
        // added.
        rb.AddExplosionForce(10, Vector3::zero(), c.radius, c.upwards, ForceMode::Impulse);
        Vector3 v = rb.velocity();
        if (!c.pushed) {
            EXPECT_EQ(v, Vector3::zero());
            continue;
        }
        EXPECT_GT(v.x, 0.0f);
        if (c.upwards > 0) {
            EXPECT_GT(v.y, 0.1f);
        } else {
            EXPECT_NEAR(v.y, 0.0f, 1e-5f);
        }
        // Only the first row gets this far with a known size of push. A radius of 0 has no
        // fall-off to compute, and lift changes the direction and the distance.
        if (c.radius > 0 && c.upwards == 0) {
            // Distance to the near face is 2.5 of a radius of 10: three quarters of the push.
            EXPECT_NEAR(v.magnitude(), 10.0f * 0.75f, 1e-3f);
        }
    }
}

TEST_F(PhysicsTest, CentreOfMassIsWhereForcesDoNotTurn) {
    GameObject& o = Box({0, 5, 0}, {2, 1, 4}, true, 10.0f);
    auto& rb = *o.GetComponent<Rigidbody>();
    rb.useGravity = false;
    // The new centre is in local space. The body sits unrotated at (0, 5, 0), so in the world it
    // is at (0, 5, 1).
    rb.SetCenterOfMass({0, 0, 1});
    Steps(1);
    EXPECT_EQ(rb.centerOfMass(), Vector3(0, 0, 1));
    EXPECT_NEAR(Vector3::Distance(rb.worldCenterOfMass(), {0, 5, 1}), 0.0f, 1e-4f);
    rb.AddForceAtPosition({0, 100, 0}, {0, 5, 1});
    Steps(1);
    EXPECT_NEAR(rb.angularVelocity().magnitude(), 0.0f, 1e-5f);
    // Pushing the origin, behind the centre of mass, pitches the body; it spins about that centre.
    rb.AddForceAtPosition({0, 100, 0}, {0, 5, 0}, ForceMode::Impulse);
    // Centre and velocity are taken after the impulse, which adds 100 / 10 = 10 m/s. With gravity
    // off the centre must then move in a straight line for 0.2 s, however the body turns around
    // it.
    Vector3 before = rb.worldCenterOfMass();
    Vector3 v = rb.velocity();
    Steps(10);
    EXPECT_GT(rb.angularVelocity().magnitude(), 0.1f);
    EXPECT_NEAR(Vector3::Distance(rb.worldCenterOfMass(), before + v * 0.2f), 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, TransformAndBodyFollowEachOther) {
    GameObject& o = Ball({0, 10, 0}, 0.5f, true);
    auto& rb = *o.GetComponent<Rigidbody>();
    Steps(10);
    // Exact equality holds because after a step the Transform and the body must show the same
    // pose, not two nearby ones.
    EXPECT_EQ(o.transform().position(), rb.position());
    // Game code moving the Transform teleports the body and keeps its velocity.
    Vector3 v = rb.velocity();
    o.transform().SetPosition({50, 20, 0});
    Steps(1);
    EXPECT_NEAR(o.transform().position().x, 50.0f, 1e-4f);
    // Ten steps of falling have built up about 1.96 m/s, and one more adds 0.196. A teleport that
    // reset the velocity would leave just the 0.196.
    EXPECT_NEAR(rb.velocity().y, v.y - 9.81f * 0.02f, 1e-3f);
    rb.MovePosition({-5, 30, 0});
    Steps(1);
    EXPECT_NEAR(o.transform().position().x, -5.0f, 1e-4f);
    // The loose bound allows for the fall that goes on during the step of the move.
    EXPECT_NEAR(o.transform().position().y, 30.0f, 0.5f);
}

TEST_F(PhysicsTest, KinematicBodiesMoveWhereToldAndPushOthers) {
    Ground();
    GameObject& pusher = Box({0, 0.5f, 0}, {1, 1, 1}, true);
    auto& rb = *pusher.GetComponent<Rigidbody>();
    rb.isKinematic = true;
    GameObject& crate = Box({2, 0.5f, 0}, {1, 1, 1}, true, 1.0f, "Crate");
    Steps(5);
    for (int i = 1; i <= 50; ++i) {
        // The pusher advances 0.05 m a step. Its front face starts at 0.5 and the crate's near
        // face is at 1.5, so they touch at about step 20 and the remaining steps shove the crate
        // ahead.
        rb.MovePosition({i * 0.05f, 0.5f, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 2.5f, 1e-4f);
    // The height must not change, since gravity and contact do not move a kinematic body.
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-4f);
    EXPECT_GT(crate.transform().position().x, 2.9f);
}

TEST_F(PhysicsTest, BodiesRestOnGroundAndStackWithoutSleeping) {
    Ground();
    GameObject& low = Box({0, 3, 0}, {1, 1, 1}, true, 5.0f);
    GameObject& high = Box({0, 5, 0}, {1, 1, 1}, true, 1.0f);
    // Three seconds let both boxes drop and settle, the lower with its centre at 0.5 and the upper
    // one box height above it.
    Steps(150);
    EXPECT_NEAR(low.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(high.transform().position().y, 1.5f, 0.05f);
    // A body at rest for seconds still answers a push at once.
    high.GetComponent<Rigidbody>()->AddForce({0, 10, 0}, ForceMode::VelocityChange);
    Steps(2);
    // Two steps at nearly 10 m/s lift the box by about 0.39 m, from 1.5 to 1.89. A body that had
    // gone to sleep and ignored the push would still be at 1.5.
    EXPECT_GT(high.transform().position().y, 1.6f);
}

TEST_F(PhysicsTest, FastBodiesDoNotTunnelThroughThinWalls) {
    // The wall is 0.2 m thick and the shots cover 90 * 0.02 = 1.8 m a step, so testing positions
    // at the end of steps alone could miss it. It spans 20 m to either side and y from -5 to 15,
    // wider than the range of starting points, so no shot can go round it.
    Box({0, 5, 10}, {40, 20, 0.2f}, false, 1.0f, "Wall");
    std::vector<GameObject*> shots;
    for (int i = 0; i < 10; ++i) {
        const Vector3 at{Random::Range(-15.0f, 15.0f), Random::Range(2.0f, 8.0f), Random::Range(-2.0f, 2.0f)};
        // Even ones are single spheres; odd ones small two-box compounds, which Bullet does not sweep.
        GameObject& b = i % 2 == 0 ? Ball(at, 0.1f, true, 0.05f) : Box(at, {0.3f, 0.3f, 0.3f}, true, 2.0f);
        if (i % 2 == 1) {
            GameObject& top = scene.CreateObject("Top", &b);
            top.transform().SetLocalPosition({0, 0.25f, 0});
            top.AddComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
        }
        auto& rb = *b.GetComponent<Rigidbody>();
        // Without gravity the shots keep their height and must meet the wall.
        rb.useGravity = false;
        rb.SetVelocity({0, 0, 90});
        shots.push_back(&b);
    }
    Steps(30);
    // Thirty steps are enough for 54 m of free flight, so a shot still short of the wall's middle
    // was really stopped.
    for (GameObject* b : shots) EXPECT_LT(b->transform().position().z, 10.0f) << b->name;
}

TEST_F(PhysicsTest, ABodyAddedAtRunTimeTakesImpulsesAtOnce) {
    // A dropped weapon: a static prop that gets a body and is flung away.
    GameObject& gun = Box({0, 2, 0}, {0.3f, 0.3f, 1.0f}, false);
    Steps(2);
    auto& rb = gun.AddComponent<Rigidbody>();
    // Raised before the torque is applied, so that the spin from this large impulse has more room
    // under the limit.
    rb.maxAngularVelocity = 100.0f;
    rb.AddForce({3, 10, -4}, ForceMode::Impulse);
    rb.AddTorque({20, -50, 10}, ForceMode::Impulse);
    // The impulse and the velocity have the same numbers because the body's mass is 1. No step has
    // run since the body was added.
    EXPECT_NEAR(Vector3::Distance(rb.velocity(), {3, 10, -4}), 0.0f, 1e-4f);
    const Vector3 spin = rb.angularVelocity();
    // The exact spin depends on the box's inertia and the limit above, so the test asks only for a
    // real turn and the right sign about y.
    EXPECT_GT(spin.magnitude(), 1.0f);
    EXPECT_LT(spin.y, 0.0f);
    Steps(10);
    EXPECT_GT(gun.transform().position().y, 2.5f);
    // The collider is older than the body and must have been taken over by it.
    EXPECT_EQ(gun.GetComponent<BoxCollider>()->attachedRigidbody(), &rb);
}

TEST_F(PhysicsTest, CopiesFromATemplateAreSeparateBodies) {
    GameObject& tmpl = scene.CreateTemplate("Crate");
    tmpl.AddComponent<BoxCollider>();
    tmpl.AddComponent<Rigidbody>().mass = 3.0f;
    GameObject& a = scene.Instantiate(tmpl, {0, 10, 0}, Quaternion::identity());
    GameObject& b = scene.Instantiate(tmpl, {10, 20, 0}, Quaternion::identity());
    a.GetComponent<Rigidbody>()->useGravity = false;
    Steps(10);
    EXPECT_FLOAT_EQ(a.transform().position().y, 10.0f);
    EXPECT_LT(b.transform().position().y, 20.0f);
    // Two and not three: the template's own Rigidbody must not enter the simulation.
    EXPECT_EQ(physics.bodyCount(), 2u);
}

TEST_F(PhysicsTest, SameInputsGiveTheSameRun) {
    auto run = [] {
        // Seeding inside the lambda gives both runs the same random draws, and the new scene and
        // world leave no contact or solver state from the first run to the second.
        Random::Seed(99);
        Scene s;
        PhysicsWorld w(s);
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) {
                GameObject& t = s.CreateObject("Tile");
                // Nine tiles centred at -100, 0 and 100 with their tops at y = 0, so boxes that
                // start within 3 m of the origin land on the middle one.
                t.transform().SetPosition({i * 100.0f - 100, -0.5f, k * 100.0f - 100});
                t.AddComponent<BoxCollider>().size = {100, 1, 100};
            }
        std::vector<GameObject*> boxes;
        for (int i = 0; i < 20; ++i) {
            GameObject& o = s.CreateObject("Box");
            o.transform().SetPosition({Random::Range(-3.0f, 3.0f), Random::Range(1.0f, 10.0f), Random::Range(-3.0f, 3.0f)});
            // Random tilts make the boxes land on edges and corners and knock into each other,
            // where a change in solving order would soon show.
            o.transform().SetEulerAngles({Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0});
            o.AddComponent<BoxCollider>();
            o.AddComponent<Rigidbody>();
            boxes.push_back(&o);
        }
        for (int i = 0; i < 200; ++i) s.Tick(0.02);
        std::vector<float> out;
        for (GameObject* o : boxes) {
            Vector3 p = o->transform().position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    // The floats are compared exactly, since a tolerance would hide the first signs of two runs
    // drifting apart.
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace brim
