#pragma once
// Internal: a Bullet shape with whatever storage it points into.
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

namespace brim::detail {

class MeshRayIndex;

struct ColliderShape {
    std::unique_ptr<btCollisionShape> shape;
    // Meshes: the unscaled triangle shape and arrays that `shape` scales, shared by copies.
    std::shared_ptr<const void> shared;
    // Meshes: their triangles by cells, for the wheels' rays; lives in `shared`.
    const MeshRayIndex* rays = nullptr;
    // Rough volume for sharing mass between the colliders of one body.
    float volume = 0.0f;
    // The top of solid ground: contacts push out above it (GroundContact).
    bool solidBelow = false;
};

}  // namespace brim::detail
