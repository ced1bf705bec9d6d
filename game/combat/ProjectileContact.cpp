#include "game/combat/ProjectileContact.h"

#include <array>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Bullet.h"
#include "game/combat/Rocket.h"
#include "game/vehicles/Car.h"

namespace brim {

namespace {
constexpr std::array<std::string_view, 5> kPassThroughTags = {"Item", "Grenade", "SoundTrigger", "QiPaoTrigger",
                                                              "River"};

template <class Projectile>
bool SameOwner(const Collider& other, int ownerId) {
    const auto* p = other.gameObject().GetComponentInParent<Projectile>();
    return p && p->id == ownerId;
}
}  // namespace

Car* CarOf(const Collider& collider) {
    Rigidbody* body = collider.attachedRigidbody();
    return body ? body->gameObject().GetComponent<Car>() : nullptr;
}

ProjectileContact ProjectileContact::Classify(const Collider& other, int ownerId) {
    ProjectileContact c;
    if (other.CompareTag("CarBody")) {
        c.car = CarOf(other);
        if (c.car) c.kind = c.car->id == ownerId ? Kind::OwnCar : Kind::EnemyCar;
        return c;
    }
    if (other.CompareTag("Bullet")) {
        c.kind = Kind::Bullet;
        c.sameOwner = SameOwner<Bullet>(other, ownerId);
        return c;
    }
    if (other.CompareTag("Rocket")) {
        c.kind = Kind::Rocket;
        c.sameOwner = SameOwner<Rocket>(other, ownerId);
        return c;
    }
    for (std::string_view tag : kPassThroughTags)
        if (other.CompareTag(tag)) {
            c.kind = Kind::PassThrough;
            return c;
        }
    // Detection spheres, car cores, blasts and the gas are volumes, not things to hit.
    if (other.isTrigger) c.kind = Kind::PassThrough;
    return c;
}

void ProjectileContact::Reciprocate(Collider& other, Component& self) {
    auto* own = self.gameObject().GetComponent<Collider>();
    if (!own) return;
    if (auto* bullet = other.gameObject().GetComponentInParent<Bullet>(); bullet && !bullet->beDestroy)
        bullet->OnTriggerEnter(*own);
    else if (auto* rocket = other.gameObject().GetComponentInParent<Rocket>(); rocket && !rocket->beDestroy)
        rocket->OnTriggerEnter(*own);
}

}  // namespace brim
