#pragma once
#include "engine/core/Component.h"

namespace brim {

// Floats its object up and down with smooth noise over the game clock.
class PerlinNoise : public Behaviour<PerlinNoise> {
public:
    float flyHeight = 0.0f;    // base height
    float heightScale = 1.0f;  // amplitude
    float xScale = 1.0f;       // speed
    bool reverse = false;      // mirror the offset: 1 − heightScale × noise

    void Update() override { UpDown(); }
    void UpDown();
};

}  // namespace brim
