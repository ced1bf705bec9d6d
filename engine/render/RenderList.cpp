/*
 * Flattens a scene into the lists one frame draws from. Gather empties them and sends Walk down
 * the tree depth first, each object's world matrix being passed on to its children. Cull then
 * picks items by layer and frustum, giving indices that hold only until items is next changed. The
 * lists keep bare pointers and own nothing, so the scene's objects must outlive their use.
 */
#include "engine/render/RenderList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace brim {

void RenderList::Gather(const Scene& scene) {
    items.clear();
    emitters.clear();
    cameras.clear();
    light = nullptr;
    const Matrix4 identity;
    for (const auto& root : scene.roots()) Walk(*root, identity);
    // Stable, so cameras of equal depth keep the order the walk found them in.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void RenderList::Walk(const GameObject& obj, const Matrix4& parent) {
    if (!obj.activeInHierarchy()) return;
    const Transform& t = obj.transform();
    const Matrix4 model = parent * Matrix4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    for (const auto& c : obj.components()) {
        Component* comp = c.get();
        if (!comp->IsAlive() || !comp->enabled()) continue;
        // By class key: a dynamic_cast walks type names, four times for every component of
        // every object in every frame.
        if (comp->HasTypeKey(MeshRenderer::ClassKey())) {
            // The cast itself checks nothing; the key match is what makes it valid.
            auto* r = static_cast<MeshRenderer*>(comp);
            if (r->mesh && r->sharedMaterial && !r->mesh->indices.empty())
                items.push_back({r, r->mesh.get(), r->sharedMaterial.get(), model, r->mesh->bounds().Transformed(model), obj.layer});
        } else if (comp->HasTypeKey(ParticleSystem::ClassKey())) {
            auto* p = static_cast<ParticleSystem*>(comp);
            if (p->particleCount() > 0)
                emitters.push_back({p, Matrix4::TRS(t.position(), t.rotation(), Vector3::one()), obj.layer});
        } else if (comp->HasTypeKey(Camera::ClassKey())) {
            cameras.push_back(static_cast<Camera*>(comp));
        } else if (comp->HasTypeKey(Light::ClassKey())) {
            // With several lights, an object's own comes before its children's, and earlier roots
            // before later ones.
            if (!light) light = static_cast<Light*>(comp);
        }
    }
    for (const auto& child : obj.children()) Walk(*child, model);
}

void RenderList::Cull(const Frustum& f, unsigned layerMask, std::vector<int>& out) const {
    out.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        // Layer 3 tests the mask bit worth 8. Masking with 31 keeps the shift defined, so layer 33
        // counts as layer 1.
        if (!(layerMask & (1u << (static_cast<unsigned>(it.layer) & 31u)))) continue;
        if (f.Intersects(it.bounds)) out.push_back(static_cast<int>(i));
    }
}

}  // namespace brim
