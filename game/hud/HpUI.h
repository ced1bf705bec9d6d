#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace brim {

// A car's block of hearts: one per health point, in centred rows of numberPerLayer, the
// first row at the bottom. It is rebuilt on every change and follows its car.
class HpUI : public Behaviour<HpUI> {
public:
    // Local units of heartsRoot between hearts, across and between rows.
    static constexpr float Spacing = 320.0f;

    int nowHp = 0;
    Ref<GameObject> heartUI_Template;
    std::vector<Ref<GameObject>> hearts;
    Ref<GameObject> heartsRoot;
    int numberPerLayer = 5;
    Ref<GameObject> followTarget;
    int roundTimes = 0;

    void Initialize(int numberPerLayer, int nowHp, GameObject* followTarget);
    void SetNowHp(int nowHp);
    GameObject* InstantiateHeartUI();
    void Recycle();

    // The local positions SetHeartUIPosition gives, in heart order.
    static std::vector<Vector3> HeartPositions(int nowHp, int numberPerLayer);

    void LateUpdate() override;

private:
    void InitializeHeartUI();
    void SetHeartUIPosition();
};

}  // namespace brim
