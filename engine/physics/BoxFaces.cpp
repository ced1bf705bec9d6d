/*
 * Works out a box's polyhedral faces once for each distinct set of dimensions and hands copies to
 * later boxes that match.
 */
#include "engine/physics/BoxFaces.h"

#include <cstring>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>

namespace brim::detail {

namespace {
// Comparing bits gives the map a strict order even for NaN, and only exactly equal floats share an
// entry; 0 and -0 count as different.
std::uint32_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
}  // namespace

BoxFaces::BoxFaces() = default;
BoxFaces::~BoxFaces() = default;

void BoxFaces::Give(btBoxShape& box) {
    if (box.getConvexPolyhedron()) return;
    const btVector3 half = box.getHalfExtentsWithoutMargin();
    const btVector3 scale = box.getLocalScaling();
    const Key key{Bits(half.x()),  Bits(half.y()),  Bits(half.z()), Bits(box.getMargin()),
                  Bits(scale.x()), Bits(scale.y()), Bits(scale.z())};
    if (auto it = bySize_.find(key); it != bySize_.end()) {
        box.setPolyhedralFeatures(*it->second);
        return;
    }
    box.initializePolyhedralFeatures();
    // The map keeps its own copy, so the entry outlives the box it came from.
    if (const btConvexPolyhedron* faces = box.getConvexPolyhedron())
        bySize_.emplace(key, std::make_unique<btConvexPolyhedron>(*faces));
}

}  // namespace brim::detail
