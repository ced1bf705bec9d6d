#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace brim {

class Car;

// The gas circle's volume: an upright cylinder around the circle's centre. Each step it
// compares every match car with where that car stood the step before and reports only the
// crossings, as a trigger would: entering stops the poison, leaving starts it. A car first
// seen outside has never been inside, so it takes no poison until it has entered and left.
// Tested geometrically rather than by a physics trigger: a volume 5 km across would pair
// with every tile, stone and tree of the island each step.
class PoisonGasTrigger {
public:
    void Step(const Vector3& centre, float radius, const std::vector<Ref<Car>>& cars);
    void Clear() { tracked_.clear(); }
    bool IsInside(const Car& car) const;

    static bool Contains(const Vector3& centre, float radius, const Vector3& point);

private:
    struct Tracked {
        Ref<Car> car;
        bool inside = false;
    };
    Tracked* Find(const Car& car);
    std::vector<Tracked> tracked_;
};

}  // namespace brim
