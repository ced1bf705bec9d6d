#include "game/combat/AreaDamage.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/combat/ParticleControl.h"
#include "game/combat/ProjectileContact.h"
#include "game/match/GamePool.h"
#include "game/vehicles/Car.h"

namespace brim {

void AreaDamage::Active(int _damage, int _id) {
    damage = _damage;
    id = _id;
    Invoke("DestroyObj", Life, [this] { DestroyObj(); });
}

void AreaDamage::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("CarBody")) return;
    Car* car = CarOf(other);
    if (!car || car->id == id) return;
    if (std::any_of(markHitCars.begin(), markHitCars.end(), [car](const Ref<Car>& c) { return c.get() == car; }))
        return;
    markHitCars.emplace_back(car);
    car->BeHit(damage, id);
}

void AreaDamage::DestroyObj() {
    if (GamePool::explosionPool)
        if (GameObject* fx = GamePool::explosionPool->Spawn(transform().position(), Vector3{270.0f, 0.0f, 0.0f}))
            if (auto* control = fx->GetComponent<ParticleControl>()) control->Active();
    scene().Destroy(gameObject());
}

AreaDamage* AreaDamage::Burst(Scene& scene, const Ref<GameObject>& templ, const Vector3& position, int damage, int id) {
    if (!templ) return nullptr;
    GameObject& blast = scene.Instantiate(*templ, position, templ->transform().rotation());
    auto* area = blast.GetComponent<AreaDamage>();
    if (area) area->Active(damage, id);
    return area;
}

}  // namespace brim
