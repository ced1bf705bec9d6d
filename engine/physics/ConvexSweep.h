#pragma once
// Internal: Bullet's convex sweep with the work that cannot change its answer left out.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace brim::detail {

// Reports to `cb` exactly what `world.convexSweepTest(&shape, from, to, cb)` would, in the
// same order, with two savings:
// - The broadphase's set of moving proxies (cars, their 80 m fire-control volumes, bullets)
//   is walked only when one of them passes `cb.needsCollision`; a sweep that wants only what
//   stands still then walks the still set alone.
// - Against a triangle mesh, a triangle that the swept shape cannot come near (apart along
//   its normal or an axis of the shape, by more than the margins) gets no time-of-impact
//   search, which would find nothing.
// `cb.needsCollision` must depend on the proxy alone. A world on another broadphase gets
// Bullet's sweep.
void ConvexSweep(btCollisionWorld& world, const btConvexShape& shape, const btTransform& from, const btTransform& to,
                 btCollisionWorld::ConvexResultCallback& cb);

}  // namespace brim::detail
