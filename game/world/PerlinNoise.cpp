/*
 * Sets the object's height from a noise sample taken at the scaled game time, leaving x and z
 * alone.
 */
#include "game/world/PerlinNoise.h"

#include "engine/core/GameObject.h"
#include "engine/core/Noise.h"
#include "engine/core/Time.h"

namespace brim {

void PerlinNoise::UpDown() {
    float n = PerlinNoise2D(static_cast<float>(time().time) * xScale, 0.0f);
    float offset = heightScale * n;
    // With heightScale 1, noise 0.25 gives 0.75 instead of 0.25.
    if (reverse) offset = 1.0f - heightScale * n;
    Vector3 p = transform().position();
    p.y = flyHeight + offset;
    transform().SetPosition(p);
}

}  // namespace brim
