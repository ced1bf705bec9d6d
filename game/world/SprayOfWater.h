#pragma once
#include "engine/core/Component.h"

namespace brim {

// The spray thrown up behind a car in water; it outlives its car's contact by a second so
// the last drops fall.
class SprayOfWater : public Behaviour<SprayOfWater> {
public:
    static constexpr double LingerSeconds = 1.0;

    void Active() {}
    // Detaches the spray from its car, stops its emission and removes it a second later.
    void DestroySprayOfWater();
};

}  // namespace brim
