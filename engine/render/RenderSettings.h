#pragma once
#include "engine/render/Color.h"

namespace brim {

// Scene-wide look, reached through the scene as a service.
struct RenderSettings {
    Color ambientLight{0.5451f, 0.5451f, 0.5451f, 1.0f};
    // The quality switch: shadows cost a second pass over the casters.
    bool shadows = true;
    // Shadows are drawn this far in front of the camera (world units).
    float shadowDistance = 150.0f;
    // The map covers only what the view shows of the ground, so this is sharp enough.
    int shadowMapSize = 1024;
};

}  // namespace brim
