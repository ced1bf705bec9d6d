#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace brim {

// How a surface looks. Queues above 2500 are transparent: blended, drawn after the opaque
// ones in queue order (3000 before 3001 ...) and back to front within a queue.
class Material {
public:
    Color color = Color::white();
    std::shared_ptr<Texture> mainTexture;  // none: plain colour
    Vector2 mainTextureScale{1, 1};        // tiling
    Vector2 mainTextureOffset{0, 0};       // scrolling
    int renderQueue = 2000;
    // Unlit: colour times texture, no light and no shadow on it.
    bool selfIlluminated = false;
    // Opaque surfaces cast shadows unless switched off here or on the renderer.
    bool castShadows = true;
    // Casts its shadow but is never drawn itself (a cloud's shadow over the ground).
    bool shadowOnly = false;

    static constexpr int Geometry = 2000;
    static constexpr int Transparent = 3000;

    bool transparent() const { return renderQueue > 2500; }

    static std::shared_ptr<Material> Lit(const Color& c) {
        auto m = std::make_shared<Material>();
        m->color = c;
        return m;
    }
    static std::shared_ptr<Material> SelfIlluminated(const Color& c, std::shared_ptr<Texture> tex = nullptr) {
        auto m = Lit(c);
        m->selfIlluminated = true;
        m->mainTexture = std::move(tex);
        return m;
    }
};

}  // namespace brim
