/*
 * Answers short rays against one triangle mesh from a grid of cells instead of a walk down
 * Bullet's tree. The constructor lists each leaf of the quantized tree under the cells its box
 * touches. RayTest takes a world ray into the mesh's frame, and ForEachLeafOnRay gathers the cells
 * around the ray and merges their leaf lists back into tree order. Leaves that pass go through
 * Triangles, which fetches the vertices, to Bridge, which reports hits to the caller's callback.
 * The index points into the mesh's tree without owning it, so the mesh must outlive it.
 */
#include "engine/physics/MeshRayIndex.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btQuantizedBvh.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

namespace brim::detail {

namespace {

// A ray over more cells than this goes down the tree.
constexpr int kMaxCells = 8;
// A cell holds about this many leaves on a flat sheet.
constexpr float kLeavesPerCell = 3.0f;

// btCollisionWorld::rayTestSingleInternal's bridge from a mesh's triangles to the result.
class Bridge final : public btTriangleRaycastCallback {
public:
    // The caller's flags go to the base class, so its choices such as back-face culling hold here
    // too.
    Bridge(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb,
           const btCollisionObject& object, const btTransform& pose)
        : btTriangleRaycastCallback(from, to, cb.m_flags), cb_(cb), object_(object), pose_(pose) {}
    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId, int triangleIndex) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = partId;
        info.m_triangleIndex = triangleIndex;
        const btVector3 hitNormalWorld = pose_.getBasis() * hitNormalLocal;
        btCollisionWorld::LocalRayResult result(&object_, &info, hitNormalWorld, hitFraction);
        // True tells the callback that the normal is already in world space; the pose's rotation
        // was applied above.
        return cb_.addSingleResult(result, true);
    }

private:
    btCollisionWorld::RayResultCallback& cb_;
    const btCollisionObject& object_;
    btTransform pose_;
};

// btBvhTriangleMeshShape::performRaycast's leaf callback: the triangle, to the ray callback.
class Triangles final : public btNodeOverlapCallback {
public:
    Triangles(btStridingMeshInterface& mesh, btTriangleCallback& cb) : mesh_(mesh), cb_(cb) {}
    void processNode(int part, int triangleIndex) override {
        const unsigned char* vertexBase;
        int vertexCount, stride, indexStride, faceCount;
        PHY_ScalarType type, indexType;
        const unsigned char* indexBase;
        mesh_.getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, type, stride, &indexBase, indexStride,
                                               faceCount, indexType, part);
        const unsigned int* face = reinterpret_cast<const unsigned int*>(indexBase + triangleIndex * indexStride);
        // This is the mesh interface's own scaling. The collider's scale is not applied here,
        // because RayTest divides it out of the ray instead.
        const btVector3& scaling = mesh_.getScaling();
        btVector3 triangle[3];
        for (int j = 2; j >= 0; --j) {
            int index = 0;
            switch (indexType) {
                case PHY_INTEGER: index = static_cast<int>(face[j]); break;
                case PHY_SHORT: index = reinterpret_cast<const unsigned short*>(face)[j]; break;
                case PHY_UCHAR: index = reinterpret_cast<const unsigned char*>(face)[j]; break;
                default: break;
            }
            if (type == PHY_FLOAT) {
                const float* v = reinterpret_cast<const float*>(vertexBase + index * stride);
                triangle[j] = btVector3(v[0] * scaling.getX(), v[1] * scaling.getY(), v[2] * scaling.getZ());
            } else {
                const double* v = reinterpret_cast<const double*>(vertexBase + index * stride);
                triangle[j] = btVector3(btScalar(v[0]) * scaling.getX(), btScalar(v[1]) * scaling.getY(),
                                        btScalar(v[2]) * scaling.getZ());
            }
        }
        cb_.processTriangle(triangle, part, triangleIndex);
        mesh_.unLockReadOnlyVertexBase(part);
    }

private:
    btStridingMeshInterface& mesh_;
    btTriangleCallback& cb_;
};

}  // namespace

MeshRayIndex::MeshRayIndex(btBvhTriangleMeshShape& mesh) : mesh_(&mesh) {
    btQuantizedBvh* tree = mesh.getOptimizedBvh();
    // Leaves tree_ null, which makes RayTest return false for each ray.
    if (!tree || !tree->isQuantized() || tree->getQuantizedNodeArray().size() == 0) return;
    const auto& nodes = tree->getQuantizedNodeArray();
    // The root's escape index is the number of nodes the tree walk covers.
    const int count = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    int leafCount = 0;
    for (int i = 0; i < count; ++i) leafCount += nodes[i].isLeafNode() ? 1 : 0;
    // Cells about square on the mesh's two longest sides, sized for a few leaves each.
    btVector3 lo, hi;
    mesh.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = (hi - lo).absolute();
    btScalar sides[3] = {extent.x(), extent.y(), extent.z()};
    std::sort(sides, sides + 3);
    // The area of the two longest sides, shared out among the leaves. A flat 100 by 100 sheet with
    // 20000 leaves gives sqrt(10000 * 3 / 20000), a cell about 1.22 wide, so 82 cells on each long
    // side. The lower bound on the area keeps a mesh that is a line or a point from giving a zero
    // cell.
    btScalar cell = std::sqrt(std::max(sides[2] * sides[1], btScalar(1e-6)) * kLeavesPerCell / std::max(leafCount, 1));
    for (;;) {
        long total = 1;
        for (int a = 0; a < 3; ++a) {
            cells_[a] = std::clamp(static_cast<int>(std::ceil(extent[a] / std::max(cell, btScalar(1e-6)))), 1, 1024);
            total *= cells_[a];
        }
        // The size was worked out for a sheet, so a mesh that is also tall can ask for far too
        // many cells. They grow by half until the grid is in proportion to the leaves; the 16 lets
        // a tiny mesh through.
        if (total <= 4L * leafCount + 16) break;
        cell *= 1.5f;
    }
    // Rounded up so that the largest quantized coordinate still falls in the last cell: with 3
    // cells the size is 21846, and 65535 / 21846 gives cell 2.
    for (int a = 0; a < 3; ++a) cellSize_[a] = (65536 + cells_[a] - 1) / cells_[a];
    auto cellsOf = [&](const btQuantizedBvhNode& n, int a) {
        return std::pair{std::min(n.m_quantizedAabbMin[a] / cellSize_[a], cells_[a] - 1),
                         std::min(n.m_quantizedAabbMax[a] / cellSize_[a], cells_[a] - 1)};
    };
    // Two passes over the leaves in tree order: how many each cell gets, then the leaves.
    first_.assign(static_cast<std::size_t>(cells_[0]) * cells_[1] * cells_[2] + 1, 0);
    // Counts are stored one place up, so the running sum turns them into starts. Cells with 2, 0
    // and 3 leaves give 0, 2, 0, 3 and then 0, 2, 2, 5: cell c owns the range from first_[c] up to
    // first_[c + 1], and an empty cell has equal ends.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::uint32_t> next;
        if (pass == 1) {
            for (std::size_t c = 1; c < first_.size(); ++c) first_[c] += first_[c - 1];
            leaves_.resize(first_.back());
            // A write position for each cell, kept apart so that first_ stays as the finished
            // table.
            next.assign(first_.begin(), first_.end() - 1);
        }
        // Going through the nodes in rising order leaves each cell's list sorted, which the merge
        // in ForEachLeafOnRay depends on.
        for (int i = 0; i < count; ++i) {
            if (!nodes[i].isLeafNode()) continue;
            const auto [x0, x1] = cellsOf(nodes[i], 0);
            const auto [y0, y1] = cellsOf(nodes[i], 1);
            const auto [z0, z1] = cellsOf(nodes[i], 2);
            for (int z = z0; z <= z1; ++z)
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) {
                        const std::size_t c = (static_cast<std::size_t>(z) * cells_[1] + y) * cells_[0] + x;
                        if (pass == 0) ++first_[c + 1];
                        else leaves_[next[c]++] = i;
                    }
        }
    }
    // Set last, as the sign that the grid is complete.
    tree_ = tree;
}

// Returns false before any leaf has been passed on, so the caller can cast the ray another way
// without reporting a triangle twice.
bool MeshRayIndex::ForEachLeafOnRay(const btVector3& source, const btVector3& target, btNodeOverlapCallback& out) const {
    // btQuantizedBvh::walkStacklessQuantizedTreeAgainstRay's set-up, with no box cast extents.
    btVector3 direction = target - source;
    direction.safeNormalize();
    const btScalar lambdaMax = direction.dot(target - source);
    // Holds the reciprocal from here on, as btRayAabb2 expects. An axis the ray does not move
    // along gets a huge number instead of a division by zero.
    for (int a = 0; a < 3; ++a) direction[a] = direction[a] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[a];
    unsigned int sign[3] = {direction[0] < 0.0, direction[1] < 0.0, direction[2] < 0.0};
    btVector3 boxMin = source, boxMax = source;
    boxMin.setMin(target);
    boxMax.setMax(target);
    const btVector3 zero(0, 0, 0);
    boxMin += zero;
    boxMax += zero;
    unsigned short queryMin[3], queryMax[3];
    // The last argument picks the end of the box: the minimum rounds down and the maximum up, so
    // the quantized box still holds the whole ray.
    tree_->quantizeWithClamp(queryMin, boxMin, 0);
    tree_->quantizeWithClamp(queryMax, boxMax, 1);

    int from[3], to[3], covered = 1;
    for (int a = 0; a < 3; ++a) {
        from[a] = std::min(queryMin[a] / cellSize_[a], cells_[a] - 1);
        to[a] = std::min(queryMax[a] / cellSize_[a], cells_[a] - 1);
        // The cells in the ray's bounding box, not just those on its line: 3 by 1 by 2 makes 6 and
        // is answered here, while 3 by 3 by 1 makes 9 and is refused.
        covered *= to[a] - from[a] + 1;
    }
    // This bound is also what keeps the fixed array of spans large enough.
    if (covered > kMaxCells) return false;
    const auto& nodes = tree_->getQuantizedNodeArray();
    auto test = [&](std::int32_t leaf) {
        const btQuantizedBvhNode& node = nodes[leaf];
        // The cheap integer test comes first, since a cell also lists leaves whose boxes miss the
        // ray's box.
        if (!testQuantizedAabbAgainstQuantizedAabb(queryMin, queryMax, node.m_quantizedAabbMin, node.m_quantizedAabbMax))
            return;
        btVector3 bounds[2] = {tree_->unQuantize(node.m_quantizedAabbMin), tree_->unQuantize(node.m_quantizedAabbMax)};
        bounds[0] -= zero;
        bounds[1] -= zero;
        btScalar param = 1.0;
        if (btRayAabb2(source, direction, sign, bounds, param, 0.0f, lambdaMax))
            out.processNode(node.getPartId(), node.getTriangleIndex());
    };
    struct Span {
        const std::int32_t *at, *end;
    };
    std::array<Span, kMaxCells> spans;
    int n = 0;
    for (int z = from[2]; z <= to[2]; ++z)
        for (int y = from[1]; y <= to[1]; ++y)
            for (int x = from[0]; x <= to[0]; ++x) {
                const std::size_t c = (static_cast<std::size_t>(z) * cells_[1] + y) * cells_[0] + x;
                if (first_[c] != first_[c + 1]) spans[n++] = {leaves_.data() + first_[c], leaves_.data() + first_[c + 1]};
            }
    // One list is already in order and holds no leaf twice, so the common short ray skips the
    // merge.
    if (n == 1) {
        for (const std::int32_t* leaf = spans[0].at; leaf != spans[0].end; ++leaf) test(*leaf);
        return true;
    }
    // The tree walk meets leaves in the order they are stored, each once: the cells' rising
    // lists merged.
    std::int32_t last = -1;
    // A leaf whose box spans several cells stands in each of their lists. Taking the smallest head
    // each time brings the copies out one after another, so comparing with the last leaf is
    // enough: 3, 7 and 7, 9 give 3, 7, 9.
    for (;;) {
        int pick = -1;
        for (int k = 0; k < n; ++k)
            if (spans[k].at != spans[k].end && (pick < 0 || *spans[k].at < *spans[pick].at)) pick = k;
        if (pick < 0) break;
        const std::int32_t leaf = *spans[pick].at++;
        if (leaf == last) continue;
        last = leaf;
        test(leaf);
    }
    return true;
}

bool MeshRayIndex::RayTest(const btTransform& from, const btTransform& to, const btCollisionObject& object,
                           btCollisionWorld::RayResultCallback& cb) const {
    if (!tree_) return false;
    const btCollisionShape* shape = object.getCollisionShape();
    // The grid fits one mesh, so an object that wraps another mesh, or is no scaled mesh, is
    // turned down.
    if (shape->getShapeType() != SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE ||
        static_cast<const btScaledBvhTriangleMeshShape*>(shape)->getChildShape() != mesh_)
        return false;
    // btCollisionWorld::rayTestSingleInternal for a scaled mesh: the ray in the mesh's frame.
    const btTransform& pose = object.getWorldTransform();
    const btTransform toMesh = pose.inverse();
    const btVector3 scale = shape->getLocalScaling();
    // The pose carries no scale, so it is divided out here. Both ends go through the same mapping,
    // so a hit fraction along the local ray means the same point on the world ray.
    const btVector3 source = (toMesh * from.getOrigin()) / scale;
    const btVector3 target = (toMesh * to.getOrigin()) / scale;
    Bridge bridge(source, target, cb, object, pose);
    // Starts from the nearest hit the callback already has, so farther triangles are rejected
    // without a report.
    bridge.m_hitFraction = cb.m_closestHitFraction;
    Triangles triangles(*mesh_->getMeshInterface(), bridge);
    return ForEachLeafOnRay(source, target, triangles);
}

}  // namespace brim::detail
