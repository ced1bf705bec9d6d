#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace brim {

class TweenPosition;

// A pickup's idle look: it spins, or its model bobs between rest and 0.3 above, or both.
class GameItemEffect : public Behaviour<GameItemEffect> {
public:
    enum class Effect { Rotate = 0, Float = 1, RotateAndFloat = 2 };
    static constexpr float FloatHeight = 0.3f;

    Effect effect = Effect::Rotate;
    Vector3 rotation{0, 1, 0};  // degrees per second about the pickup's own axes
    float rotateSpeed = 1.0f;
    Ref<TweenPosition> tweenPosition;  // on the model
    int floatState = 0;                // 0: the next bob goes up; 1: down
    float nowFloatHeight = 0.0f;
    // Kept with the template; the bobbing goes by the tween.
    float minFloatHeight = 0.0f, maxFloatHeight = 1.0f, floatSpeed = 1.0f;

    void Start() override;
    void Update() override;
    // One bob, up or down; the tween's finish starts the next.
    void Float();
};

}  // namespace brim
