#pragma once
#include <array>

#include "engine/core/Component.h"
#include "game/match/GameObjectPool.h"

namespace brim {

// Gathers the game's ten pools and makes each reachable from everywhere.
class GamePool : public Behaviour<GamePool> {
public:
    static constexpr std::size_t kPoolCount = 10;
    // Set in the scene, in this order: bullets, sparks, bullet smoke, explosions, heart
    // blocks, marker elements, tree particles, rockets, rocket smoke, water sprays.
    std::array<Ref<GameObjectPool>, kPoolCount> gameObjectPools;

    static Ref<GameObjectPool> bulletPool;
    static Ref<GameObjectPool> sparkParticlePool;
    static Ref<GameObjectPool> bulletSmokePool;
    static Ref<GameObjectPool> explosionPool;
    static Ref<GameObjectPool> hpUIPool;
    static Ref<GameObjectPool> flagUIPool;
    static Ref<GameObjectPool> treeParticlePool;
    static Ref<GameObjectPool> rocketPool;
    static Ref<GameObjectPool> rocketSmokePool;
    static Ref<GameObjectPool> sprayOfWaterPool;

    void Awake() override;
};

}  // namespace brim
