/*
 * Supplies pooled heart blocks and, in each LateUpdate, switches the hearts' layer on or off in
 * the main camera according to the game state.
 */
#include "game/hud/HpUIManager.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/hud/HpUI.h"
#include "game/match/GameManager.h"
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

void HpUIManager::LateUpdate() {
    Camera* cam = Camera::Main(scene());
    if (!cam) return;
    const unsigned bit = 1u << HeartsLayer;
    const bool playing = GameManager::gameState == GameState::Start || GameManager::gameState == GameState::Pause;
    // Only bit 15 changes, so the camera's other layers stay as they are; a paused match still
    // counts as playing.
    cam->cullingMask = playing ? cam->cullingMask | bit : cam->cullingMask & ~bit;
}

}  // namespace brim
