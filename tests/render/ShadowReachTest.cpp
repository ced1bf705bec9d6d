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
#include "engine/render/ShadowRects.h"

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

// Sun at 45 degrees towards +x; the view shows ground 20 m square around x = 30. A caster
// counts when its shadow can fall there, whatever its height; only the filter's margin more.
TEST(ShadowReachTest, CastersWhoseShadowMissesTheViewAreLeftOut) {
    struct Case {
        const char* name;
        Bounds caster;
        bool counts;
    } cases[] = {
        {"a box standing in the view", Box({30, 1, 0}, {2, 2, 2}), true},
        {"a box far beside the view", Box({50, 1, 0}, {2, 2, 2}), false},
        {"a cloud up-light whose shadow falls in the view", Box({10, 20, 0}, {4, 1, 4}), true},
        {"a cloud over the view whose shadow falls past it", Box({30, 20, 0}, {4, 1, 4}), false},
        {"a box beyond the edge by less than the margin", Box({41.05f, 1, 0}, {2, 2, 2}), true},
        {"a box beyond the edge by more than the margin", Box({41.5f, 1, 0}, {2, 2, 2}), false},
        {"a box to the side of the view", Box({30, 1, 13}, {2, 2, 2}), false},
    };
    const std::vector<Vector3> view{{20, 0, -10}, {40, 0, -10}, {40, 0, 10}, {20, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShadowReach reach = OneCube(45, 0.1f);
        EXPECT_TRUE(reach.CanReachView(c.caster, Matrix4::Identity()));  // no view yet: everything
        reach.SetView(view);
        EXPECT_EQ(reach.CanReachView(c.caster, Matrix4::Identity()), c.counts);
    }
}

// Whether the light's ray back from `p` meets the 2 m cube standing at the origin.
bool InCubeShadow(const Vector3& p, const Vector3& dir) {
    float t0 = 0.0f, t1 = 1e9f;
    const float o[3] = {p.x, p.y, p.z}, d[3] = {-dir.x, -dir.y, -dir.z};
    const float lo[3] = {-1, 0, -1}, hi[3] = {1, 2, 1};
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(d[k]) < 1e-9f) {
            if (o[k] < lo[k] || o[k] > hi[k]) return false;
            continue;
        }
        float a = (lo[k] - o[k]) / d[k], b = (hi[k] - o[k]) / d[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    return t0 <= t1;
}

// A stretch of ground 20 m square beside the cube, flat or sloping up along +x, sampled on
// a 0.1 m grid: every point in the cube's shadow lies in one of the regions, and the regions
// cover little more than the shadow does.
TEST(ShadowReachTest, RegionsHoldEveryShadowedPointOfTheGroundAndLittleElse) {
    struct Case {
        const char* name;
        float elevation, slope;  // degrees; slope: rise of the ground along +x
        bool givePlanes;
    } cases[] = {
        {"flat ground, high sun", 60, 0, false},
        {"flat ground, low sun", 25, 0, false},
        {"flat ground given as a plane", 25, 0, true},
        {"a slope given as a plane", 30, 15, true},
        {"a slope as a box alone", 30, 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShadowReach reach = OneCube(c.elevation, 0.05f);
        const Vector3 dir = Quaternion::Euler(c.elevation, 90, 0) * Vector3::forward();
        const float rise = std::tan(c.slope * Mathf::Deg2Rad);
        // The ground's height at x; it starts at the cube's far side, below its top.
        auto height = [&](float x) { return (x - 1.0f) * rise; };
        Bounds ground;
        ground.Encapsulate({1, height(1), -10});
        ground.Encapsulate({21, height(21), 10});
        const std::array<Vector3, 3> plane{Vector3{1, height(1), -10}, Vector3{21, height(21), -10},
                                           Vector3{1, height(1), 10}};
        std::vector<Bounds> regions;
        reach.Regions(ground, c.givePlanes ? &plane : nullptr, c.givePlanes ? 1 : 0, regions);
        ASSERT_FALSE(regions.empty());
        int shadowed = 0, covered = 0, missed = 0;
        for (float x = 1.05f; x < 21; x += 0.1f)
            for (float z = -9.95f; z < 10; z += 0.1f) {
                const Vector3 p{x, height(x), z};
                const bool in = std::any_of(regions.begin(), regions.end(), [&](const Bounds& b) {
                    return p.x >= b.min.x && p.x <= b.max.x && p.z >= b.min.z && p.z <= b.max.z &&
                           p.y >= b.min.y - 1e-3f && p.y <= b.max.y + 1e-3f;
                });
                const bool dark = InCubeShadow(p, dir);
                shadowed += dark;
                covered += in;
                missed += dark && !in;
            }
        ASSERT_GT(shadowed, 0);
        EXPECT_EQ(missed, 0);
        // A slope known only by its box smears the shadow along its height.
        EXPECT_LT(covered, shadowed * (c.slope > 0 && !c.givePlanes ? 6 : 3)) << covered << " vs " << shadowed;
    }
}

TEST(ShadowRectsTest, RectanglesHoldTheShadowOnScreenAndMergeWhenThatCostsNothing) {
    // Looking straight down at the ground from 50 m, 100 x 100 m in a 1000 x 1000 picture.
    const Quaternion down = Quaternion::Euler(90, 0, 0);
    const Matrix4 viewProj = Matrix4::Orthographic(-50, 50, -50, 50, 1, 100) * Matrix4::View({0, 50, 0}, down);
    ShadowRects rects;
    rects.Begin(viewProj, 1000, 1000);
    ShadowReach reach = OneCube(40, 0.05f);
    Bounds ground;
    ground.Encapsulate({-50, 0, -50});
    ground.Encapsulate({50, 0, 50});
    rects.Add(reach, ground);
    ASSERT_FALSE(rects.rects().empty());
    const Vector3 dir = Quaternion::Euler(40, 90, 0) * Vector3::forward();
    int missed = 0, shadowed = 0;
    for (float x = -49.95f; x < 50; x += 0.1f)
        for (float z = -49.95f; z < 50; z += 0.1f) {
            const Vector3 p{x, 0, z};
            if (!InCubeShadow(p, dir)) continue;
            ++shadowed;
            const Vector4 clip = viewProj * Vector4{p.x, p.y, p.z, 1};
            const float px = (clip.x / clip.w * 0.5f + 0.5f) * 1000, py = (clip.y / clip.w * 0.5f + 0.5f) * 1000;
            missed += std::none_of(rects.rects().begin(), rects.rects().end(), [&](const PixelRect& r) {
                return px >= static_cast<float>(r.x0) && px < static_cast<float>(r.x1) && py >= static_cast<float>(r.y0) &&
                       py < static_cast<float>(r.y1);
            });
        }
    ASSERT_GT(shadowed, 0);
    EXPECT_EQ(missed, 0);
    // The cube's 2 m and its shadow of under 4 m: a few hundred pixels across at most.
    EXPECT_LT(rects.area(), 80L * 80L);

    // A second ground box over the same spot adds nothing new; one far off adds its own.
    const std::size_t before = rects.rects().size();
    rects.Add(reach, ground);
    EXPECT_EQ(rects.rects().size(), before);
    rects.Clear();
    EXPECT_TRUE(rects.rects().empty());
    EXPECT_EQ(rects.area(), 0);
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
