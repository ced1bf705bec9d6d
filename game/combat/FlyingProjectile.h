#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace brim {

class Collider;
class GameObjectPool;
class ParticleControl;

// What bullets and rockets share: the owner's id and the damage, straight flight on their
// body's velocity, a pooled smoke trail, a timer that ends them, and contacts met by their
// trigger or on the path they sweep each physics step.
class FlyingProjectile : public Keyed<FlyingProjectile> {
public:
    int id = 0;  // the car that fired it
    int damage = 1;
    int moveSpeed = 90;  // metres per second
    int duration = 3;    // seconds of flight
    bool beDestroy = false;
    Ref<ParticleControl> particleControl;  // its smoke trail
    AudioClip crashSound;

    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

protected:
    FlyingProjectile() = default;
    FlyingProjectile(const FlyingProjectile&) = default;

    // Stores the owner, takes a trail from `trailPool`, flies forward, and ends by the timer
    // `endTimer` after `duration`.
    void Launch(int id, int damage, const Ref<GameObjectPool>& trailPool, const char* endTimer);
    // The first step of every end; false when it has ended already.
    bool BeginEnd(const char* endTimer);
    // The last: the trail stays behind and the projectile goes back to `ownPool`.
    void FinishEnd(const Ref<GameObjectPool>& ownPool);
    // True when the projectile ends on `other`.
    virtual bool Contact(Collider& other) = 0;
};

}  // namespace brim
