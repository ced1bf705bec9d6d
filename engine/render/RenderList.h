#pragma once
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/Matrix4.h"

namespace brim {

class BlurEffect;
class Camera;
class GameObject;
class Light;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class Scene;

// What one frame can draw: everything active, with world matrices, found in one walk
// of the scene. Inactive subtrees are skipped whole.
class RenderList {
public:
    struct Item {
        MeshRenderer* renderer;
        const Mesh* mesh;
        const Material* material;
        Matrix4 model;
        Bounds bounds;  // world
        int layer;
    };
    struct Emitter {
        ParticleSystem* system;
        Matrix4 pose;  // position and rotation only: local-space particles are placed with it
        int layer;
    };

    void Gather(const Scene& scene);

    std::vector<Item> items;
    std::vector<Emitter> emitters;
    std::vector<Camera*> cameras;  // enabled, by depth
    Light* light = nullptr;        // the first enabled light

    // Indices of items on the mask's layers and inside the frustum.
    void Cull(const Frustum& f, unsigned layerMask, std::vector<int>& out) const;

private:
    void Walk(const GameObject& obj, const Matrix4& parent);
};

}  // namespace brim
