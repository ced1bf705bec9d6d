#include "engine/physics/GroundContact.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>

namespace brim::detail {

bool GroundContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                        const btCollisionObjectWrapper* b, int, int) {
    // The manifold's normal points from B to A.
    const bool groundIsB = b->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* ground = groundIsB ? b : a;
    const btCollisionObjectWrapper* other = groundIsB ? a : b;
    if (ground->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE ||
        !other->getCollisionShape()->isConvex())
        return false;
    const auto* tri = static_cast<const btTriangleShape*>(ground->getCollisionShape());
    const btTransform& groundPose = ground->getWorldTransform();
    btVector3 up = groundPose.getBasis() * (tri->m_vertices1[1] - tri->m_vertices1[0])
                                               .cross(tri->m_vertices1[2] - tri->m_vertices1[0]);
    if (up.length2() < 1e-12f) return false;
    up.normalize();
    if (up.y() < 0) up = -up;
    // A wall-like triangle has no clear upper side.
    if (up.y() < 0.2f) return false;
    const btVector3 out = groundIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    if (out.dot(up) >= 0) return false;

    // The body's own point of this contact, lowered to the body's lowest point: each of a
    // patch of contacts keeps its place, and all push out by how deep the body lies.
    const auto* convex = static_cast<const btConvexShape*>(other->getCollisionShape());
    const btTransform& pose = other->getWorldTransform();
    const btVector3 lowest = pose * convex->localGetSupportingVertex(pose.getBasis().transpose() * -up);
    const btVector3 own = groundIsB ? cp.m_positionWorldOnA : cp.m_positionWorldOnB;
    const btVector3 onBody = own + up * (lowest - own).dot(up);
    const btScalar depth = (groundPose * tri->m_vertices1[0] - onBody).dot(up);
    const btVector3 onGround = onBody + up * depth;
    const btVector3 onA = groundIsB ? onBody : onGround;
    const btVector3 onB = groundIsB ? onGround : onBody;
    cp.m_normalWorldOnB = groundIsB ? up : -up;
    cp.m_distance1 = -depth;
    cp.m_positionWorldOnA = onA;
    cp.m_positionWorldOnB = onB;
    // Local points are kept in each whole object's frame, as the manifold refreshes them.
    cp.m_localPointA = a->getCollisionObject()->getWorldTransform().invXform(onA);
    cp.m_localPointB = b->getCollisionObject()->getWorldTransform().invXform(onB);
    return true;
}

}  // namespace brim::detail
