#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace brim {

class HpUI;

// Links a car to its heart block.
class CarUIs : public Behaviour<CarUIs> {
public:
    Ref<HpUI> hpUI;

    void InstantiateHpUI(int numberPerLayer, int maxHp);
    void SetHp(int nowHp);
    void RecycleHpUI();
};

}  // namespace brim
