#pragma once
#include "engine/core/Object.h"

namespace brim {

class Wheel;

// One axle of a car: its two wheels, whether it is driven and whether it steers.
struct AxleInfo {
    Ref<Wheel> leftWheel;
    Ref<Wheel> rightWheel;
    bool motor = false;
    bool steering = false;
};

}  // namespace brim
