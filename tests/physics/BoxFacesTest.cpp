// The faces boxes are clipped by against the ground: worked out once for each size of box.
#include <cstring>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>

#include "engine/physics/BoxFaces.h"
#include "tests/physics/PhysicsFixture.h"

namespace brim {
namespace {

using testkit::PhysicsTest;

// Compares x, y and z only, leaving out the fourth float that btVector3 carries. Bytes are
// stricter than ==: 0.0 and -0.0 count as different here.
bool Same(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; }

// Bit for bit what Bullet works out itself, so contacts (and seeded matches) stay the same.
void ExpectSameFaces(const btConvexPolyhedron& a, const btConvexPolyhedron& b) {
    // Sizes are asserted before each loop so that no index runs past the shorter array. A failed
    // ASSERT leaves only this helper; the calling test goes on to its next case.
    ASSERT_EQ(a.m_vertices.size(), b.m_vertices.size());
    for (int i = 0; i < a.m_vertices.size(); ++i) EXPECT_TRUE(Same(a.m_vertices[i], b.m_vertices[i])) << "vertex " << i;
    ASSERT_EQ(a.m_faces.size(), b.m_faces.size());
    for (int i = 0; i < a.m_faces.size(); ++i) {
        ASSERT_EQ(a.m_faces[i].m_indices.size(), b.m_faces[i].m_indices.size());
        for (int k = 0; k < a.m_faces[i].m_indices.size(); ++k)
            EXPECT_EQ(a.m_faces[i].m_indices[k], b.m_faces[i].m_indices[k]) << "face " << i;
        // m_plane is a plain array, so sizeof covers the normal and the offset together.
        EXPECT_EQ(std::memcmp(a.m_faces[i].m_plane, b.m_faces[i].m_plane, sizeof a.m_faces[i].m_plane), 0) << "face " << i;
    }
    ASSERT_EQ(a.m_uniqueEdges.size(), b.m_uniqueEdges.size());
    for (int i = 0; i < a.m_uniqueEdges.size(); ++i) EXPECT_TRUE(Same(a.m_uniqueEdges[i], b.m_uniqueEdges[i])) << "edge " << i;
    EXPECT_TRUE(Same(a.m_localCenter, b.m_localCenter));
    EXPECT_TRUE(Same(a.m_extents, b.m_extents));
    EXPECT_TRUE(Same(a.mC, b.mC));
    EXPECT_TRUE(Same(a.mE, b.mE));
    EXPECT_EQ(std::memcmp(&a.m_radius, &b.m_radius, sizeof a.m_radius), 0);
}

TEST(BoxFacesTest, ABoxGetsTheFacesOfItsOwnSizeBitForBit) {
    struct Case {
        btVector3 half;
        btScalar margin;
        btVector3 scale;
    };
    const btVector3 one(1, 1, 1);
    // Each row differs from the others in half extents, margin or scale, so each needs faces of
    // its own. The count at the end of the test relies on this: a repeated row would make it fail.
    const Case cases[] = {
        {{0.9f, 0.35f, 2.0f}, 0.04f, one},
        {{0.35f, 0.9f, 2.0f}, 0.04f, one},   // the same numbers on other axes
        {{0.9f, 0.5f, 2.0f}, 0.04f, one},    // one side longer
        {{0.9f, 0.35f, 2.0f}, 0.01f, one},   // another margin
        {{0.9f, 0.35f, 2.0f}, 0.04f, {2, 1, 1}},
        {{0.05f, 0.05f, 0.05f}, 0.04f, one},  // smaller than twice the margin
        {{30.0f, 1.0f, 12.5f}, 0.04f, one},
    };
    // Both boxes of a pair go through these same steps in the same order. Float rounding depends
    // on the order of operations, so a different route to the same size could already differ in
    // its last bits.
    auto make = [](const Case& c) {
        auto box = std::make_unique<btBoxShape>(c.half);
        box->setMargin(c.margin);
        box->setLocalScaling(c.scale);
        return box;
    };
    // Shared by both rounds: the first fills it, the second must be served from it. The boxes
    // themselves are new each time, so no faces linger on a shape.
    detail::BoxFaces faces;
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "box " << (&c - cases) << (round ? ", from the store" : ", worked out"));
            auto given = make(c);
            faces.Give(*given);
            auto own = make(c);
            own->initializePolyhedralFeatures();
            ASSERT_NE(given->getConvexPolyhedron(), nullptr);
            ExpectSameFaces(*given->getConvexPolyhedron(), *own->getConvexPolyhedron());
        }
    // Give ran 14 times for 7 cases, so a count of 7 shows that the second round added nothing.
    EXPECT_EQ(faces.sizes(), std::size(cases));
}

TEST_F(PhysicsTest, ACopyOfAPreparedTreeJoinsWithItsBoxesFacesWorkedOutAlready) {
    // The return type is spelled out because a lambda would otherwise deduce a GameObject by value
    // instead of a reference to the template.
    auto model = [&](const char* name, const Vector3& size) -> GameObject& {
        GameObject& car = scene.CreateTemplate(name);
        GameObject& part = scene.CreateObject("Part", &car);
        part.transform().SetLocalPosition({0, 1.0f, 0});
        part.transform().SetLocalScale({1, 1, 2});
        part.AddComponent<BoxCollider>().size = size;
        // A trigger with a size unlike the solid box's: if triggers were counted too, the expected
        // counts below would be too low.
        auto& sensor = scene.CreateObject("Sensor", &car).AddComponent<BoxCollider>();
        sensor.isTrigger = true;
        sensor.size = {9, 9, 9};
        car.AddComponent<Rigidbody>().mass = 1000.0f;
        return car;
    };
    GameObject& prepared = model("Prepared", {1.8f, 0.7f, 2.0f});
    // Its size must differ from the prepared one; with equal boxes the last count would stay at 1.
    GameObject& unprepared = model("Unprepared", {1.6f, 0.6f, 2.0f});
    physics.PrepareShapes(prepared);
    EXPECT_EQ(physics.preparedBoxSizes(), 1u) << "the solid box only";
    // Placed and turned unlike the template, since neither position nor rotation may make a box
    // count as a new size.
    scene.Instantiate(prepared, {0, 5, 0}, Quaternion::Euler(0, 40, 0));
    Steps(2);
    EXPECT_EQ(physics.preparedBoxSizes(), 1u) << "the copy found its box's faces ready";
    scene.Instantiate(unprepared, {10, 5, 0}, Quaternion::identity());
    Steps(2);
    EXPECT_EQ(physics.preparedBoxSizes(), 2u) << "worked out as the body joined";
}

}  // namespace
}  // namespace brim
