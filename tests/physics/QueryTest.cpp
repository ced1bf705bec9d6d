/*
 * Casts rays and spheres into a small scene and compares what comes back with values worked out by
 * hand from the shapes' sizes. The fixture supplies the scene, the world tied to it and the
 * helpers that build boxes, balls and ground. Several tests cast, change an object and cast again.
 * Activation, enabling and a collider's layer show up in the very next cast, while destruction, a
 * new radius and a new parent are looked at after a step. The layer matrix test judges mainly by
 * where bodies end up.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "tests/physics/PhysicsFixture.h"

namespace brim {
namespace {

using testkit::PhysicsTest;

// The shapes stand 10 m apart in x, so a ray dropped from y = 10 meets one of them at a time. The
// expected top is centre plus half height: the box gives 1 + 1 = 2, the ball 1.5 + 1.5 = 3. The
// distance must then be 10 minus that top, 8 and 7.
TEST_F(PhysicsTest, RaysReportTheFirstSurfaceOfEveryShape) {
    GameObject& box = Box({0, 1, 0}, {2, 2, 2}, false, 1, "Box");
    GameObject& ball = Ball({10, 1.5f, 0}, 1.5f, false, 1, false, "Ball");
    GameObject& pill = scene.CreateObject("Pill");
    pill.transform().SetPosition({20, 0, 0});
    auto& capsule = pill.AddComponent<CapsuleCollider>();
    capsule.height = 4.0f;  // upright, top at y = 2
    GameObject& slab = scene.CreateObject("Mesh");
    slab.transform().SetPosition({30, 0.5f, 0});
    // The corners are listed so that both triangles face up; the reversed order would turn their
    // normals to -y.
    slab.AddComponent<MeshCollider>().SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    struct Case {
        GameObject* target;
        float x, top;
    };
    const Case cases[] = {{&box, 0, 2}, {&ball, 10, 3}, {&pill, 20, 2}, {&slab, 30, 0.5f}};
    for (const Case& c : cases) {
        // No step runs before this, so a cast has to see colliders that were created a moment ago.
        auto hit = physics.Raycast({c.x, 10, 0}, Vector3::down(), 100.0f);
        ASSERT_TRUE(hit) << c.target->name;
        EXPECT_EQ(&hit->collider->gameObject(), c.target);
        EXPECT_NEAR(hit->distance, 10.0f - c.top, 1e-3f) << c.target->name;
        EXPECT_NEAR(hit->point.y, c.top, 1e-3f) << c.target->name;
        EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f) << c.target->name;
    }
    // Sideways into the box: normal faces the ray.
    auto side = physics.Raycast({-10, 1, 0}, {2, 0, 0});
    // The direction passed in has length 2, so a cast must accept one that is not normalised.
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->point.x, -1.0f, 1e-3f);
    EXPECT_NEAR(side->normal.x, -1.0f, 1e-3f);
}

TEST_F(PhysicsTest, RaysHonourDistanceMasksAndTriggers) {
    Ground(1, 1, "Road", 0);
    GameObject& roof = Box({0, 5, 0}, {4, 0.2f, 4}, false, 1, "Roof");
    roof.layer = 11;
    GameObject& glass = Box({0, 8, 0}, {4, 0.2f, 4}, false, 1, "Glass");
    glass.layer = 2;  // the layer casts pass through by default
    GameObject& zone = Box({0, 10, 0}, {4, 1, 4}, false, 1, "Zone");
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    const Vector3 from{0, 20, 0};
    struct Case {
        float maxDistance;
        std::uint32_t mask;
        bool triggers;
        const char* expected;  // name of the first hit, or null
    };
    // Measured from y = 20, the tops lie at 9.5 (Zone), 11.9 (Glass) and 14.9 (Roof). Each row
    // filters this stack by mask, trigger flag and range, and the nearest one left is the answer.
    // A new object in the column shifts these results.
    const Case cases[] = {
        {100, PhysicsWorld::kDefaultRaycastLayers, false, "Roof"},
        {100, PhysicsWorld::kDefaultRaycastLayers, true, "Zone"},
        {100, PhysicsWorld::kAllLayers, false, "Glass"},
        {100, 1u << 0, false, "Tile"},
        {100, 1u << 11, false, "Roof"},
        {100, 1u << 5, false, nullptr},
        {14, PhysicsWorld::kDefaultRaycastLayers, false, nullptr},  // the roof is 14.9 away
        {15, PhysicsWorld::kDefaultRaycastLayers, false, "Roof"},
    };
    for (const Case& c : cases) {
        auto hit = physics.Raycast(from, Vector3::down(), c.maxDistance, c.mask, c.triggers);
        // A row that expects a miss has to leave here, because the lines below dereference the
        // hit.
        if (!c.expected) {
            EXPECT_FALSE(hit) << c.maxDistance << " " << c.mask;
            continue;
        }
        ASSERT_TRUE(hit) << c.expected;
        EXPECT_EQ(hit->collider->gameObject().name, c.expected);
    }
}

// The distance is how far the sphere's centre travels, while the point lies on the surface
// touched. With radius 1 and the wall's face at 9.5, the centre stops at 9.5 - 1 = 8.5.
TEST_F(PhysicsTest, SphereCastsStopAtTheSphereCentreAndSkipStartingOverlaps) {
    Box({0, 0, 10}, {4, 4, 1}, false, 1, "Wall");  // near face at z = 9.5
    Box({0, 0, 0}, {1, 1, 1}, false, 1, "Start");  // the sphere begins inside this one
    auto hit = physics.SphereCast({0, 0, 0}, 1.0f, Vector3::forward(), 30.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "Wall");
    EXPECT_NEAR(hit->distance, 8.5f, 0.02f);
    EXPECT_NEAR(hit->point.z, 9.5f, 0.02f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-2f);
    // A wide sphere grazes the wall's edge where a ray passes by.
    EXPECT_FALSE(physics.Raycast({2.5f, 0, 0}, Vector3::forward(), 30.0f));
    // The wall ends at x = 2, so the ray at 2.5 misses it by half a metre, while the sphere spans
    // 1.5 to 3.5 and catches the edge.
    EXPECT_TRUE(physics.SphereCast({2.5f, 0, 0}, 1.0f, Vector3::forward(), 30.0f));
    EXPECT_FALSE(physics.SphereCast({0, 0, 0}, 1.0f, Vector3::forward(), 30.0f, 1u << 4));
    // The centre would need 8.5 m to touch the wall, so a range of 5 finds nothing.
    EXPECT_FALSE(physics.SphereCast({0, 0, 0}, 1.0f, Vector3::forward(), 5.0f));
}

// The hull's top is at 1 + 0.5 = 1.5 and the cabin's at 1 + 1 + 0.5 = 2.5. A hit names the
// collider that was struck, yet its body is the parent's, since the cabin has no Rigidbody of its
// own.
TEST_F(PhysicsTest, CompoundHitsNameTheChildColliderAndItsBody) {
    GameObject& car = Box({0, 1, 0}, {2, 1, 4}, true, 1000);
    car.SetTag("CarRoot");
    car.GetComponent<Rigidbody>()->useGravity = false;
    GameObject& cabin = scene.CreateObject("Cabin", &car);
    cabin.SetTag("CarBody");
    cabin.transform().SetLocalPosition({0, 1, 0});
    cabin.AddComponent<BoxCollider>().size = {1.5f, 1, 2};
    Steps(1);
    auto top = physics.Raycast({0, 10, 0}, Vector3::down());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->collider->tag(), "CarBody");
    EXPECT_NEAR(top->point.y, 2.5f, 1e-3f);
    EXPECT_EQ(top->rigidbody(), car.GetComponent<Rigidbody>());
    // At z = 1.8 the ray is past the cabin, which ends at z = 1, but still over the hull, which
    // reaches z = 2.
    auto low = physics.Raycast({0, 10, 1.8f}, Vector3::down());
    ASSERT_TRUE(low);
    EXPECT_EQ(low->collider->tag(), "CarRoot");
    // Per-collider layers inside one body.
    cabin.layer = 9;
    auto masked = physics.Raycast({0, 10, 0}, Vector3::down(), 100, ~(1u << 9));
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->collider->tag(), "CarRoot");
}

TEST_F(PhysicsTest, CollidersFollowActivationEnablingAndDestruction) {
    GameObject& o = Box({0, 0, 0}, {2, 2, 2}, false);
    auto& col = *o.GetComponent<BoxCollider>();
    // The lambda casts afresh on each call, down the line x = z = 0 on which this test places its
    // objects.
    auto cast = [&] { return static_cast<bool>(physics.Raycast({0, 10, 0}, Vector3::down())); };
    EXPECT_TRUE(cast());
    o.SetActive(false);
    EXPECT_FALSE(cast());
    o.SetActive(true);
    EXPECT_TRUE(cast());
    col.SetEnabled(false);
    EXPECT_FALSE(cast());
    col.SetEnabled(true);
    EXPECT_TRUE(cast());
    // From here on neither o nor col may be touched, as the step below completes the destruction.
    scene.Destroy(o);
    Steps(1);
    EXPECT_FALSE(cast());
    EXPECT_EQ(physics.colliderCount(), 0u);
    // Bodies too: an inactive one neither falls nor is hit, and comes back where it was.
    GameObject& ball = Ball({0, 5, 0}, 0.5f, true);
    Steps(1);
    EXPECT_EQ(physics.bodyCount(), 1u);
    ball.SetActive(false);
    EXPECT_EQ(physics.bodyCount(), 0u);
    const float y = ball.transform().position().y;
    Steps(20);
    // Exact equality is intended: an inactive body must not drift by even a rounding error.
    EXPECT_EQ(ball.transform().position().y, y);
    EXPECT_FALSE(cast());
    ball.SetActive(true);
    Steps(20);
    EXPECT_LT(ball.transform().position().y, y);
    EXPECT_TRUE(cast());
}

// Builds its own scene instead of using the fixture's, because the collider has to be there before
// the world is constructed.
TEST(PhysicsWorldTest, ColliderEnabledBeforeTheWorldExistedJoinsIt) {
    Scene scene;
    GameObject& o = scene.CreateObject("Early");
    o.AddComponent<BoxCollider>();
    PhysicsWorld physics(scene);
    EXPECT_EQ(scene.Get<PhysicsWorld>(), &physics);
    auto hit = physics.Raycast({0, 10, 0}, Vector3::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &o);
}

TEST_F(PhysicsTest, ShapeChangesAndReparentingTakeEffectAtTheNextStep) {
    GameObject& car = Box({0, 0, 0}, {1, 1, 1}, true);
    car.GetComponent<Rigidbody>()->useGravity = false;
    GameObject& core = scene.CreateObject("Core", &car);
    core.transform().SetLocalPosition({0, 3, 0});
    auto& sphere = core.AddComponent<SphereCollider>();
    Steps(1);
    EXPECT_EQ(sphere.attachedRigidbody(), car.GetComponent<Rigidbody>());
    // The sphere's centre is at y = 3, so the new radius puts its top at 3 + 2 = 5, which the ray
    // below must find after one step.
    sphere.radius = 2.0f;
    Steps(1);
    auto hit = physics.Raycast({0, 10, 0}, Vector3::down());
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 5.0f, 1e-3f);
    core.transform().SetParent(nullptr);
    Steps(1);
    EXPECT_EQ(sphere.attachedRigidbody(), nullptr);
    // Taken off the body, the core stays put while the body flies away.
    car.GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
    Steps(10);
    hit = physics.Raycast({0, 10, 0}, Vector3::down());
    ASSERT_TRUE(hit);
    // The ray runs through x = z = 0, where the core was left behind.
    EXPECT_EQ(hit->collider, &sphere);
}

// The two balls differ in layer and in where they land: 12 is told to ignore the ground's layer 0,
// and 13 is the control that must come to rest with its centre one radius up.
TEST_F(PhysicsTest, LayerMatrixDecidesWhatMeets) {
    Ground(1, 1, "Road", 0);
    GameObject& ghost = Ball({0, 2, 0}, 0.5f, true);
    ghost.layer = 12;
    GameObject& solid = Ball({5, 2, 0}, 0.5f, true);
    solid.layer = 13;
    physics.IgnoreLayerCollision(0, 12);
    // The pair was set as (0, 12) and is read as (12, 0), so the matrix must be symmetric.
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(12, 0));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(13, 0));
    EXPECT_EQ(physics.LayerCollisionMask(12) & 1u, 0u);
    Steps(100);
    EXPECT_LT(ghost.transform().position().y, -5.0f);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);
    // Casts ignore the matrix and go by their own mask.
    EXPECT_TRUE(physics.Raycast({0, 10, 0}, Vector3::down(), 100, 1u << 0));
}

}  // namespace
}  // namespace brim
