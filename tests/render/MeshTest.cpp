/*
 * Checks the geometry the mesh factories build and how a MeshRenderer shares its material. One
 * parameterised test holds the closed shapes to common rules on winding, normals and bounds, and
 * the plane has its own test because it is flat. The rest covers meshes made or edited by hand,
 * bounds under a rotation, and the private material copy made on request.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace brim {
namespace {

struct PrimitiveCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 min, max;
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, FaceOutwardWithUnitNormalsInsideTheirBounds) {
    const auto& c = GetParam();
    auto m = c.make();
    // Normals and uv run parallel to the vertices, so one index must be valid in all three arrays.
    ASSERT_EQ(m->normals.size(), m->vertices.size());
    ASSERT_EQ(m->uv.size(), m->vertices.size());
    ASSERT_EQ(m->indices.size() % 3, 0u);
    EXPECT_NEAR(m->bounds().min.x, c.min.x, 1e-4f);
    EXPECT_NEAR(m->bounds().min.y, c.min.y, 1e-4f);
    EXPECT_NEAR(m->bounds().min.z, c.min.z, 1e-4f);
    EXPECT_NEAR(m->bounds().max.x, c.max.x, 1e-4f);
    EXPECT_NEAR(m->bounds().max.y, c.max.y, 1e-4f);
    EXPECT_NEAR(m->bounds().max.z, c.max.z, 1e-4f);
    const Vector3 centre = m->bounds().center();
    for (std::size_t i = 0; i < m->indices.size(); i += 3) {
        const Vector3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]], cc = m->vertices[m->indices[i + 2]];
        // The cross product's direction follows the order of the corners, so a triangle wound the
        // wrong way gives a vector pointing inward.
        const Vector3 n = Vector3::Cross(b - a, cc - a);
        // A triangle squeezed to no area has no direction to test.
        if (n.magnitude() < 1e-8f) continue;  // the poles of a sphere
        // Clockwise seen from outside: the winding normal points away from the centre.
        ASSERT_GT(Vector3::Dot(n, (a + b + cc) / 3.0f - centre), 0.0f) << c.name << " triangle " << i / 3;
    }
    for (const Vector3& n : m->normals) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
}

// The round shapes use 16, 12 and 20 segments, multiples of four, so a ring can have corners on
// both the x and z axes and reach the full radius the bounds expect.
INSTANTIATE_TEST_SUITE_P(
    Mesh, Primitives,
    ::testing::Values(PrimitiveCase{"Box", [] { return Mesh::Box({2, 4, 6}); }, {-1, -2, -3}, {1, 2, 3}},
                      PrimitiveCase{"Cylinder", [] { return Mesh::Cylinder(0.5f, 2, 16); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      PrimitiveCase{"Cone", [] { return Mesh::Cone(1, 3, 12); }, {-1, -1.5f, -1}, {1, 1.5f, 1}},
                      PrimitiveCase{"Sphere", [] { return Mesh::Sphere(2, 20, 10); }, {-2, -2, -2}, {2, 2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, PlaneFacesUpAndCoversItsSize) {
    auto m = Mesh::Plane(10, 4, 3);
    // Three cells each way need 4 * 4 = 16 vertices and 3 * 3 * 2 = 18 triangles.
    EXPECT_EQ(m->vertices.size(), 16u);
    EXPECT_EQ(m->indices.size(), 3u * 18u);
    for (std::size_t i = 0; i < m->indices.size(); i += 3) {
        const Vector3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]], c = m->vertices[m->indices[i + 2]];
        EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f);
    }
    EXPECT_EQ(m->bounds().min, Vector3(-5, 0, -2));
    EXPECT_EQ(m->bounds().max, Vector3(5, 0, 2));
}

TEST(Mesh, FromDataWorksOutNormalsAndChangedRedoesBounds) {
    auto m = Mesh::FromData({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2});
    // The edges are (0, 0, 1) and (1, 0, 0), and their cross product is (0, 1, 0).
    EXPECT_EQ(m->normals[0], Vector3(0, 1, 0));
    const auto v = m->version();
    m->vertices[2] = {4, 0, 0};
    // Must follow a direct edit of the vertices: it refreshes the bounds and raises the version,
    // by which a holder of the mesh can tell that it changed.
    m->Changed();
    EXPECT_GT(m->version(), v);
    EXPECT_EQ(m->bounds().max.x, 4.0f);
}

TEST(Mesh, TransformedBoundsHoldTheRotatedBox) {
    auto m = Mesh::Box({2, 2, 2});
    const Matrix4 model = Matrix4::TRS({10, 0, 0}, Quaternion::Euler(0, 45, 0), {1, 1, 1});
    const Bounds b = m->bounds().Transformed(model);
    // Turned by 45 degrees, a corner at (1, 1) from the axis points along x, at a distance of
    // 1.414.
    EXPECT_NEAR(b.max.x, 10 + std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.min.z, -std::sqrt(2.0f), 1e-4f);
    for (const Vector3& v : m->vertices) {
        const Vector3 w = model.MultiplyPoint3x4(v);
        EXPECT_GE(w.x, b.min.x - 1e-4f);
        EXPECT_LE(w.x, b.max.x + 1e-4f);
    }
}

TEST(MeshRenderer, CopiesShareTheMaterialUntilOneAsksForItsOwn) {
    Scene scene;
    GameObject& original = scene.CreateObject("Car");
    auto shared = Material::Lit(Color::red());
    original.AddComponent<MeshRenderer>(Mesh::Box(), shared);
    GameObject& copy = scene.Instantiate(original);
    MeshRenderer& r = *copy.GetComponent<MeshRenderer>();
    EXPECT_EQ(r.sharedMaterial, shared);
    // The first call to material() replaces the shared one with a copy for this renderer, so the
    // original's red stays untouched.
    r.material().color = Color::blue();
    EXPECT_NE(r.sharedMaterial, shared);
    EXPECT_EQ(shared->color, Color::red());
    Material* own = &r.material();
    EXPECT_EQ(own, r.sharedMaterial.get());  // asked again: the same own copy
}

}  // namespace
}  // namespace brim
