#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace brim {

enum class TweenStyle { Once, Loop, PingPong };
enum class TweenMethod { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };

// Animates one value over `duration` seconds after `delay`. An enabled tween is a running one;
// a Once tween disables itself at its end. Scaled clock unless ignoreTimeScale, so pauses
// (time scale 0) freeze it.
class UITweener : public Keyed<UITweener> {
public:
    float duration = 1, delay = 0;
    TweenMethod method = TweenMethod::Linear;
    TweenStyle style = TweenStyle::Once;
    bool ignoreTimeScale = false;
    std::vector<std::function<void()>> onFinished;  // called when a Once tween reaches its end (forward or reverse)

    float tweenFactor() const { return factor_; }
    bool forward() const { return amountPerDelta() >= 0; }
    // Factor back to the start of the current direction, applied at once; the delay counts again.
    void ResetToBeginning();
    void Play(bool forward = true);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Applies the value at factor 0..1 (eased by `method`).
    void Sample(float factor, bool isFinished);
    // Starts again from the beginning in the current direction (ResetToBeginning + Play).
    void Restart();

    static float Ease(TweenMethod method, float t);

    void OnEnable() override;
    void Update() override;

protected:
    // Sets the animated value; `t` is the eased factor (may overshoot 0..1 only for custom curves).
    virtual void OnUpdate(float t, bool isFinished) = 0;

private:
    float amountPerDelta() const;
    void Advance(float dt);

    float factor_ = 0;
    float direction_ = 1;
    float delayLeft_ = 0;
    bool started_ = false;
    long lastFrame_ = -1;
};

}  // namespace brim
