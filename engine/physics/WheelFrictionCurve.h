#pragma once

namespace brim {

// Tyre grip against slip: rises linearly to the extremum, falls to the asymptote and stays
// there. The value is a multiple of the wheel's load; `stiffness` scales the whole curve.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    float Evaluate(float slip) const;
    static WheelFrictionCurve Forward() { return {}; }
    static WheelFrictionCurve Sideways() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }
};

}  // namespace brim
