#pragma once

namespace brim {

// Which pool a particle effect goes back to.
enum class ParticleType {
    Tree = 0,
    BulletSmoke = 1,
    Spark = 2,
    Explosion = 3,
    RocketSmoke = 4,
    SprayOfWater = 5,
    ItemBeHitParticle = 6
};

}  // namespace brim
