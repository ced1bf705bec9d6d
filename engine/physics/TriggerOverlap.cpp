/*
 * Decides whether a convex and a concave shape touch when at least one of them is a trigger.
 * processCollision brings the convex shape into the concave one's frame, has the concave shape
 * feed nearby triangles to FirstTouch, and turns the first touching one into a single contact. The
 * manifold is taken on the first run, emptied on each run and given back by the destructor.
 */
#include "engine/physics/TriggerOverlap.h"

#include <new>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace brim {

namespace {

bool IsTrigger(const btCollisionObjectWrapper* w) { return !w->getCollisionObject()->hasContactResponse(); }

// Finds the first triangle the convex shape touches, in the concave shape's own frame.
class FirstTouch final : public btTriangleCallback {
public:
    FirstTouch(const btConvexShape& convex, const btTransform& pose, btScalar triangleMargin)
        : convex_(convex), pose_(pose), margin_(triangleMargin) {}

    void processTriangle(btVector3* v, int, int) override {
        // The walk over the triangles goes on after a hit, so the remaining calls return here.
        if (found) return;
        btTriangleShape triangle(v[0], v[1], v[2]);
        triangle.setMargin(margin_);
        // With both margins at 0.04, a gap of 0.07 counts as touching and one of 0.09 does not. A
        // failure other than penetration counts as no touch.
        btGjkEpaSolver2::sResults r;
        // Distance works on the shapes without their margins and fails when those overlap.
        if (btGjkEpaSolver2::Distance(&convex_, pose_, &triangle, btTransform::getIdentity(), btVector3(0, 1, 0), r))
            found = r.distance <= convex_.getMargin() + margin_;
        else
            found = r.status == btGjkEpaSolver2::sResults::Penetrating;
        // The triangle's centroid stands in for the real touching point.
        if (found) point = (v[0] + v[1] + v[2]) / 3.0f;
    }

    bool found = false;
    btVector3 point{0, 0, 0};

private:
    const btConvexShape& convex_;
    btTransform pose_;
    btScalar margin_;
};

}  // namespace

// Demands one shape of each kind, in either order; processCollision's casts depend on it. A
// compound is neither convex nor concave to Bullet, so it is refused.
bool TriggerOverlap::Handles(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
    if (!IsTrigger(a) && !IsTrigger(b)) return false;
    const btCollisionShape* sa = a->getCollisionShape();
    const btCollisionShape* sb = b->getCollisionShape();
    return (sa->isConvex() && sb->isConcave()) || (sa->isConcave() && sb->isConvex());
}

btCollisionAlgorithm* TriggerOverlap::Create(btCollisionDispatcher& dispatcher, const btCollisionObjectWrapper* a,
                                             const btCollisionObjectWrapper* b) {
    btCollisionAlgorithmConstructionInfo ci(&dispatcher, -1);
    // The dispatcher frees algorithms through its own pool.
    void* memory = dispatcher.allocateCollisionAlgorithm(sizeof(TriggerOverlap));
    return new (memory) TriggerOverlap(ci, a, b);
}

TriggerOverlap::TriggerOverlap(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                               const btCollisionObjectWrapper* b)
    : btActivatingCollisionAlgorithm(ci, a, b) {}

TriggerOverlap::~TriggerOverlap() {
    // Still null if processCollision never ran.
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void TriggerOverlap::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                      const btDispatcherInfo&, btManifoldResult* result) {
    if (!manifold_) manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
    result->setPersistentManifold(manifold_);
    // Without this, a contact from an earlier step would outlast the touch and the pair would
    // never seem to part.
    manifold_->clearManifold();
    const bool convexFirst = a->getCollisionShape()->isConvex();
    const btCollisionObjectWrapper* convexSide = convexFirst ? a : b;
    const btCollisionObjectWrapper* concaveSide = convexFirst ? b : a;
    const auto* convex = static_cast<const btConvexShape*>(convexSide->getCollisionShape());
    const auto* concave = static_cast<const btConcaveShape*>(concaveSide->getCollisionShape());
    const btTransform& concavePose = concaveSide->getWorldTransform();
    // Triangles are stored in the concave shape's frame, so the convex one is moved there:
    // unrotated, a mesh at x = 10 and a sphere at x = 12 give a local x of 2.
    const btTransform local = concavePose.inverseTimes(convexSide->getWorldTransform());
    btVector3 lo, hi;
    convex->getAabb(local, lo, hi);
    FirstTouch touch(*convex, local, concave->getMargin());
    concave->processAllTriangles(&touch, lo, hi);
    // The manifold stays empty here, which is how "not touching" is reported.
    if (!touch.found) return;
    // Triggers give no response, so only the contact's distance matters.
    result->addContactPoint(concavePose.getBasis() * btVector3(0, 1, 0), concavePose * touch.point, 0.0f);
}

void TriggerOverlap::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_) manifolds.push_back(manifold_);
}

}  // namespace brim
