/*
 * Maps a slip of either sign to a grip multiple by straight pieces.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <cmath>

namespace brim {

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    float v;
    if (extremumSlip <= 0.0f || s >= asymptoteSlip) {
        v = s >= asymptoteSlip ? asymptoteValue : extremumValue;
    } else if (s <= extremumSlip) {
        v = extremumValue * s / extremumSlip;
    } else {
        // The tests above leave extremumSlip < s < asymptoteSlip, so the divisor is positive.
        // Forward() at slip 0.6: t 0.5, v 0.75.
        float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        v = extremumValue + (asymptoteValue - extremumValue) * t;
    }
    return v * stiffness;
}

}  // namespace brim
