#pragma once
#include "engine/core/Math.h"
#include "engine/ui/UITweener.h"

namespace brim {

// Moves the transform's localPosition; works on 3D objects too.
class TweenPosition : public Behaviour<TweenPosition, UITweener> {
public:
    Vector3 from, to;

protected:
    void OnUpdate(float t, bool isFinished) override;
};

}  // namespace brim
