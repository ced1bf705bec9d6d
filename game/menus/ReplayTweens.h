#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/UITweener.h"

namespace brim {

// Restarts every tween on `obj` from its beginning, as the screens do on each show.
inline void ReplayTweens(GameObject* obj) {
    if (!obj) return;
    for (const auto& c : obj->components())
        if (auto* tween = dynamic_cast<UITweener*>(c.get()); tween && c->IsAlive()) {
            tween->ResetToBeginning();
            tween->Play(true);
        }
}

}  // namespace brim
