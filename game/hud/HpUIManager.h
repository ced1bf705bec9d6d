#pragma once
#include "engine/core/Component.h"

namespace brim {

class HpUI;
class Transform;

// The parent of every heart block (tag "HpUIManager"); its pose and scale set how big the
// blocks look in the world.
class HpUIManager : public Behaviour<HpUIManager> {
public:
    // A block from the heart-block pool under this object; null without a pool.
    HpUI* InstantiateHpUI(Transform& par);
};

}  // namespace brim
