#pragma once
#include "engine/core/Component.h"

namespace brim {

// Full-screen blur of what the camera on the same object draws. Switched with the
// component's enabled flag; blurSize 0 shows the picture sharp, 1 fully blurred, up to 3 wider.
class BlurEffect : public Behaviour<BlurEffect> {
public:
    float blurSize = 0.0f;
    // 2: half resolution, 4: quarter. A full-size blur costs ~40 ms on a software renderer.
    int downsample = 4;

    bool active() const { return isActiveAndEnabled() && blurSize > 0.0f; }
};

}  // namespace brim
