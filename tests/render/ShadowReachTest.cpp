// Which surfaces a frame's shadows can reach (the rest draw without the shadow map), and
// wide meshes cut into parts that can each decide that for themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "engine/render/Mesh.h"
#include "engine/render/MeshParts.h"
#include "engine/render/ShadowReach.h"

namespace brim {
namespace {

Bounds Box(Vector3 centre, Vector3 size) {
    Bounds b;
    b.Encapsulate(centre - size * 0.5f);
    b.Encapsulate(centre + size * 0.5f);
    return b;
}

// A sun shining down at `elevation` degrees towards +x, a map around the origin as the
// renderer fits it, and one caster: a 2 m cube standing with its base at the origin.
ShadowReach OneCube(float elevation, float margin = 0.1f) {
    const Vector3 dir = Quaternion::Euler(elevation, 90, 0) * Vector3::forward();
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
    const Quaternion toLight = Quaternion::Inverse(Quaternion::LookRotation(dir, up));
    Bounds map = Box({0, 0, 0}, {100, 100, 100}).Transformed(Matrix4::Rotation(toLight));
    ShadowReach reach;
    reach.Begin(toLight, map, margin);
    reach.AddCaster(Box({0, 1, 0}, {2, 2, 2}));
    return reach;
}

TEST(ShadowReachTest, ASurfaceIsReachedOnlyWhereTheCastersShadowCanFall) {
    struct Case {
        const char* name;
        float elevation;
        Bounds receiver;
        bool reached;
    } cases[] = {
        {"ground under a cube lit from above", 90, Box({0, -0.05f, 0}, {4, 0.1f, 4}), true},
        {"ground beside a cube lit from above", 90, Box({6, -0.05f, 0}, {4, 0.1f, 4}), false},
        // At 45 degrees the 2 m cube's shadow runs 2 m on from its far side along +x.
        {"ground down-light within the shadow's length", 45, Box({2.5f, -0.05f, 0}, {1, 0.1f, 1}), true},
        {"ground down-light past the shadow's length", 45, Box({6, -0.05f, 0}, {1, 0.1f, 1}), false},
        {"ground up-light of the cube", 45, Box({-4, -0.05f, 0}, {1, 0.1f, 1}), false},
        {"ground to the side of the shadow", 45, Box({2, -0.05f, 5}, {1, 0.1f, 1}), false},
        {"a roof above the cube, nearer the light", 90, Box({0, 4, 0}, {4, 0.2f, 4}), false},
        {"the cube's own faces", 45, Box({0, 1, 0}, {2, 2, 2}), true},
        {"a wall in the shadow's way", 45, Box({2.5f, 2, 0}, {0.2f, 4, 4}), true},
        {"ground under the cube but outside the map", 90, Box({0, -80, 0}, {4, 0.1f, 4}), false},
        {"an empty box", 90, Bounds{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OneCube(c.elevation).Reaches(c.receiver), c.reached);
    }
}

TEST(ShadowReachTest, TheMarginCoversTheMapsFilterAtTheShadowsEdge) {
    // Lit from above, ground starting 0.3 m beside the cube: reached only with the wider margin.
    const Bounds beside = Box({1.3f + 1, -0.05f, 0}, {2, 0.1f, 2});
    EXPECT_FALSE(OneCube(90, 0.1f).Reaches(beside));
    EXPECT_TRUE(OneCube(90, 0.5f).Reaches(beside));
}

TEST(ShadowReachTest, NoCasterOrClearedReachesNothing) {
    ShadowReach reach = OneCube(90);
    const Bounds under = Box({0, -0.05f, 0}, {4, 0.1f, 4});
    ASSERT_TRUE(reach.Reaches(under));
    reach.Clear();
    EXPECT_FALSE(reach.Reaches(under));
    ShadowReach fresh;
    EXPECT_FALSE(fresh.Reaches(under));
}

using Triangle = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;

std::multiset<Triangle> Triangles(const std::vector<std::uint32_t>& indices, std::uint32_t first, std::uint32_t count) {
    std::multiset<Triangle> out;
    for (std::uint32_t i = first; i < first + count; i += 3) out.insert({indices[i], indices[i + 1], indices[i + 2]});
    return out;
}

TEST(MeshPartsTest, AWideMeshIsCutIntoCellsHoldingEachTriangleOnce) {
    // 100 m square in 10 x 10 quads of 10 m, cut into 25 m cells: 4 x 4 parts (the cell
    // edges fall inside quads, so each quad goes where its triangles' centres are).
    const auto plane = Mesh::Plane(100, 100, 10);
    std::vector<std::uint32_t> indices;
    const std::vector<MeshPart> parts = SplitIntoParts(*plane, 25.0f, indices);
    ASSERT_EQ(parts.size(), 16u);
    EXPECT_EQ(Triangles(indices, 0, static_cast<std::uint32_t>(indices.size())),
              Triangles(plane->indices, 0, static_cast<std::uint32_t>(plane->indices.size())));
    std::uint32_t next = 0;
    for (const MeshPart& p : parts) {
        EXPECT_EQ(p.firstIndex, next) << "parts follow one another without gaps";
        next = p.firstIndex + p.indexCount;
        ASSERT_GT(p.indexCount, 0u);
        // Every vertex of the part's triangles lies in its box, and the box is no wider than
        // a cell and the quads that straddle its edge.
        for (std::uint32_t i = p.firstIndex; i < p.firstIndex + p.indexCount; ++i) {
            const Vector3 v = plane->vertices[indices[i]];
            EXPECT_TRUE(v.x >= p.bounds.min.x && v.x <= p.bounds.max.x && v.z >= p.bounds.min.z && v.z <= p.bounds.max.z);
        }
        EXPECT_LE(p.bounds.max.x - p.bounds.min.x, 40.0f);
        EXPECT_LE(p.bounds.max.z - p.bounds.min.z, 40.0f);
    }
    EXPECT_EQ(next, indices.size());
}

TEST(MeshPartsTest, AMeshNoWiderThanTwoCellsStaysWhole) {
    for (float size : {1.0f, 50.0f}) {
        SCOPED_TRACE(size);
        const auto plane = Mesh::Plane(size, size, 4);
        std::vector<std::uint32_t> indices;
        EXPECT_TRUE(SplitIntoParts(*plane, 25.0f, indices).empty());
        EXPECT_EQ(indices, plane->indices);
    }
}

}  // namespace
}  // namespace brim
