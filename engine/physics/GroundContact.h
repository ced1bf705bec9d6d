#pragma once
// Internal: contacts with a sheet of ground push out above it, never below.
class btManifoldPoint;
struct btCollisionObjectWrapper;

namespace brim::detail {

// Bullet's contact-added hook, for objects flagged with a custom material callback. A
// triangle has two sides to Bullet: a body whose middle got below a ground triangle (a car
// squeezed down by a heavy one or wedged under a wall) was pushed out underneath and fell
// through. Ground has solid earth below, so a contact from the underside is turned to the
// upper side, as deep as the body's lowest point lies under the triangle's plane.
bool GroundContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int partA, int indexA,
                        const btCollisionObjectWrapper* b, int partB, int indexB);

}  // namespace brim::detail
