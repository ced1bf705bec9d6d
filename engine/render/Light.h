#pragma once
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace brim {

// A directional light shining along its object's forward. The renderer uses the first
// active one it meets, so a lighting set-up is switched by activating its object.
class Light : public Behaviour<Light> {
public:
    Color color = Color::white();
    float intensity = 1.0f;
    bool shadows = true;
    // 1: shadowed ground gets only the ambient light; 0: no visible shadow.
    float shadowStrength = 0.8f;
};

}  // namespace brim
