/*
 * Builds Bullet's triangle mesh and its ray index from plain vertex and index lists. SetMesh
 * stores the lists and drops any earlier tree, Prepare builds the tree once, and BuildShape wraps
 * that tree in a scaled shape for one collider, so many placements cost one build.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/MeshRayIndex.h"

namespace brim {

// The triangle arrays and the tree over them, built once per mesh.
struct MeshCollider::Tree {
    // The order matters on destruction: arrays reads the two vectors, shape reads arrays and rays
    // reads shape, so the later members must go first.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<detail::MeshRayIndex> rays;
};

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    // Drops a tail that makes no whole triangle: 8 indices become 6.
    triangles.resize(triangles.size() - triangles.size() % 3);
    mesh_ = std::make_shared<const Mesh>(Mesh{std::move(vertices), std::move(triangles)});
    // A fresh slot, not a cleared one: copies of the collider still hold the old slot with the old
    // mesh.
    slot_ = std::make_shared<TreeSlot>();
    version_ += 1.0f;
}

void MeshCollider::Prepare() const {
    if (!mesh_ || mesh_->triangles.empty() || !slot_ || slot_->tree) return;
    auto tree = std::make_shared<Tree>();
    const int vertexCount = static_cast<int>(mesh_->vertices.size());
    for (const Vector3& v : mesh_->vertices) tree->vertices.insert(tree->vertices.end(), {v.x, v.y, v.z});
    // An index outside the vertex list becomes 0, so Bullet does not read past the array.
    for (int i : mesh_->triangles) tree->indices.push_back(i >= 0 && i < vertexCount ? i : 0);
    tree->arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(tree->indices.size() / 3), tree->indices.data(), 3 * static_cast<int>(sizeof(int)),
        vertexCount, tree->vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
    tree->shape = std::make_unique<btBvhTriangleMeshShape>(tree->arrays.get(), true);
    tree->rays = std::make_unique<detail::MeshRayIndex>(*tree->shape);
    slot_->tree = std::move(tree);
}

Collider::ShapeKey MeshCollider::shapeKey() const {
    return {4, version_, static_cast<float>(mesh_ ? mesh_->triangles.size() : 0), solidBelow ? 1.0f : 0.0f, 0, 0, 0, 0};
}

std::unique_ptr<detail::ColliderShape> MeshCollider::BuildShape(const Vector3& scale) const {
    Prepare();
    if (!slot_ || !slot_->tree) return nullptr;
    auto out = std::make_unique<detail::ColliderShape>();
    // Each placement gets its own wrapper, so its user pointer names its own collider.
    out->shape = std::make_unique<btScaledBvhTriangleMeshShape>(slot_->tree->shape.get(), bt::ToBt(scale));
    // Keeps the tree alive for this shape even after SetMesh has replaced the slot.
    out->shared = slot_->tree;
    out->rays = slot_->tree->rays.get();
    out->solidBelow = solidBelow;
    return out;
}

}  // namespace brim
