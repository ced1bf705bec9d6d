#include "engine/physics/ConvexSweep.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btTransformUtil.h>

namespace brim::detail {

namespace {

// Past the margins, how far apart a triangle and the swept shape must stand to be left out.
// Bullet's search reports a hit only within a millimetre; this covers rounding at the
// island's coordinates many times over.
constexpr btScalar kApartSlack = 0.05f;

// Bullet's own triangle cast for one mesh, as btCollisionWorld's sweep bridges it to the
// result callback, with a cheap test first for triangles the shape cannot reach.
class TriangleCast final : public btTriangleConvexcastCallback {
public:
    TriangleCast(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                 btCollisionWorld::ConvexResultCallback& cb, const btCollisionObject* object,
                 const btConcaveShape& mesh, const btTransform& meshPose)
        : btTriangleConvexcastCallback(&shape, from, to, meshPose, mesh.getMargin()), cb_(cb), object_(object) {
        // Only a sweep that does not turn is one box (or sphere) moved along a line.
        translation_ = from.getBasis() == to.getBasis();
        if (!translation_) return;
        basis_ = from.getBasis();
        reach_ = kApartSlack + mesh.getMargin();
        for (int i = 0; i < 3; ++i) {
            btVector3 axis(0, 0, 0);
            axis[i] = 1;
            const btVector3 worldAxis = basis_.getColumn(i);
            const btScalar a = worldAxis.dot(from.getOrigin()), b = worldAxis.dot(to.getOrigin());
            castMax_[i] = std::max(a, b) + shape.localGetSupportingVertex(axis)[i];
            castMin_[i] = std::min(a, b) + shape.localGetSupportingVertex(-axis)[i];
        }
    }

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        if (translation_ && Apart(triangle)) return;
        btTriangleConvexcastCallback::processTriangle(triangle, partId, triangleIndex);
    }

    btScalar reportHit(const btVector3& hitNormalLocal, const btVector3& hitPointLocal, btScalar hitFraction,
                       int partId, int triangleIndex) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = partId;
        info.m_triangleIndex = triangleIndex;
        if (hitFraction > cb_.m_closestHitFraction) return hitFraction;
        btCollisionWorld::LocalConvexResult result(object_, &info, hitNormalLocal, hitPointLocal, hitFraction);
        return cb_.addSingleResult(result, true);
    }

private:
    // Separated along an axis of the shape or the triangle's normal, by more than `reach_`.
    bool Apart(const btVector3* v) const {
        const btVector3 w[3] = {m_triangleToWorld * v[0], m_triangleToWorld * v[1], m_triangleToWorld * v[2]};
        for (int i = 0; i < 3; ++i) {
            const btVector3 axis = basis_.getColumn(i);
            const btScalar p0 = axis.dot(w[0]), p1 = axis.dot(w[1]), p2 = axis.dot(w[2]);
            if (std::min({p0, p1, p2}) - reach_ > castMax_[i] || std::max({p0, p1, p2}) + reach_ < castMin_[i])
                return true;
        }
        btVector3 n = (w[1] - w[0]).cross(w[2] - w[0]);
        const btScalar len = n.length();
        if (!(len > btScalar(1e-9))) return false;
        n /= len;
        const btVector3 local = n * basis_;  // the normal in the shape's frame
        const btScalar a = n.dot(m_convexShapeFrom.getOrigin()), b = n.dot(m_convexShapeTo.getOrigin());
        const btScalar hi = std::max(a, b) + local.dot(m_convexShape->localGetSupportingVertex(local));
        const btScalar lo = std::min(a, b) + local.dot(m_convexShape->localGetSupportingVertex(-local));
        const btScalar p0 = n.dot(w[0]), p1 = n.dot(w[1]), p2 = n.dot(w[2]);
        return std::min({p0, p1, p2}) - reach_ > hi || std::max({p0, p1, p2}) + reach_ < lo;
    }

    btCollisionWorld::ConvexResultCallback& cb_;
    const btCollisionObject* object_;
    bool translation_ = false;
    btMatrix3x3 basis_;
    btScalar reach_ = 0;
    btScalar castMin_[3] = {0, 0, 0}, castMax_[3] = {0, 0, 0};
};

// btCollisionWorld's single-sweep broadphase callback, with the mesh case going through
// TriangleCast.
class Sweeper final : public btBroadphaseRayCallback {
public:
    Sweeper(const btConvexShape& shape, const btTransform& from, const btTransform& to,
            btCollisionWorld::ConvexResultCallback& cb)
        : shape_(shape), from_(from), to_(to), cb_(cb) {
        const btVector3 unnormalized = to.getOrigin() - from.getOrigin();
        const btVector3 dir = unnormalized.fuzzyZero() ? btVector3(0, 0, 0) : unnormalized.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        m_lambda_max = dir.dot(unnormalized);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (cb_.m_closestHitFraction == btScalar(0.f)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!cb_.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* s = object->getCollisionShape();
        const int type = s->getShapeType();
        if (s->isConcave() && type != TRIANGLE_MESH_SHAPE_PROXYTYPE && type != STATIC_PLANE_PROXYTYPE)
            SweepMesh(object, *static_cast<const btConcaveShape*>(s));
        else
            btCollisionWorld::objectQuerySingle(&shape_, from_, to_, object, s, object->getWorldTransform(), cb_, 0.0f);
        return true;
    }

private:
    // btCollisionWorld::objectQuerySingleInternal's branch for a general concave shape.
    void SweepMesh(const btCollisionObject* object, const btConcaveShape& mesh) {
        const btTransform& pose = object->getWorldTransform();
        const btTransform toMesh = pose.inverse();
        const btVector3 fromLocal = toMesh * from_.getOrigin();
        const btVector3 toLocal = toMesh * to_.getOrigin();
        const btTransform turn(toMesh.getBasis() * to_.getBasis());
        TriangleCast cast(shape_, from_, to_, cb_, object, mesh, pose);
        cast.m_hitFraction = cb_.m_closestHitFraction;
        cast.m_allowedPenetration = 0.0f;
        btVector3 boxMin, boxMax;
        shape_.getAabb(turn, boxMin, boxMax);
        btVector3 lo = fromLocal, hi = fromLocal;
        lo.setMin(toLocal);
        hi.setMax(toLocal);
        lo += boxMin;
        hi += boxMax;
        mesh.processAllTriangles(&cast, lo, hi);
    }

    const btConvexShape& shape_;
    btTransform from_, to_;
    btCollisionWorld::ConvexResultCallback& cb_;
};

// The broadphase's leaf callback, as its own ray test uses.
struct Leaves final : btDbvt::ICollide {
    explicit Leaves(btBroadphaseRayCallback& cb) : cb(cb) {}
    void Process(const btDbvtNode* leaf) override { cb.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
    btBroadphaseRayCallback& cb;
};

// Whether any proxy of the moving set could be reported. The set's proxies are exactly those
// in the stage lists before the last.
bool MovingSetMatters(const btDbvtBroadphase& broadphase, const btCollisionWorld::ConvexResultCallback& cb) {
    for (int stage = 0; stage < btDbvtBroadphase::STAGECOUNT; ++stage)
        for (btDbvtProxy* p = broadphase.m_stageRoots[stage]; p; p = p->links[1])
            if (cb.needsCollision(p)) return true;
    return false;
}

}  // namespace

void ConvexSweep(btCollisionWorld& world, const btConvexShape& shape, const btTransform& from, const btTransform& to,
                 btCollisionWorld::ConvexResultCallback& cb) {
    auto* broadphase = dynamic_cast<btDbvtBroadphase*>(world.getBroadphase());
    if (!broadphase || broadphase->m_rayTestStacks.size() == 0) {
        world.convexSweepTest(&shape, from, to, cb);
        return;
    }
    // The box around the shape's turn over the sweep, as convexSweepTest works it out.
    btVector3 linVel, angVel, aabbMin, aabbMax;
    btTransformUtil::calculateVelocity(from, to, 1.0f, linVel, angVel);
    btTransform turn;
    turn.setIdentity();
    turn.setRotation(from.getRotation());
    shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angVel, 1.0f, aabbMin, aabbMax);

    Sweeper sweeper(shape, from, to, cb);
    Leaves leaves(sweeper);
    for (int set = 0; set < 2; ++set) {
        if (set == 0 && !MovingSetMatters(*broadphase, cb)) continue;
        const btDbvt& tree = broadphase->m_sets[set];
        tree.rayTestInternal(tree.m_root, from.getOrigin(), to.getOrigin(), sweeper.m_rayDirectionInverse,
                             sweeper.m_signs, sweeper.m_lambda_max, aabbMin, aabbMax,
                             broadphase->m_rayTestStacks[0], leaves);
    }
}

}  // namespace brim::detail
