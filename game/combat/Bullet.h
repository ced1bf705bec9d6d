#pragma once
#include "game/combat/FlyingProjectile.h"

namespace brim {

// A straight-flying shot: hurts the first enemy car it touches and ends in a spark.
class Bullet : public Behaviour<Bullet, FlyingProjectile> {
public:
    void Active(int id, int damage);
    void BulletDestroy();

protected:
    bool Contact(Collider& other) override;
};

}  // namespace brim
