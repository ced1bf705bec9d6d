#include "game/combat/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/audio/AudioManager.h"
#include "game/combat/ParticleControl.h"
#include "game/combat/ProjectileContact.h"
#include "game/match/GamePool.h"
#include "game/vehicles/Car.h"

namespace brim {

void Bullet::Active(int _id, int _damage) {
    Launch(_id, _damage, GamePool::bulletSmokePool, "BulletDestroy");
    Invoke("BulletDestroy", duration, [this] { BulletDestroy(); });
}

void Bullet::BulletDestroy() {
    if (!BeginEnd("BulletDestroy")) return;
    if (GamePool::sparkParticlePool)
        if (GameObject* spark = GamePool::sparkParticlePool->Spawn(transform().position(), Vector3{270.0f, 0.0f, 0.0f}))
            if (auto* control = spark->GetComponent<ParticleControl>()) control->Active();
    FinishEnd(GamePool::bulletPool);
}

bool Bullet::Contact(Collider& other) {
    using Kind = ProjectileContact::Kind;
    const ProjectileContact c = ProjectileContact::Classify(other, id);
    switch (c.kind) {
        case Kind::OwnCar:
        case Kind::PassThrough: return false;
        case Kind::Bullet:
        case Kind::Rocket:
            if (c.sameOwner) return false;
            BulletDestroy();
            ProjectileContact::Reciprocate(other, *this);
            return true;
        case Kind::EnemyCar:
            c.car->BeHit(damage, id);
            AudioManager::PlayAudioClip_OneShot(scene(), crashSound, transform().position(), 30.0f, 1.0f);
            break;
        case Kind::Solid: break;
    }
    BulletDestroy();
    return true;
}

}  // namespace brim
