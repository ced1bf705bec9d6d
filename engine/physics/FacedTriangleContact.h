#pragma once
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

class btCollisionDispatcher;

namespace brim {

// A convex shape that carries its faces (a box on a body) against one ground triangle, as
// Bullet's convex algorithm clips them but without its cost. For every triangle Bullet
// builds the triangle's polyhedron and then searches, in up to two thousand containment
// tests, for the largest box inside it: about 50 k instructions a triangle, and a car lying
// across a fine mesh meets seventy of them in a step. That inner box only lets the
// separating-axis search skip axes that cannot win; here it is the one the search ends with
// for a tilted triangle (a cube of the centre's distance to the faces over root 3), so the
// axis and the contacts are Bullet's. For a triangle lying in a plane of the axes Bullet's
// search can end with a box reaching past the triangle's edges, which may skip the best
// axis; this one never does, so there the contacts can differ, towards the shallower.
class FacedTriangleContact final : public btConvexConvexAlgorithm {
public:
    // `a` a shape with faces, `b` a triangle, met within a shape's shared manifold.
    static bool Handles(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btPersistentManifold* shared);
    static btCollisionAlgorithm* Create(btCollisionDispatcher& dispatcher, btPersistentManifold* shared,
                                        const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b);

    using btConvexConvexAlgorithm::btConvexConvexAlgorithm;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
};

}  // namespace brim
