#pragma once
#include "engine/core/Component.h"

namespace brim {

class HpUI;
class Transform;

// The parent of every heart block (tag "HpUIManager"); its pose and scale set how big the
// blocks look in the world. Hearts are drawn only while a match is being played: on the menu
// and the end screens a strong car's block would print over the titles.
class HpUIManager : public Behaviour<HpUIManager> {
public:
    // The drawing layer of the hearts, which no collider uses.
    static constexpr int HeartsLayer = 15;

    void LateUpdate() override;
    // A block from the heart-block pool under this object; null without a pool.
    HpUI* InstantiateHpUI(Transform& par);
};

}  // namespace brim
