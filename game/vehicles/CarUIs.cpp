/*
 * Creates, updates and gives back the car's heart display through the scene's tagged manager;
 * without a manager hpUI stays unset and later calls do nothing.
 */
#include "game/vehicles/CarUIs.h"

#include "engine/core/Scene.h"
#include "game/hud/HpUI.h"
#include "game/hud/HpUIManager.h"

namespace brim {

void CarUIs::InstantiateHpUI(int numberPerLayer, int maxHp) {
    GameObject* managerObj = scene().FindWithTag("HpUIManager");
    HpUIManager* manager = managerObj ? managerObj->GetComponent<HpUIManager>() : nullptr;
    if (!manager) return;
    hpUI = manager->InstantiateHpUI(transform());
    if (hpUI) hpUI->Initialize(numberPerLayer, maxHp, &gameObject());
}

void CarUIs::SetHp(int nowHp) {
    if (hpUI) hpUI->SetNowHp(nowHp);
}

void CarUIs::RecycleHpUI() {
    if (hpUI) hpUI->Recycle();
    // Letting go here turns a late SetHp into a no-op.
    hpUI = nullptr;
}

}  // namespace brim
