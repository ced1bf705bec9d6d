#include "game/combat/Rocket.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/audio/AudioManager.h"
#include "game/combat/AreaDamage.h"
#include "game/combat/ProjectileContact.h"
#include "game/match/GamePool.h"

namespace brim {

void Rocket::Active(int _id, int _damage) {
    Launch(_id, _damage, GamePool::rocketSmokePool, "RocketDestroy");
    Invoke("RocketDestroy", duration, [this] { RocketDestroy(); });
}

void Rocket::RocketDestroy() {
    if (!BeginEnd("RocketDestroy")) return;
    AreaDamage::Burst(scene(), areaDamage, transform().position(), damage, id);
    FinishEnd(GamePool::rocketPool);
}

bool Rocket::Contact(Collider& other) {
    using Kind = ProjectileContact::Kind;
    switch (ProjectileContact::Classify(other, id).kind) {
        case Kind::OwnCar:
        case Kind::PassThrough: return false;
        case Kind::EnemyCar:
            AudioManager::PlayAudioClip_OneShot(scene(), crashSound, transform().position(), 150.0f, 1.0f);
            break;
        case Kind::Bullet:
        case Kind::Rocket:
            RocketDestroy();
            ProjectileContact::Reciprocate(other, *this);
            return true;
        case Kind::Solid: break;
    }
    RocketDestroy();
    return true;
}

}  // namespace brim
