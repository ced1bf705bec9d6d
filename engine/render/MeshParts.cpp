#include "engine/render/MeshParts.h"

#include <cmath>
#include <map>

#include "engine/render/Mesh.h"

namespace brim {

std::vector<MeshPart> SplitIntoParts(const Mesh& mesh, float cell, std::vector<std::uint32_t>& indices) {
    indices = mesh.indices;
    const Bounds& b = mesh.bounds();
    if (b.empty() || !(cell > 0.0f) || std::max(b.max.x - b.min.x, b.max.z - b.min.z) <= 2.0f * cell) return {};
    const std::size_t triangles = mesh.indices.size() / 3;
    auto vertex = [&](std::size_t t, int k) { return mesh.vertices[mesh.indices[t * 3 + static_cast<std::size_t>(k)]]; };
    // Cell of each triangle's centre, row by row.
    std::map<std::pair<long, long>, std::vector<std::size_t>> cells;
    for (std::size_t t = 0; t < triangles; ++t) {
        const Vector3 c = (vertex(t, 0) + vertex(t, 1) + vertex(t, 2)) * (1.0f / 3.0f);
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
                p.bounds.Encapsulate(vertex(t, k));
            }
        p.indexCount = static_cast<std::uint32_t>(indices.size()) - p.firstIndex;
        parts.push_back(p);
    }
    return parts;
}

}  // namespace brim
