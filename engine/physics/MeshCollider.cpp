#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderShape.h"

namespace brim {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    triangles.resize(triangles.size() - triangles.size() % 3);
    mesh_ = std::make_shared<const Mesh>(Mesh{std::move(vertices), std::move(triangles)});
    version_ += 1.0f;
}

Collider::ShapeKey MeshCollider::shapeKey() const {
    return {4, version_, static_cast<float>(mesh_ ? mesh_->triangles.size() : 0), 0, 0, 0, 0, 0};
}

std::unique_ptr<detail::ColliderShape> MeshCollider::BuildShape(const Vector3& scale) const {
    if (!mesh_ || mesh_->triangles.empty()) return nullptr;
    auto out = std::make_unique<detail::ColliderShape>();
    const int vertexCount = static_cast<int>(mesh_->vertices.size());
    for (const Vector3& v : mesh_->vertices) {
        out->vertices.push_back(v.x);
        out->vertices.push_back(v.y);
        out->vertices.push_back(v.z);
    }
    for (int i : mesh_->triangles) out->indices.push_back(i >= 0 && i < vertexCount ? i : 0);
    out->mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(out->indices.size() / 3), out->indices.data(), 3 * static_cast<int>(sizeof(int)),
        vertexCount, out->vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
    auto tri = std::make_unique<btBvhTriangleMeshShape>(out->mesh.get(), true);
    if (scale == Vector3::one()) {
        out->shape = std::move(tri);
    } else {
        out->shape = std::make_unique<btScaledBvhTriangleMeshShape>(tri.get(), bt::ToBt(scale));
        out->inner = std::move(tri);
    }
    return out;
}

}  // namespace brim
