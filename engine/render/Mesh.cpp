/*
 * Builds triangle meshes, from given arrays or as simple solids. The shape builders append
 * vertices, then triangles that refer to them by index, and end in Finish, which fills in what is
 * lacking and measures the bounds. Positions, normals and uv run in parallel, one entry per
 * vertex. Code that edits a finished mesh calls Changed, whose new version number tells renderers
 * that their copy is stale.
 */
#include "engine/render/Mesh.h"

#include <cmath>

namespace brim {

// Pushes to all three arrays at once, which keeps them equally long; the result is the index to
// hand to AddTriangle.
std::uint32_t Mesh::AddVertex(const Vector3& p, const Vector3& n, const Vector2& t) {
    vertices.push_back(p);
    normals.push_back(n);
    uv.push_back(t);
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& outward) {
    // In a left-handed world this cross product points at the viewer who sees a, b, c clockwise.
    // If it opposes `outward`, swapping two corners turns the triangle round. The vertices must
    // already be there, and `outward` need only be on the right side, not exact or unit length.
    const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

void Mesh::RecalculateNormals() {
    // Sums start at zero, so old normals leave no trace.
    normals.assign(vertices.size(), Vector3::zero());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Left unnormalised on purpose of weighting: its length is twice the triangle's area, so
        // large triangles count for more at a shared vertex.
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = n.normalized();
}

void Mesh::RecalculateBounds() {
    // Starts afresh so that a mesh that shrank does not keep its old extent.
    bounds_ = Bounds{};
    for (const Vector3& v : vertices) bounds_.Encapsulate(v);
}

void Mesh::Changed() {
    RecalculateBounds();
    ++version_;
}

void Mesh::Finish() {
    // Any mismatch in count, not just an empty list, replaces all the normals. This also reads the
    // vertices through the indices, so those must be in range.
    if (normals.size() != vertices.size()) RecalculateNormals();
    uv.resize(vertices.size());
    RecalculateBounds();
}

std::shared_ptr<Mesh> Mesh::FromData(std::vector<Vector3> v, std::vector<std::uint32_t> i, std::vector<Vector3> n,
                                     std::vector<Vector2> t) {
    auto m = std::make_shared<Mesh>();
    m->vertices = std::move(v);
    m->indices = std::move(i);
    m->normals = std::move(n);
    m->uv = std::move(t);
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
    auto m = std::make_shared<Mesh>();
    const Vector3 h = size * 0.5f;
    // Each face: normal, and two axes spanning it.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        // The corner is found on a cube from -1 to 1 and then scaled. For size (2, 4, 6), h is (1,
        // 2, 3), and the first corner of the +x face, (1, -1, -1), becomes (1, -2, -3). Faces
        // share no vertices, which keeps the edges sharp.
        const Vector3 n = f[0], u = f[1], v = f[2];
        std::uint32_t idx[4];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k) {
            const Vector3 p = n + u * corners[k][0] + v * corners[k][1];
            idx[k] = m->AddVertex(Vector3::Scale(p, h), n, {(corners[k][0] + 1) * 0.5f, (corners[k][1] + 1) * 0.5f});
        }
        m->AddTriangle(idx[0], idx[1], idx[2], n);
        m->AddTriangle(idx[0], idx[2], idx[3], n);
    }
    m->Finish();
    return m;
}

namespace {
// A flat disc at height y facing `up` (±1).
void AddCap(Mesh& m, float radius, float y, float up, int segments) {
    const Vector3 n{0, up, 0};
    const std::uint32_t centre = m.AddVertex({0, y, 0}, n, {0.5f, 0.5f});
    const std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
    // Runs to `segments` inclusive, so the last rim vertex repeats the first position and s + 1
    // below needs no wrap-around.
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        const float c = std::cos(a), si = std::sin(a);
        m.AddVertex({c * radius, y, si * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * si});
    }
    for (int s = 0; s < segments; ++s) m.AddTriangle(centre, first + s, first + s + 1, n);
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    // The seam is doubled because its two copies need different u, 0 and 1; sharing one would
    // squeeze the whole texture backwards into the last segment.
    for (int s = 0; s <= segments; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(segments);
        const float a = 2.0f * Mathf::PI * t;
        const Vector3 n{std::cos(a), 0, std::sin(a)};
        m->AddVertex({n.x * radius, -h, n.z * radius}, n, {t, 0});
        m->AddVertex({n.x * radius, h, n.z * radius}, n, {t, 1});
    }
    for (int s = 0; s < segments; ++s) {
        // Vertices alternate bottom and top: b and b + 1 are this edge, b + 2 and b + 3 the next.
        const std::uint32_t b = static_cast<std::uint32_t>(s * 2);
        const Vector3 out = m->normals[b];
        m->AddTriangle(b, b + 1, b + 2, out);
        m->AddTriangle(b + 1, b + 3, b + 2, out);
    }
    // Caps bring their own vertices, as their normals point along y and not outwards.
    AddCap(*m, radius, h, 1, segments);
    AddCap(*m, radius, -h, -1, segments);
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    // The side runs inwards by radius while rising by height, so (1, radius / height) is
    // perpendicular to it: for 0.5 and 1, (-0.5, 1) dot (1, 0.5) is 0. Height must not be 0.
    const float slope = radius / height;
    for (int s = 0; s < segments; ++s) {
        // Each side facet gets its own tip so the shading follows the slope.
        const float a0 = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2.0f * Mathf::PI * static_cast<float>(s + 1) / static_cast<float>(segments);
        const float am = (a0 + a1) * 0.5f;
        auto normal = [&](float a) { return Vector3{std::cos(a), slope, std::sin(a)}.normalized(); };
        const auto p0 = m->AddVertex({std::cos(a0) * radius, -h, std::sin(a0) * radius}, normal(a0), {0, 0});
        const auto p1 = m->AddVertex({std::cos(a1) * radius, -h, std::sin(a1) * radius}, normal(a1), {1, 0});
        const auto tip = m->AddVertex({0, h, 0}, normal(am), {0.5f, 1});
        m->AddTriangle(p0, p1, tip, normal(am));
    }
    AddCap(*m, radius, -h, -1, segments);
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        // phi goes from 0 at the bottom pole to pi at the top, so v rises with y.
        const float phi = Mathf::PI * v;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float th = 2.0f * Mathf::PI * u;
            const Vector3 n{std::sin(phi) * std::cos(th), -std::cos(phi), std::sin(phi) * std::sin(th)};
            m->AddVertex(n * radius, n, {u, v});
        }
    }
    const std::uint32_t row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            // On a sphere about the origin, the middle of the quad's diagonal, taken as a
            // direction, points outwards.
            const Vector3 out = (m->vertices[a] + m->vertices[a + row + 1]) * 0.5f;
            // At each pole a whole row of vertices shares one position, so one of the quad's two
            // triangles would have no area; these two tests leave it out.
            if (r > 0) m->AddTriangle(a, a + 1, a + row + 1, out);
            if (r < rings - 1) m->AddTriangle(a, a + row + 1, a + row, out);
        }
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int subdivisions) {
    auto m = std::make_shared<Mesh>();
    // Below 1 there would be no cells and a division by zero. With n = 10 the grid has 121
    // vertices and 200 triangles.
    const int n = subdivisions < 1 ? 1 : subdivisions;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(n), v = static_cast<float>(j) / static_cast<float>(n);
            m->AddVertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::up(), {u, v});
        }
    const std::uint32_t row = static_cast<std::uint32_t>(n + 1);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const std::uint32_t a = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            m->AddTriangle(a, a + 1, a + row + 1, Vector3::up());
            m->AddTriangle(a, a + row + 1, a + row, Vector3::up());
        }
    m->Finish();
    return m;
}

}  // namespace brim
