/*
 * Makes the contacts between a convex shape that carries its faces and one triangle, writing them
 * into a manifold shared with other children of the same pair. Handles picks the pairs, and Create
 * builds the algorithm with the solver settings Bullet would use. On each run processCollision
 * turns the triangle into a two-faced hull, searches for the axis of least overlap, and clips the
 * triangle against the shape's face along that axis. Pairs or settings that do not fit this path
 * go to the base class.
 */
#include "engine/physics/FacedTriangleContact.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletCollision/NarrowPhaseCollision/btPolyhedralContactClipping.h>

namespace brim {

namespace {

// Being polyhedral is not enough: the face data exists only once the shape has had its convex
// polyhedron built, and both the axis search and the clipping read it.
const btPolyhedralConvexShape* Faced(const btCollisionShape* shape) {
    if (!shape->isPolyhedral()) return nullptr;
    const auto* polyhedral = static_cast<const btPolyhedralConvexShape*>(shape);
    return polyhedral->getConvexPolyhedron() ? polyhedral : nullptr;
}

// The triangle as Bullet's algorithm builds it: both sides, its vertices in the same order
// and its planes from the same arithmetic.
void TriangleHull(const btVector3* v, btConvexPolyhedron& hull) {
    btVector3 edges[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    for (btVector3& e : edges) e.normalize();
    // Hull index 0 is v[2], 1 is v[0] and 2 is v[1]. This is a rotation of the triangle's order,
    // so face (0, 1, 2) keeps its winding and (0, 2, 1) reverses it.
    hull.m_vertices.push_back(v[2]);
    hull.m_vertices.push_back(v[0]);
    hull.m_vertices.push_back(v[1]);
    auto addFace = [&](int i0, int i1, int i2, btVector3 normal) {
        btFace face;
        face.m_indices.push_back(i0);
        face.m_indices.push_back(i1);
        face.m_indices.push_back(i2);
        normal.normalize();
        // The plane holds a normal n and offset d, with n·p + d = 0 on its surface. A triangle
        // flat at y = 2 gets d = -2 for the face looking up and d = 2 for the one looking down.
        btScalar planeEq = 1e30f;
        // Bullet reads the triangle's own vertices here, not the hull's reordered ones.
        for (int k = 0; k < face.m_indices.size(); ++k) planeEq = std::min(planeEq, v[face.m_indices[k]].dot(normal));
        face.m_plane[0] = normal[0];
        face.m_plane[1] = normal[1];
        face.m_plane[2] = normal[2];
        face.m_plane[3] = -planeEq;
        hull.m_faces.push_back(face);
    };
    addFace(0, 1, 2, edges[0].cross(edges[1]));
    addFace(0, 2, 1, -edges[0].cross(edges[1]));
    // The edge directions are needed besides the normals: the axis search crosses them with the
    // other shape's edges to find edge-against-edge separations.
    for (const btVector3& e : edges) hull.m_uniqueEdges.push_back(e);

    // Centre, distance to the faces and bounds as btConvexPolyhedron::initialize2 works them.
    hull.m_localCenter.setValue(0, 0, 0);
    // The centre is the mean of the face centres weighted by area. For (0,0,0), (3,0,0), (0,0,3)
    // each face has area 4.5 and centre (1,0,1), so the sum (9,0,9) over 9 gives (1,0,1).
    btScalar totalArea = 0.0f;
    for (int i = 0; i < hull.m_faces.size(); ++i) {
        const btFace& face = hull.m_faces[i];
        const btVector3& p0 = hull.m_vertices[face.m_indices[0]];
        const btVector3& p1 = hull.m_vertices[face.m_indices[1]];
        const btVector3& p2 = hull.m_vertices[face.m_indices[2]];
        const btScalar area = ((p0 - p1).cross(p0 - p2)).length() * 0.5f;
        const btVector3 centre = (p0 + p1 + p2) / 3.0f;
        hull.m_localCenter += area * centre;
        totalArea += area;
    }
    hull.m_localCenter /= totalArea;
    // The centre lies in the plane of both faces, so this distance is zero but for rounding, and
    // the inner box shrinks almost to a point.
    hull.m_radius = FLT_MAX;
    for (int i = 0; i < hull.m_faces.size(); ++i) {
        const btFace& face = hull.m_faces[i];
        const btVector3 normal(face.m_plane[0], face.m_plane[1], face.m_plane[2]);
        const btScalar dist = btFabs(hull.m_localCenter.dot(normal) + face.m_plane[3]);
        if (dist < hull.m_radius) hull.m_radius = dist;
    }
    btScalar lo[3] = {FLT_MAX, FLT_MAX, FLT_MAX}, hi[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (int i = 0; i < hull.m_vertices.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], hull.m_vertices[i][k]);
            hi[k] = std::max(hi[k], hull.m_vertices[i][k]);
        }
    // Sum and difference are stored without halving: an x range from 2 to 6 gives 8 in mC and 4 in
    // mE.
    hull.mC.setValue(hi[0] + lo[0], hi[1] + lo[1], hi[2] + lo[2]);
    hull.mE.setValue(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
    // A cube with half-side r / √3 has its corners at distance r from the centre, so it stays
    // within the sphere of that radius.
    const btScalar r = hull.m_radius / std::sqrt(3.0f);
    hull.m_extents.setValue(r, r, r);
}

}  // namespace

bool FacedTriangleContact::Handles(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                   const btPersistentManifold* shared) {
    // The order matters: a triangle given as `a` is not matched. Without a shared manifold there
    // is nothing for the contacts to be written into.
    return shared && Faced(a->getCollisionShape()) && b->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE;
}

btCollisionAlgorithm* FacedTriangleContact::Create(btCollisionDispatcher& dispatcher, btPersistentManifold* shared,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) {
    // With the solver and settings Bullet's own convex algorithm gets from the configuration.
    auto* bullet = static_cast<btConvexConvexAlgorithm::CreateFunc*>(
        dispatcher.getCollisionConfiguration()->getCollisionAlgorithmCreateFunc(a->getCollisionShape()->getShapeType(),
                                                                                TRIANGLE_SHAPE_PROXYTYPE));
    btCollisionAlgorithmConstructionInfo ci(&dispatcher, -1);
    ci.m_manifold = shared;
    // The memory must come from the dispatcher, since Bullet destroys an algorithm in place and
    // hands its storage back there.
    void* memory = dispatcher.allocateCollisionAlgorithm(sizeof(FacedTriangleContact));
    return new (memory) FacedTriangleContact(shared, ci, a, b, bullet->m_pdSolver, bullet->m_numPerturbationIterations,
                                             bullet->m_minimumPointsPerturbationThreshold);
}

void FacedTriangleContact::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                            const btDispatcherInfo& info, btManifoldResult* result) {
    const btPolyhedralConvexShape* faced = Faced(a->getCollisionShape());
    // The shape's shared manifold, which Bullet's algorithm holds as ours does.
    auto* manifold = const_cast<btPersistentManifold*>(getManifold());
    // The conditions are tested again on each run, and Bullet's full algorithm takes over if one
    // fails, so a pair still gets contacts with SAT turned off.
    if (!info.m_enableSatConvex || !faced || !manifold ||
        b->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) {
        btConvexConvexAlgorithm::processCollision(a, b, info, result);
        return;
    }
    // Points are added without clearing the manifold, as other triangles of the same pair may
    // already have put theirs in it.
    result->setPersistentManifold(manifold);
    const auto* triangle = static_cast<const btTriangleShape*>(b->getCollisionShape());
    const btTransform& toWorld = b->getWorldTransform();
    // Clipping wants the triangle in world space, while the axis search takes the local hull
    // together with its transform.
    btVertexArray worldVertices;
    for (const btVector3& v : triangle->m_vertices1) worldVertices.push_back(toWorld * v);
    btConvexPolyhedron hull;
    TriangleHull(triangle->m_vertices1, hull);

    // Contacts start before touching: with a threshold of 0.02, a clipped vertex 0.01 above the
    // shape's face is reported and one 0.03 above is not.
    const btScalar threshold = manifold->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
    const btScalar minDist = -1e30f;
    btVector3 separating;
    // False means an axis separates the two, so this triangle adds no points.
    if (!btPolyhedralContactClipping::findSeparatingAxis(*faced->getConvexPolyhedron(), hull, a->getWorldTransform(),
                                                         toWorld, separating, *result))
        return;
    btVertexArray clipped;
    // The lower limit is so far down that deep points are kept at their full depth; only the upper
    // one rejects any.
    btPolyhedralContactClipping::clipFaceAgainstHull(separating, *faced->getConvexPolyhedron(), a->getWorldTransform(),
                                                     worldVertices, clipped, minDist - threshold, threshold, *result);
}

}  // namespace brim
