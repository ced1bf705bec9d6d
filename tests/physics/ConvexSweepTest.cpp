// Our sweep against Bullet's convexSweepTest in one world: every result handed over, in the
// same order and bit for bit, for boxes and spheres swept over a bumpy mesh far from the
// origin, a wall mesh, boxes, a trigger and a moving body.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/physics/ConvexSweep.h"

namespace brim {
namespace {

// Feeds the same random sweeps to btCollisionWorld::convexSweepTest and to detail::ConvexSweep and
// demands identical answers. SetUp fills one world with objects and sorts them between the
// broadphase's two trees; Compare then runs both sweeps with a Recorder each, which turns the
// callbacks into a list of Result. Lists and final callback state are compared by their bytes, so
// a rounding difference in the last bit fails. Compare also counts hits on two of the objects, and
// the tests check those counts so that agreement on empty lists can't pass for success.
bool Same(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; }

// A copy of one callback's values, needed because the shape info is reached through a pointer that
// may be null and is read only inside the callback.
struct Result {
    const btCollisionObject* object;
    int part, triangle;
    btScalar fraction;
    btVector3 normal, point;
    // Floats are compared as bytes, so 0.0 and -0.0 count as different, which an ordinary == would
    // miss. Same leaves out the fourth float of a btVector3, which carries no coordinate.
    bool operator==(const Result& o) const {
        return object == o.object && part == o.part && triangle == o.triangle &&
               std::memcmp(&fraction, &o.fraction, sizeof fraction) == 0 && Same(normal, o.normal) &&
               Same(point, o.point);
    }
};

// Bullet's nearest-hit callback that also writes down every result it is handed.
class Recorder final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    // The two zero points only fill the base class's from and to, which its addSingleResult
    // doesn't read, so they needn't match the sweep.
    explicit Recorder(bool stillOnly)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), stillOnly_(stillOnly) {}
    // Replaces the base class's group and mask test altogether. With stillOnly the kinematic zone
    // and body are refused; without it everything is let through, the zone too, although it has no
    // contact response.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !stillOnly_ || (o->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT) != 0;
    }
    // Returns the base class's answer, which is the hit's fraction and also becomes the new
    // closest fraction. The sweep uses it to cut off what lies farther, so one wrong result can
    // change all that follow. The values are stored as handed over, before the base class turns a
    // local normal into world space.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // -2 stands for a hit without shape info and can't be mistaken for a -1 that Bullet itself
        // puts in these fields.
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -2;
        const int triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -2;
        results.push_back({r.m_hitCollisionObject, part, triangle, r.m_hitFraction, r.m_hitNormalLocal, r.m_hitPointLocal});
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    std::vector<Result> results;

private:
    bool stillOnly_;
};

// A grid of triangles with hills, in its own frame.
struct Terrain {
    Terrain(int cells, float cell, float height) {
        for (int j = 0; j <= cells; ++j)
            for (int i = 0; i <= cells; ++i) {
                // Whole-number halving centres the grid: 40 cells of 2 run from -40 to 40, and
                // SetUp's scale of 1.5 widens that to -60 to 60.
                const float x = (i - cells / 2) * cell, z = (j - cells / 2) * cell;
                vertices.insert(vertices.end(), {x, height * std::sin(x * 0.3f) * std::cos(z * 0.2f), z});
            }
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) {
                // Rows hold cells + 1 vertices. With 40 cells the first square has a = 0, b = 1, c
                // = 42, d = 41, giving triangles 0, 42, 1 and 0, 41, 42. Both are wound so that
                // their normals point up.
                const int a = j * (cells + 1) + i, b = a + 1, c = a + cells + 2, d = a + cells + 1;
                indices.insert(indices.end(), {a, c, b, a, d, c});
            }
        // The array keeps pointers into the two vectors and copies nothing, so it can be made only
        // once they are full: a later insert could move their storage. Strides are in bytes.
        arrays = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                              3 * static_cast<int>(sizeof(int)),
                                                              static_cast<int>(vertices.size() / 3), vertices.data(),
                                                              3 * static_cast<int>(sizeof(btScalar)));
        shape = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
    }
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    // Declared after the vectors and before the shape, so that the shape goes first on destruction
    // and the data it points to last.
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

class ConvexSweepTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Far from the origin, as the island's tiles are, turned and scaled.
        scaled = std::make_unique<btScaledBvhTriangleMeshShape>(hills.shape.get(), btVector3(1.5f, 1.0f, 1.5f));
        Add(ground, scaled.get(), btTransform(btQuaternion(btVector3(0, 1, 0), 0.35f), kAt), btCollisionObject::CF_STATIC_OBJECT);
        // The quarter turn about x stands the sheet upright with its normals along +z. It covers
        // 24 by 24 units, 12 to each side of its middle.
        Add(wall, wallMesh.shape.get(),
            btTransform(btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI), kAt + btVector3(0, 0, 12)),
            btCollisionObject::CF_STATIC_OBJECT);
        Add(crate, &crateBox, btTransform(btQuaternion(btVector3(0, 1, 0), 0.5f), kAt + btVector3(-6, 1, 3)),
            btCollisionObject::CF_STATIC_OBJECT);
        // With a radius of 40 and starts at most 25 from kAt along x and z, nearly every sweep
        // begins inside this ball.
        Add(zone, &zoneBall, btTransform(btQuaternion::getIdentity(), kAt + btVector3(4, 0, -4)),
            btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        for (const btVector3& at : {btVector3(0, 0.6f, -0.6f), btVector3(0, 1.1f, 0.8f)})
            car.addChildShape(btTransform(btQuaternion::getIdentity(), at), &carPart);
        Add(body, &car, btTransform(btQuaternion(btVector3(0, 1, 0), -0.3f), kAt + btVector3(8, 1, 6)),
            btCollisionObject::CF_KINEMATIC_OBJECT);
        Add(moved, &crateBox, btTransform(btQuaternion::getIdentity(), kAt + btVector3(30, 0, 30)),
            btCollisionObject::CF_STATIC_OBJECT);
        // Settled, everything joins the broadphase's still set; what moves goes back to the
        // moving set.
        for (int i = 0; i < 4; ++i) broadphase.calculateOverlappingPairs(&dispatcher);
        // setWorldTransform alone tells the broadphase nothing; updateSingleAabb passes the new
        // bounds on, and that takes the object out of the still set.
        for (btCollisionObject* o : {&zone, &body}) {
            btTransform pose = o->getWorldTransform();
            pose.getOrigin() += btVector3(0.5f, 0, 0.5f);
            o->setWorldTransform(pose);
            world.updateSingleAabb(o);
        }
        // m_sets[0] is the moving tree, and the two leaves are zone and body. Otherwise the sweeps
        // wouldn't be searching both trees as intended; a fatal failure here keeps the test body
        // from running.
        ASSERT_EQ(broadphase.m_sets[0].m_leaves, 2);
    }
    // A still box placed anew is in the moving set for a while.
    void PlaceAnew(btCollisionObject& o, const btVector3& at) {
        o.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.updateSingleAabb(&o);
        // Zone, body and this box. Anything that settles the broadphase again between this call
        // and the sweep would undo the arrangement.
        ASSERT_EQ(broadphase.m_sets[0].m_leaves, 3);
    }
    // Shape and pose must be set before the object joins the world, as addCollisionObject computes
    // its broadphase bounds from them.
    void Add(btCollisionObject& o, btCollisionShape* shape, const btTransform& pose, int flags) {
        o.setCollisionShape(shape);
        o.setWorldTransform(pose);
        o.setCollisionFlags(flags);
        world.addCollisionObject(&o);
    }
    // Both sweeps with the same kind of callback; true when any result came.
    bool Compare(const btConvexShape& shape, const btTransform& from, const btTransform& to, bool stillOnly,
                 const char* what) {
        // Each sweep needs its own recorder, because the closest fraction shrinks as hits arrive
        // and would prune the second sweep.
        Recorder theirs(stillOnly), ours(stillOnly);
        world.convexSweepTest(&shape, from, to, theirs);
        detail::ConvexSweep(world, shape, from, to, ours);
        EXPECT_EQ(ours.results.size(), theirs.results.size()) << what;
        EXPECT_TRUE(ours.results == theirs.results) << what;
        EXPECT_EQ(ours.m_hitCollisionObject, theirs.m_hitCollisionObject) << what;
        // The base class sets the normal only on a hit; without one it holds no defined value to
        // compare.
        if (theirs.hasHit()) {
            EXPECT_TRUE(Same(ours.m_hitNormalWorld, theirs.m_hitNormalWorld)) << what;
        }
        EXPECT_EQ(std::memcmp(&ours.m_closestHitFraction, &theirs.m_closestHitFraction, sizeof(btScalar)), 0) << what;
        // Counted from Bullet's list, so the totals show what the setup offers whatever our sweep
        // does.
        for (const Result& r : theirs.results) {
            if (r.object == &moved) ++movedHits;
            if (r.object == &ground) ++groundHits;
        }
        return !theirs.results.empty();
    }

    // Between 1024 and 2048 neighbouring floats are about 0.00012 apart, so doing the same sums in
    // another order readily shows in the bits.
    const btVector3 kAt{1400, 35, -1700};
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    Terrain hills{40, 2.0f, 1.2f}, wallMesh{8, 3.0f, 0.4f};
    std::unique_ptr<btScaledBvhTriangleMeshShape> scaled;
    btBoxShape crateBox{btVector3(1, 1, 1)}, carPart{btVector3(0.9f, 0.35f, 2.0f)};
    btSphereShape zoneBall{40.0f};
    btCompoundShape car;
    btCollisionObject ground, wall, crate, zone, body, moved;
    int movedHits = 0, groundHits = 0;
};

TEST_F(ConvexSweepTest, ReportsWhatBulletsSweepReportsInItsOrder) {
    std::mt19937 rng(20261225);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), share(0.0f, 1.0f);
    btBoxShape carBox(btVector3(0.8f, 0.25f, 1.9f));
    int withResults = 0;
    for (int i = 0; i < 600; ++i) {
        // The remainders by 3 and 2 are independent: of 600 cases 200 are spheres, and half of
        // these look only at still objects.
        const bool sphere = i % 3 == 2;
        const bool stillOnly = i % 2 == 0;
        // From a little above the hills to a little into them, in any direction.
        const btVector3 start = kAt + btVector3(unit(rng) * 25, 1.5f * unit(rng) + 0.4f, unit(rng) * 25);
        btVector3 dir(unit(rng), unit(rng) * 0.6f, unit(rng));
        // A direction of nearly zero length can't be normalized.
        if (dir.fuzzyZero()) dir = btVector3(1, 0, 0);
        const float length = sphere ? 30.0f * share(rng) : 3.0f * share(rng);
        // The axis has y = 1 before normalizing, so it can't be zero.
        const btQuaternion turn(btVector3(unit(rng), 1.0f, unit(rng)).normalized(), 3.0f * unit(rng));
        const btTransform from(sphere ? btQuaternion::getIdentity() : turn, start);
        btTransform to(from.getRotation(), start + dir.normalized() * length);
        // Multiplying on the right turns about the box's own y axis. This picks 40 boxes, all with
        // odd i and so with stillOnly off.
        if (!sphere && i % 10 == 1) to.setRotation(turn * btQuaternion(btVector3(0, 1, 0), 0.2f));  // a turning sweep
        btSphereShape ball(0.2f + 2.0f * share(rng));
        const btConvexShape& shape = sphere ? static_cast<const btConvexShape&>(ball) : carBox;
        withResults += Compare(shape, from, to, stillOnly, sphere ? "sphere" : "box") ? 1 : 0;
        // Stops at the first mismatch and names its case, rather than repeating one fault hundreds
        // of times.
        if (HasFailure()) {
            ADD_FAILURE() << "case " << i;
            return;
        }
    }
    EXPECT_GT(withResults, 150);
    EXPECT_GT(groundHits, 100) << "the hills were met";
}

TEST_F(ConvexSweepTest, FindsAStillBoxPlacedAnewAndBodiesWhenTheyCount) {
    PlaceAnew(moved, kAt + btVector3(-2, 1.5f, -9));
    btBoxShape carBox(btVector3(0.8f, 0.25f, 1.9f));
    const btTransform start(btQuaternion::getIdentity(), kAt + btVector3(-2, 1.5f, -15));
    const btTransform end(btQuaternion::getIdentity(), kAt + btVector3(-2, 1.5f, -5));
    for (bool stillOnly : {true, false}) EXPECT_TRUE(Compare(carBox, start, end, stillOnly, "at the new box"));
    // One result in each of the two passes. The boxes meet when the swept centre is near z = -11.9
    // (-9 - 1 - 1.9), about 0.31 of the way.
    EXPECT_EQ(movedHits, 2);
    Recorder still(true), all(false);
    // After SetUp's nudge the body stands at z = 6.5, between the ends -4 and 14. The upright wall
    // at 12 is on the path as well, so the still sweep is only asked not to report the body.
    const btTransform atCar(btQuaternion::getIdentity(), kAt + btVector3(8, 1.7f, -4));
    const btTransform pastCar(btQuaternion::getIdentity(), kAt + btVector3(8, 1.7f, 14));
    detail::ConvexSweep(world, carBox, atCar, pastCar, still);
    detail::ConvexSweep(world, carBox, atCar, pastCar, all);
    EXPECT_EQ(all.m_hitCollisionObject, &body);
    EXPECT_NE(still.m_hitCollisionObject, &body) << "a sweep for still things looks past it";
    Compare(carBox, atCar, pastCar, false, "at the body");
}

}  // namespace
}  // namespace brim
