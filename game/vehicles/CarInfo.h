#pragma once
#include <string>

#include "engine/core/Component.h"

namespace brim {

// What the car store shows for a model.
class CarInfo : public Behaviour<CarInfo> {
public:
    std::string carName;  // localisation key of the name
    int hp = 0;           // hearts shown
    int hitRate = 0;      // percent
    std::string stunt;    // localisation key of the special trait
    int money = 0;        // price in coins
};

}  // namespace brim
