#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Matrix4.h"

namespace brim {

// Where the frame's shadows can fall. Each caster's box, seen from the light, throws its
// shadow straight along the light: anything behind it within its outline may be darkened,
// anything else is lit. A surface none of them can reach draws without looking the shadow
// map up, for the same picture.
class ShadowReach {
public:
    // `toLight` turns the world into the light's space, where the light travels along +z;
    // `map` is the box the shadow map covers there (outside it everything is lit); `margin`
    // widens every outline by what the map's filter reaches.
    void Begin(const Quaternion& toLight, const Bounds& map, float margin);
    // Nothing casts: no surface is reached.
    void Clear();
    void AddCaster(const Bounds& world);
    // Whether any caster's shadow can fall inside this world box.
    bool Reaches(const Bounds& world) const;

private:
    Matrix4 toLight_;
    Bounds map_;
    float margin_ = 0.0f;
    std::vector<Bounds> casters_;  // in the light's space, widened
};

}  // namespace brim
