#pragma once
#include "engine/core/GameObject.h"
#include "game/combat/FlyingProjectile.h"

namespace brim {

// A straight-flying rocket: bursts into a blast on the first solid thing it touches, on any
// bullet or rocket, or where it is at the end of its life. It never hurts a car directly.
class Rocket : public Behaviour<Rocket, FlyingProjectile> {
public:
    Ref<GameObject> areaDamage;  // the blast's template

    void Active(int id, int damage);
    void RocketDestroy();

protected:
    bool Contact(Collider& other) override;
};

}  // namespace brim
