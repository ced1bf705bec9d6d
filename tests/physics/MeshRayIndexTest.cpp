// Rays against a mesh through its cells, against Bullet's tree walk: every triangle hit handed
// over, in the same order and bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/physics/MeshRayIndex.h"

namespace brim {
namespace {

// Shoots random short rays at a hilly mesh through Bullet's rayTestSingle and through
// MeshRayIndex, and compares the recorded hits. Ground builds the mesh, the index is made from the
// unscaled shape, and the rays meet it as a scaled, turned tile. RayTest may decline a ray by
// returning false, in which case it must have reported nothing; otherwise its Hit list has to
// equal Bullet's byte for byte. The second test pins down two grounds for declining: another mesh
// and a ray that is too long.
struct Hit {
    int part, triangle;
    btScalar fraction;
    btVector3 normal;
    bool operator==(const Hit& o) const {
        return part == o.part && triangle == o.triangle && std::memcmp(&fraction, &o.fraction, sizeof fraction) == 0 &&
               std::memcmp(normal.m_floats, o.normal.m_floats, 3 * sizeof(btScalar)) == 0;
    }
};

// Bullet's nearest-hit ray callback that also writes down every hit it is handed.
class Recorder final : public btCollisionWorld::ClosestRayResultCallback {
public:
    // The base class works out its world hit point from these two ends, so with zeros that point
    // means nothing here; the tests compare only the recorded hits.
    Recorder() : ClosestRayResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)) {}
    // The returned fraction becomes the new limit for the rest of the walk, so which hits follow
    // depends on the order of those before.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        hits.push_back({r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -2,
                        r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -2, r.m_hitFraction,
                        r.m_hitNormalLocal});
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    std::vector<Hit> hits;
};

// Ground with hills and a few overhangs: a grid, and a second, steeper sheet above part of it.
struct Ground {
    Ground() {
        constexpr int kCells = 60;
        constexpr float kCell = 3.0f;
        // Appends a square patch of grid points from..to, both included, and its triangles.
        // Patches share one vertex list, and positions count from the middle of the whole grid, so
        // a smaller patch lies exactly over the same cells of the larger.
        auto add = [&](float lift, float steep, int from, int to) {
            // Taken before any vertex is added: the patch's first index. For the second sheet it
            // is 61 * 61 = 3721.
            const int base = static_cast<int>(vertices.size() / 3);
            for (int j = from; j <= to; ++j)
                for (int i = from; i <= to; ++i) {
                    const float x = (i - kCells / 2) * kCell, z = (j - kCells / 2) * kCell;
                    vertices.insert(vertices.end(), {x, lift + steep * std::sin(x * 0.21f) * std::cos(z * 0.17f), z});
                }
            const int n = to - from + 1;
            for (int j = 0; j + 1 < n; ++j)
                for (int i = 0; i + 1 < n; ++i) {
                    // In the second sheet n is 11, so its first square has a = 3721, b = 3722, c =
                    // 3733 and d = 3732.
                    const int a = base + j * n + i, b = a + 1, c = a + n + 1, d = a + n;
                    indices.insert(indices.end(), {a, c, b, a, d, c});
                }
        };
        add(0.0f, 1.5f, 0, kCells);
        // Heights run within 2 ± 4 against ± 1.5 for the first sheet, so the two cross in places
        // and one ray can meet both.
        add(2.0f, 4.0f, 20, 30);
        // Only after both patches are in, since the array points into the vectors and further
        // growth could move them.
        arrays = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                              3 * static_cast<int>(sizeof(int)),
                                                              static_cast<int>(vertices.size() / 3), vertices.data(),
                                                              3 * static_cast<int>(sizeof(btScalar)));
        mesh = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
    }
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> mesh;
};

TEST(MeshRayIndexTest, GivesBulletsHitsInBulletsOrderForWheelRaysAnywhere) {
    Ground ground;
    const detail::MeshRayIndex index(*ground.mesh);
    // The index knows nothing of this scale when it is built; RayTest has to take it from the
    // tile's shape.
    btScaledBvhTriangleMeshShape scaled(ground.mesh.get(), btVector3(1.5f, 1.0f, 1.25f));
    btCollisionObject tile;
    tile.setCollisionShape(&scaled);
    // Far from the origin and turned, as the island's tiles may be.
    tile.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.4f), btVector3(1800, 12, -2100)));

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), share(0.0f, 1.0f);
    int answered = 0, hit = 0, several = 0;
    for (int i = 0; i < 4000; ++i) {
        btVector3 at;
        if (i % 4 == 0) {
            // Straight down through a vertex of the grid, where triangles meet.
            const int v = static_cast<int>(share(rng) * (ground.vertices.size() / 3 - 1));
            // Mesh vertices are unscaled, so the scale is applied per axis before the tile's pose.
            at = tile.getWorldTransform() * (btVector3(ground.vertices[3 * v], ground.vertices[3 * v + 1],
                                                       ground.vertices[3 * v + 2]) * scaled.getLocalScaling());
        } else {
            // The scaled mesh reaches 90 * 1.5 = 135 along x and 90 * 1.25 = 112.5 along z, so
            // these points stay within its edges.
            at = tile.getWorldTransform() * btVector3(unit(rng) * 120, 0, unit(rng) * 100);
        }
        // Suspension rays of a metre or so, some tilted as on a car rolling over; a few long.
        const btVector3 up = btVector3(0.4f * unit(rng), 1.0f, 0.4f * unit(rng)).normalized();
        const float reach = i % 50 == 0 ? 40.0f : 0.5f + share(rng);
        // The ray's line passes through `at`, but the shift of up to 2 can carry the segment past
        // it. With reach 1 and share 0.5, no shift gives a ray from 0.5 above to 0.5 below; a
        // shift of 2 gives 2.5 to 1.5 above, a likely miss.
        const btVector3 origin = at + up * (reach * share(rng) + 2.0f * unit(rng));
        const btTransform from(btQuaternion::getIdentity(), origin), to(btQuaternion::getIdentity(), origin - up * reach);
        Recorder theirs, ours;
        btCollisionWorld::rayTestSingle(from, to, &tile, &scaled, tile.getWorldTransform(), theirs);
        // A caller that falls back on the tree after false would get hits twice if some had
        // already been handed over.
        if (!index.RayTest(from, to, tile, ours)) {
            EXPECT_TRUE(ours.hits.empty()) << "nothing is reported before giving up";
            continue;
        }
        ++answered;
        hit += theirs.hits.empty() ? 0 : 1;
        several += theirs.hits.size() > 1 ? 1 : 0;
        // Fatal, so the first differing ray ends the test with its number.
        ASSERT_EQ(ours.hits.size(), theirs.hits.size()) << "ray " << i;
        ASSERT_TRUE(ours.hits == theirs.hits) << "ray " << i;
    }
    // Declined rays aren't compared, so without this bound an index that declines everything would
    // pass. The 80 rays of length 40 fit easily in the 500 allowed.
    EXPECT_GT(answered, 3500) << "wheel rays are what the cells are for";
    EXPECT_GT(hit, 800);
    EXPECT_GT(several, 50) << "rays that meet more than one triangle";
}

TEST(MeshRayIndexTest, LeavesOtherShapesAndLongRaysToTheTree) {
    // Both have identical triangles, so only the mesh object itself can tell them apart.
    Ground ground, other;
    const detail::MeshRayIndex index(*ground.mesh);
    btScaledBvhTriangleMeshShape scaled(other.mesh.get(), btVector3(1, 1, 1));
    btCollisionObject tile;
    tile.setCollisionShape(&scaled);
    btCollisionWorld::ClosestRayResultCallback cb(btVector3(0, 5, 0), btVector3(0, -5, 0));
    const btTransform from(btQuaternion::getIdentity(), btVector3(0, 5, 0)), to(btQuaternion::getIdentity(), btVector3(0, -5, 0));
    EXPECT_FALSE(index.RayTest(from, to, tile, cb)) << "a mesh it was not built for";
    // The same ray and tile as before, now with the index's own mesh under the scaled shape, so
    // the mesh is what decides.
    btScaledBvhTriangleMeshShape mine(ground.mesh.get(), btVector3(1, 1, 1));
    tile.setCollisionShape(&mine);
    EXPECT_TRUE(index.RayTest(from, to, tile, cb));
    EXPECT_TRUE(cb.hasHit());
    // About 226 units long, over a mesh with cells of 3.
    const btTransform across(btQuaternion::getIdentity(), btVector3(80, -5, 80));
    btCollisionWorld::ClosestRayResultCallback far(btVector3(-80, 5, -80), btVector3(80, -5, 80));
    EXPECT_FALSE(index.RayTest(btTransform(btQuaternion::getIdentity(), btVector3(-80, 5, -80)), across, tile, far))
        << "across the whole mesh";
    EXPECT_FALSE(far.hasHit());
}

}  // namespace
}  // namespace brim
