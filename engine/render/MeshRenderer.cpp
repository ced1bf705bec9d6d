/*
 * Copies the shared material on the first call and keeps that copy; with none set, it makes a
 * default Material.
 */
#include "engine/render/MeshRenderer.h"

namespace brim {

Material& MeshRenderer::material() {
    if (!ownsMaterial_ || !sharedMaterial) {
        sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

}  // namespace brim
