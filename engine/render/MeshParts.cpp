/*
 * Splits a wide mesh into parts on a square grid over x and z. SplitIntoParts sorts triangles into
 * cells by their centres and rewrites the index list so that each cell is one contiguous run;
 * vertices stay where they are. Each part also gets bounds and, where its surface is simple
 * enough, a list of its planes.
 */
#include "engine/render/MeshParts.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/Mesh.h"

namespace brim {

namespace {
// One triangle per distinct plane of these triangles; none when there are more than a few.
std::vector<std::array<Vector3, 3>> Planes(const Mesh& mesh, const std::vector<std::size_t>& triangles) {
    std::vector<std::array<Vector3, 3>> out;
    std::vector<std::pair<Vector3, float>> seen;  // unit normal, offset
    for (std::size_t t : triangles) {
        const std::array<Vector3, 3> tri{mesh.vertices[mesh.indices[t * 3]], mesh.vertices[mesh.indices[t * 3 + 1]],
                                         mesh.vertices[mesh.indices[t * 3 + 2]]};
        const Vector3 n = Vector3::Cross(tri[1] - tri[0], tri[2] - tri[0]);
        const float len = n.magnitude();
        // Negated so that a NaN length is skipped as well.
        if (!(len > 1e-9f)) continue;  // a sliver has no plane and covers no pixel
        const Vector3 u = n * (1.0f / len);
        const float d = Vector3::Dot(u, tri[0]);
        // Same facing to about a quarter of a degree and same offset to 0.001 units. Opposite
        // sides of one sheet count as two planes, their dot product being -1.
        const bool known = std::any_of(seen.begin(), seen.end(), [&](const auto& s) {
            return Vector3::Dot(s.first, u) > 0.99999f && std::fabs(s.second - d) < 1e-3f;
        });
        if (known) continue;
        // Comes after the duplicate test, so a full list still accepts triangles on planes it
        // knows.
        if (out.size() == MeshPart::kMaxPlanes) return {};
        seen.push_back({u, d});
        out.push_back(tri);
    }
    return out;
}
}  // namespace

std::vector<MeshPart> SplitIntoParts(const Mesh& mesh, float cell, std::vector<std::uint32_t>& indices) {
    // Set first so that an unsplit mesh returns usable indices with no parts. It must not be the
    // mesh's own array, which is still read after the clear below.
    indices = mesh.indices;
    const Bounds& b = mesh.bounds();
    // With a cell of 10, a mesh 20 across stays whole and one 21 across is split. The mesh's
    // bounds must be up to date.
    if (b.empty() || !(cell > 0.0f) || std::max(b.max.x - b.min.x, b.max.z - b.min.z) <= 2.0f * cell) return {};
    const std::size_t triangles = mesh.indices.size() / 3;
    auto vertex = [&](std::size_t t, int k) { return mesh.vertices[mesh.indices[t * 3 + static_cast<std::size_t>(k)]]; };
    // Cell of each triangle's centre, row by row.
    std::map<std::pair<long, long>, std::vector<std::size_t>> cells;
    for (std::size_t t = 0; t < triangles; ++t) {
        const Vector3 c = (vertex(t, 0) + vertex(t, 1) + vertex(t, 2)) * (1.0f / 3.0f);
        // Counted from the low edge: with min.x = -15 and a cell of 10, a centre at x = 7 falls in
        // column 2.
        const long i = static_cast<long>(std::floor((c.x - b.min.x) / cell));
        const long j = static_cast<long>(std::floor((c.z - b.min.z) / cell));
        cells[{j, i}].push_back(t);
    }
    std::vector<MeshPart> parts;
    parts.reserve(cells.size());
    indices.clear();
    for (const auto& [key, list] : cells) {
        MeshPart p;
        p.firstIndex = static_cast<std::uint32_t>(indices.size());
        for (std::size_t t : list)
            for (int k = 0; k < 3; ++k) {
                indices.push_back(mesh.indices[t * 3 + static_cast<std::size_t>(k)]);
                // Takes whole triangles, so the bounds may reach past the cell and overlap a
                // neighbour's.
                p.bounds.Encapsulate(vertex(t, k));
            }
        p.indexCount = static_cast<std::uint32_t>(indices.size()) - p.firstIndex;
        p.planes = Planes(mesh, list);
        parts.push_back(std::move(p));
    }
    return parts;
}

}  // namespace brim
