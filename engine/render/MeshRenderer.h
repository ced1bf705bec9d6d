#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace brim {

// Draws a mesh with a material at its object's transform.
class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)), sharedMaterial(std::move(mat)) {}
    // A copy shares the material until it asks for its own through material().
    MeshRenderer(const MeshRenderer& o) : Behaviour(o), mesh(o.mesh), sharedMaterial(o.sharedMaterial), castShadows(o.castShadows), receiveShadows(o.receiveShadows) {}

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> sharedMaterial;
    bool castShadows = true;
    bool receiveShadows = true;

    // This renderer's own material: copied from the shared one the first time, so changing
    // one car's colour does not paint every car made from the same template.
    Material& material();
    void SetMaterial(std::shared_ptr<Material> m) {
        sharedMaterial = std::move(m);
        ownsMaterial_ = true;
    }

private:
    bool ownsMaterial_ = false;
};

}  // namespace brim
