#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace brim {

class Car;
class Collider;
class Scene;

// A blast: a trigger volume alive for 0.1 s that hurts every enemy car inside it once, with
// the full damage. Its size is the size of its template's volume.
class AreaDamage : public Behaviour<AreaDamage> {
public:
    static constexpr double Life = 0.1;

    int id = 0;
    int damage = 1;
    std::vector<Ref<Car>> markHitCars;

    // Note the order: damage first.
    void Active(int damage, int id);
    void DestroyObj();

    void OnTriggerEnter(Collider& other) override;

    // A blast from `templ` at `position` with the template's own rotation, armed; null
    // without a template.
    static AreaDamage* Burst(Scene& scene, const Ref<GameObject>& templ, const Vector3& position, int damage, int id);
};

}  // namespace brim
