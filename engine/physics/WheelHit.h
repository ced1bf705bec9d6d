#pragma once
#include "engine/core/Math.h"

namespace brim {

class Collider;

// Where a wheel touches the ground in the last step.
struct WheelHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0.0f;         // suspension force, newtons
    float forwardSlip = 0.0f;   // positive when driving harder than the grip, negative braking
    float sidewaysSlip = 0.0f;  // sideways over forward speed at the contact
};

}  // namespace brim
