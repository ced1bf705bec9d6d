// A box with faces against one ground triangle: the same contacts as Bullet's own algorithm.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "engine/physics/FacedTriangleContact.h"

namespace brim {
namespace {

// Collides one box with one triangle twice, through Bullet's own choice of algorithm and through
// FacedTriangleContact, and expects byte-equal contact points. Collide does a whole run from
// scratch: it builds objects and wrappers, takes a manifold from the dispatcher, processes once,
// copies the points into Contact and gives everything back. SetUp must first give the box its
// polyhedral features. The test runs both variants on each pose in a table and compares the points
// index by index, so their order counts as well.
struct Contact {
    btVector3 onA, onB, normal;
    btScalar distance;
};

bool Same(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; }

class FacedTriangleContactTest : public ::testing::Test {
protected:
    // The contacts one step leaves between the box and the triangle, from ours or Bullet's.
    std::vector<Contact> Collide(bool ours, const btTransform& boxPose, const btVector3 (&corners)[3],
                                 const btTransform& groundPose) {
        // New objects and a new manifold for each call: contacts kept from an earlier run would
        // otherwise mix with this one's.
        btCollisionObject boxObject, groundObject;
        boxObject.setCollisionShape(&box);
        boxObject.setWorldTransform(boxPose);
        groundObject.setWorldTransform(groundPose);
        btTriangleShape triangle(corners[0], corners[1], corners[2]);
        // Both variants get the same margin, since it adds to the distance at which the shapes
        // count as touching.
        triangle.setMargin(0.04f);
        groundObject.setCollisionShape(&triangle);
        // The last two arguments are part and index. The box has none, hence -1; the triangle
        // poses as number 3 of part 0, as if it came from a mesh.
        btCollisionObjectWrapper boxWrap(nullptr, &box, &boxObject, boxPose, -1, -1);
        btCollisionObjectWrapper triangleWrap(nullptr, &triangle, &groundObject, groundPose, 0, 3);
        // The box is the first object here, in the wrappers and in the result alike. Swapping it
        // in one place would mix up the A and B sides and the normal's direction.
        btPersistentManifold* manifold = dispatcher.getNewManifold(&boxObject, &groundObject);
        btCollisionAlgorithm* algorithm =
            ours ? FacedTriangleContact::Create(dispatcher, manifold, &boxWrap, &triangleWrap)
                 : dispatcher.findAlgorithm(&boxWrap, &triangleWrap, manifold, BT_CONTACT_POINT_ALGORITHMS);
        btManifoldResult result(&boxWrap, &triangleWrap);
        btDispatcherInfo info;
        // Lets Bullet look for a separating axis among the faces and edges of the polyhedra.
        info.m_enableSatConvex = true;
        algorithm->processCollision(&boxWrap, &triangleWrap, info, &result);
        // The points live in the manifold, so they are copied before it is released.
        std::vector<Contact> out;
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            out.push_back({p.m_positionWorldOnA, p.m_positionWorldOnB, p.m_normalWorldOnB, p.m_distance1});
        }
        // The algorithm sits in memory that the dispatcher hands out, so the destructor is called
        // by hand and the memory given back separately; a delete would be wrong here. The manifold
        // was passed in from outside, which leaves its release to this function, after the
        // algorithm is gone.
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
        dispatcher.releaseManifold(manifold);
        return out;
    }

    // A btBoxShape has no polyhedron until this is called, and Bullet clips faces only for shapes
    // that have one.
    void SetUp() override { box.initializePolyhedralFeatures(); }

    // Must stand before the dispatcher, which is built from its address and has to be destroyed
    // first.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btBoxShape box{btVector3(0.9f, 0.35f, 2.0f)};  // a car's body box
};

TEST_F(FacedTriangleContactTest, GivesBulletsContactsBitForBitOnTiltedAndFlatGround) {
    struct Case {
        const char* what;
        btVector3 boxAt;
        btQuaternion boxTurn;
        btVector3 corners[3];
        btQuaternion groundTurn;
    };
    const btQuaternion level = btQuaternion::getIdentity();
    // In this order the corners wind so that the normal points down, so a box above meets the
    // triangle from behind. The slope and the small triangle are wound the same way.
    const btVector3 flat[3] = {{-10, 0, -10}, {10, 0, -10}, {0, 0, 10}};
    const btVector3 slope[3] = {{-10, -3, -10}, {10, 1, -10}, {0, 4, 10}};
    const btVector3 small[3] = {{0.2f, 0, 0.1f}, {0.8f, 0.05f, 0.3f}, {0.4f, -0.02f, 0.9f}};
    // The box is 0.35 from middle to bottom. At 0.33 it dips 0.02 into flat ground; at 0.362,
    // tilted by 0.01, its lowest edge drops another 0.009 and stays about 0.003 above; at 0.45 the
    // gap is 0.1. These last poses probe the limit where contacts begin.
    const Case cases[] = {
        {"resting on a flat triangle", {0, 0.33f, 0}, level, {flat[0], flat[1], flat[2]}, level},
        {"sunk into a flat triangle", {1, 0.2f, 2}, level, {flat[0], flat[1], flat[2]}, level},
        {"tipped on a flat triangle", {0, 0.5f, 0}, btQuaternion(btVector3(1, 0, 0.3f).normalized(), 0.4f), {flat[0], flat[1], flat[2]}, level},
        {"on its roof on a slope", {0, 1.1f, 0}, btQuaternion(btVector3(0, 0, 1), 3.1f), {slope[0], slope[1], slope[2]}, level},
        {"over a small triangle", {0.5f, 0.3f, 0.4f}, btQuaternion(btVector3(0, 1, 0), 0.7f), {small[0], small[1], small[2]}, level},
        {"on a turned ground piece", {3, 0.25f, -2}, btQuaternion(btVector3(0, 1, 0), 1.0f), {slope[0], slope[1], slope[2]}, btQuaternion(btVector3(0.2f, 1, 0).normalized(), 0.5f)},
        {"deep in a steep wall", {0, 0, 0.1f}, btQuaternion(btVector3(1, 1, 0).normalized(), 0.3f), {{-5, -5, 0}, {5, -5, 0.5f}, {0, 5, -0.5f}}, level},
        {"a hair above the ground", {0, 0.362f, 0}, btQuaternion(btVector3(0, 0, 1), 0.01f), {flat[0], flat[1], flat[2]}, level},
        {"just clear of the ground", {0, 0.45f, 0}, level, {flat[0], flat[1], flat[2]}, level},
        {"far above", {0, 5, 0}, level, {flat[0], flat[1], flat[2]}, level},
    };
    int touching = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const btTransform boxPose(c.boxTurn, c.boxAt), groundPose(c.groundTurn, btVector3(0, 0, 0));
        const std::vector<Contact> bullet = Collide(false, boxPose, c.corners, groundPose);
        const std::vector<Contact> ours = Collide(true, boxPose, c.corners, groundPose);
        // Fatal, because the loop below indexes both lists by the length of ours.
        ASSERT_EQ(ours.size(), bullet.size());
        for (std::size_t i = 0; i < ours.size(); ++i) {
            EXPECT_TRUE(Same(ours[i].onA, bullet[i].onA)) << i;
            EXPECT_TRUE(Same(ours[i].onB, bullet[i].onB)) << i;
            EXPECT_TRUE(Same(ours[i].normal, bullet[i].normal)) << i;
            EXPECT_EQ(std::memcmp(&ours[i].distance, &bullet[i].distance, sizeof(btScalar)), 0) << i;
        }
        touching += !bullet.empty();
    }
    // Two empty lists agree trivially, so at most four of the ten cases may be of that kind.
    EXPECT_GE(touching, 6) << "the cases must mostly touch to show anything";
}

}  // namespace
}  // namespace brim
