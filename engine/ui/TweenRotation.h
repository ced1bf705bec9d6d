#pragma once
#include "engine/core/Math.h"
#include "engine/ui/UITweener.h"

namespace brim {

// Turns the transform through local Euler angles (degrees, each axis interpolated).
class TweenRotation : public Behaviour<TweenRotation, UITweener> {
public:
    Vector3 from, to;

protected:
    void OnUpdate(float t, bool isFinished) override;
};

}  // namespace brim
