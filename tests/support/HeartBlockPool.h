#pragma once
// The heart-block pool a car's hearts come from: a block template (HpUI with its hearts
// root and a bare heart) pooled in GamePool's heart slot, as the scene assembly makes it.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/hud/HpUI.h"
#include "game/match/GameObjectPool.h"
#include "game/match/GamePool.h"

namespace brim::testkit {

inline GameObjectPool& BuildHeartBlockPool(Scene& s, int capacity) {
    GameObject& heart = s.CreateTemplate("Heart");
    GameObject& block = s.CreateTemplate("HpUI");
    auto& hp = block.AddComponent<HpUI>();
    hp.heartsRoot = &s.CreateObject("HeartsRoot", &block);
    hp.heartUI_Template = &heart;
    GameObject& pools = s.CreateObject("GamePool");
    auto& gamePool = pools.AddComponent<GamePool>();
    auto& pool = s.CreateObject("HpUIPool", &pools).AddComponent<GameObjectPool>();
    pool.objTemplate = &block;
    pool.maxInitializationCount = capacity;
    gamePool.gameObjectPools[4] = &pool;
    return pool;
}

}  // namespace brim::testkit
