/*
 * Copies the pools set in the scene into static references, so other code can reach a pool without
 * finding this component.
 */
#include "game/match/GamePool.h"

namespace brim {

Ref<GameObjectPool> GamePool::bulletPool;
Ref<GameObjectPool> GamePool::sparkParticlePool;
Ref<GameObjectPool> GamePool::bulletSmokePool;
Ref<GameObjectPool> GamePool::explosionPool;
Ref<GameObjectPool> GamePool::hpUIPool;
Ref<GameObjectPool> GamePool::flagUIPool;
Ref<GameObjectPool> GamePool::treeParticlePool;
Ref<GameObjectPool> GamePool::rocketPool;
Ref<GameObjectPool> GamePool::rocketSmokePool;
Ref<GameObjectPool> GamePool::sprayOfWaterPool;

// The array position alone decides which pool gets which role, so a new order in the scene must be
// matched here. A second GamePool that wakes replaces all ten references.
void GamePool::Awake() {
    bulletPool = gameObjectPools[0];
    sparkParticlePool = gameObjectPools[1];
    bulletSmokePool = gameObjectPools[2];
    explosionPool = gameObjectPools[3];
    hpUIPool = gameObjectPools[4];
    flagUIPool = gameObjectPools[5];
    treeParticlePool = gameObjectPools[6];
    rocketPool = gameObjectPools[7];
    rocketSmokePool = gameObjectPools[8];
    sprayOfWaterPool = gameObjectPools[9];
}

}  // namespace brim
