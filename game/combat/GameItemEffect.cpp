#include "game/combat/GameItemEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/TweenPosition.h"

namespace brim {

void GameItemEffect::Start() {
    if (tweenPosition) {
        nowFloatHeight = tweenPosition->transform().localPosition().y;
        tweenPosition->onFinished.push_back([self = Ref<GameItemEffect>(this)] {
            if (self) self->Float();
        });
    }
    if (effect != Effect::Rotate) Float();
}

void GameItemEffect::Float() {
    if (!tweenPosition) return;
    const Vector3 rest = Vector3::zero();
    const Vector3 top{0.0f, FloatHeight, 0.0f};
    if (floatState == 0) {
        floatState = 1;
        tweenPosition->from = rest;
        tweenPosition->to = top;
    } else {
        floatState = 0;
        tweenPosition->from = top;
        tweenPosition->to = rest;
    }
    tweenPosition->ResetToBeginning();
    tweenPosition->Play(true);
}

void GameItemEffect::Update() {
    if (effect == Effect::Float) return;
    transform().Rotate(rotation * (time().deltaTime * rotateSpeed), Space::Self);
}

}  // namespace brim
