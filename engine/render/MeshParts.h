#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/Bounds.h"

namespace brim {

class Mesh;

// A run of a mesh's index list and the box around its triangles, in the mesh's space.
struct MeshPart {
    std::uint32_t firstIndex = 0, indexCount = 0;
    Bounds bounds;
    // One triangle of each plane the part's triangles lie in, when they lie in a few (a
    // stretch of ground on a slope); empty for anything more uneven.
    std::vector<std::array<Vector3, 3>> planes;
    static constexpr std::size_t kMaxPlanes = 4;
};

// Cuts a mesh much wider than `cell` (a tile's ground) into parts of square cells across
// its xz plane, so that a draw can pick its shader per part. `indices` gets the triangles
// reordered so each part's are one run, parts row by row. A mesh no wider than two cells
// stays whole: no parts, and `indices` is its own list.
std::vector<MeshPart> SplitIntoParts(const Mesh& mesh, float cell, std::vector<std::uint32_t>& indices);

}  // namespace brim
