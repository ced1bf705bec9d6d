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

    // Copies of the collider share the mesh, and the search tree Bullet needs for it.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const Mesh* mesh() const { return mesh_.get(); }
    // The mesh is the top of solid ground, as a heightfield is: whatever touches it is pushed
    // out above it, even a body whose middle got below the sheet.
    bool solidBelow = false;
    // Builds the search tree now rather than when the collider first joins a world: a big
    // mesh takes milliseconds, which a frame must not pay while ground streams in.
    void Prepare() const;

    ShapeKey shapeKey() const override;
    std::unique_ptr<detail::ColliderShape> BuildShape(const Vector3& scale) const override;
    bool concave() const override { return true; }

private:
    struct Tree;
    struct TreeSlot {
        std::shared_ptr<Tree> tree;
    };
    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<TreeSlot> slot_;
    float version_ = 0.0f;
};

}  // namespace brim
