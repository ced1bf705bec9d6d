#pragma once
// Internal: the triangles of a mesh by cells of space, for the short rays the wheels cast.
#include <cstdint>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

class btBvhTriangleMeshShape;
class btQuantizedBvh;
class btNodeOverlapCallback;

namespace brim::detail {

// Bullet walks a mesh's whole tree from the root for every ray, a few hundred nodes for a
// metre-long suspension ray over a ground tile. The leaves a ray meets are exactly those
// whose own box passes Bullet's two tests (a parent's box holds its children's, and both
// tests only pass more for bigger boxes), met in the order they stand in the tree. This
// keeps each leaf under the cells its box covers, so a short ray tests only the leaves of
// its cells, in tree order, with Bullet's tests: the same triangles in the same order.
class MeshRayIndex {
public:
    // Built once with the mesh's tree; a tree Bullet did not quantize gets no cells.
    explicit MeshRayIndex(btBvhTriangleMeshShape& mesh);

    // What btCollisionWorld::rayTestSingle reports to `cb` for the ray against `object`, whose
    // shape is the indexed mesh scaled. False, having reported nothing, for a ray this index
    // cannot answer (another shape, or one that crosses many cells): cast it as before.
    bool RayTest(const btTransform& from, const btTransform& to, const btCollisionObject& object,
                 btCollisionWorld::RayResultCallback& cb) const;

private:
    bool ForEachLeafOnRay(const btVector3& source, const btVector3& target, btNodeOverlapCallback& out) const;

    btBvhTriangleMeshShape* mesh_;
    btQuantizedBvh* tree_ = nullptr;
    int cells_[3] = {0, 0, 0};
    int cellSize_[3] = {1, 1, 1};        // in the tree's quantized units
    std::vector<std::uint32_t> first_;   // per cell, where its leaves start in `leaves_`
    std::vector<std::int32_t> leaves_;   // node indices, rising within each cell
};

}  // namespace brim::detail
