#pragma once
#include "engine/ui/UITweener.h"

namespace brim {

// Fades the Widget on its object.
class TweenAlpha : public Behaviour<TweenAlpha, UITweener> {
public:
    float from = 1, to = 1;

protected:
    void OnUpdate(float t, bool isFinished) override;
};

}  // namespace brim
