/*
 * Works out on which side of the circle each live car stands and calls its poison methods from the
 * difference with the side stored in the last step.
 */
#include "game/spawning/PoisonGasTrigger.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/vehicles/Car.h"

namespace brim {

bool PoisonGasTrigger::Contains(const Vector3& centre, float radius, const Vector3& point) {
    const float dx = point.x - centre.x;
    const float dz = point.z - centre.z;
    // Comparing squares spares the root; height is ignored, and a point exactly on the edge is
    // outside.
    return dx * dx + dz * dz < radius * radius;
}

PoisonGasTrigger::Tracked* PoisonGasTrigger::Find(const Car& car) {
    for (auto& t : tracked_)
        if (t.car.get() == &car) return &t;
    return nullptr;
}

bool PoisonGasTrigger::IsInside(const Car& car) const {
    for (const auto& t : tracked_)
        if (t.car.get() == &car) return t.inside;
    return false;
}

void PoisonGasTrigger::Step(const Vector3& centre, float radius, const std::vector<Ref<Car>>& cars) {
    std::erase_if(tracked_, [](const Tracked& t) { return !t.car; });
    for (const auto& ref : cars) {
        Car* car = ref.get();
        // An inactive car keeps its stored side, so a crossing is noticed once it is active again.
        if (!car || !car->gameObject().activeInHierarchy()) continue;
        const bool inside = Contains(centre, radius, car->transform().position());
        Tracked* t = Find(*car);
        if (!t) {
            tracked_.push_back({Ref<Car>(car), inside});
            if (inside) car->PoisonStop();
            continue;
        }
        if (inside == t->inside) continue;
        // The side is stored even for a destroyed car, whose poison is not started.
        t->inside = inside;
        if (inside)
            car->PoisonStop();
        else if (!car->beDestroy)
            car->PoisonStart();
    }
}

}  // namespace brim
