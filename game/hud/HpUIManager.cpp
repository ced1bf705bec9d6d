#include "game/hud/HpUIManager.h"

#include "engine/core/GameObject.h"
#include "game/hud/HpUI.h"
#include "game/match/GamePool.h"

namespace brim {

HpUI* HpUIManager::InstantiateHpUI(Transform& /*par*/) {
    if (!GamePool::hpUIPool) return nullptr;
    GameObject* block = GamePool::hpUIPool->Spawn();
    if (!block) return nullptr;
    block->transform().SetParent(&transform(), false);
    block->transform().SetLocalScale(Vector3::one());
    return block->GetComponent<HpUI>();
}

}  // namespace brim
