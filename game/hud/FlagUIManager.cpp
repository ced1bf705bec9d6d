#include "game/hud/FlagUIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/hud/FlagUI.h"
#include "game/match/GamePool.h"

namespace brim {

FlagUI* FlagUIManager::InstantiateFlagUI(FlagType flagType, bool /*isHideRealFlag*/) {
    if (!GamePool::flagUIPool) return nullptr;
    GameObject* marker = GamePool::flagUIPool->Spawn();
    if (!marker) return nullptr;
    auto* ui = marker->GetComponent<FlagUI>();
    if (!ui) {
        Log::Warning("marker pool template has no FlagUI");
        GamePool::flagUIPool->Recycle(*marker);
        return nullptr;
    }
    marker->transform().SetParent(&transform(), false);
    marker->transform().SetLocalScale(Vector3::one());
    ui->Initialize(flagType, false);
    return ui;
}

}  // namespace brim
