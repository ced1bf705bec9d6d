#pragma once
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace brim {

// A static triangle mesh (ground pieces, buildings). On a Rigidbody's tree it is left out of
// the body: moving concave meshes are not supported.
class MeshCollider : public Behaviour<MeshCollider, Collider> {
public:
    struct Mesh {
        std::vector<Vector3> vertices;
        std::vector<int> triangles;  // three vertex indices per triangle
    };

    // Copies of the collider share the mesh.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const Mesh* mesh() const { return mesh_.get(); }

    ShapeKey shapeKey() const override;
    std::unique_ptr<detail::ColliderShape> BuildShape(const Vector3& scale) const override;

private:
    std::shared_ptr<const Mesh> mesh_;
    float version_ = 0.0f;
};

}  // namespace brim
