#pragma once
#include "engine/core/Math.h"
#include "engine/ui/UITweener.h"

namespace brim {

// Scales the transform (localScale).
class TweenScale : public Behaviour<TweenScale, UITweener> {
public:
    Vector3 from{1, 1, 1}, to{1, 1, 1};

protected:
    void OnUpdate(float t, bool isFinished) override;
};

}  // namespace brim
