/*
 * Moves a factor between 0 and 1 over time and hands its eased value to OnUpdate. Update picks the
 * clock and uses up the delay, then Advance steps the factor and applies the style: wrap, turn
 * round or finish. Sample is the one place that eases, so factor_ itself stays linear. The sign of
 * direction_ decides which end is the start, and being enabled is what keeps the tween running.
 */
#include "engine/ui/UITweener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace brim {

namespace {
constexpr float kPi = 3.14159265358979f;

// Four parabolas that meet at 1, with low points of 0, 0.75, 0.9375 and 0.984375. At t = 0.5 the
// second applies: 7.5625 * (0.5 - 0.5455)^2 + 0.75 = 0.766.
float BounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

float UITweener::Ease(TweenMethod method, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (method) {
        case TweenMethod::Linear: return t;
        case TweenMethod::EaseIn: return 1.0f - std::cos(t * kPi * 0.5f);
        case TweenMethod::EaseOut: return std::sin(t * kPi * 0.5f);
        case TweenMethod::EaseInOut: return 0.5f - 0.5f * std::cos(t * kPi);
        // BounceOut run backwards and upside down: t = 0.5 gives 1 - 0.766 = 0.234.
        case TweenMethod::BounceIn: return 1.0f - BounceOut(1.0f - t);
        case TweenMethod::BounceOut: return BounceOut(t);
    }
    return t;
}

float UITweener::amountPerDelta() const {
    // A zero duration jumps to the end on the next frame.
    return (duration > 0 ? 1.0f / duration : 1e6f) * direction_;
}

void UITweener::Sample(float factor, bool isFinished) { OnUpdate(Ease(method, factor), isFinished); }

void UITweener::ResetToBeginning() {
    started_ = false;
    // A PingPong tween on its way back has a negative direction_, so it resets to 1.
    factor_ = direction_ < 0 ? 1.0f : 0.0f;
    Sample(factor_, false);
}

// Leaves factor_ alone: reversed at 0.4, the tween runs back from 0.4 without a jump.
void UITweener::Play(bool forward) {
    direction_ = forward ? 1.0f : -1.0f;
    SetEnabled(true);
}

void UITweener::Restart() {
    ResetToBeginning();
    SetEnabled(true);
}

// Makes the next Update load the delay again; factor_ is kept.
void UITweener::OnEnable() { started_ = false; }

void UITweener::Update() {
    // Replayed from its own onFinished, a tween rejoins this frame's list: one step a frame.
    if (lastFrame_ == time().frameCount) return;
    lastFrame_ = time().frameCount;
    float dt = ignoreTimeScale ? time().unscaledDeltaTime : time().deltaTime;
    if (!started_) {
        started_ = true;
        delayLeft_ = delay;
    }
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // With 0.01 s of delay left and a 0.016 s frame, delayLeft_ becomes -0.006 and the tween
        // advances by 0.006 s.
        dt = -delayLeft_;  // the part of the frame past the delay already counts
        delayLeft_ = 0;
    }
    Advance(dt);
}

void UITweener::Advance(float dt) {
    factor_ += amountPerDelta() * dt;
    switch (style) {
        case TweenStyle::Loop:
            // Floor wraps both ways: 1.25 becomes 0.25, and -0.25 becomes 0.75.
            if (factor_ > 1 || factor_ < 0) factor_ -= std::floor(factor_);
            break;
        case TweenStyle::PingPong:
            if (factor_ > 1) {
                // Reflects the overshoot: 1.25 becomes 0.75, now heading down.
                factor_ = 1 - (factor_ - std::floor(factor_));
                direction_ = -direction_;
            } else if (factor_ < 0) {
                factor_ = -factor_;
                factor_ -= std::floor(factor_);
                direction_ = -direction_;
            }
            break;
        case TweenStyle::Once:
            // The duration test finishes a zero-length tween even when dt is 0 and the factor has
            // not moved.
            if (duration <= 0 || (direction_ > 0 ? factor_ >= 1 : factor_ <= 0)) {
                factor_ = direction_ > 0 ? 1.0f : 0.0f;
                Sample(factor_, true);
                // Disable first: a handler that plays the tween again must leave it running.
                SetEnabled(false);
                // Iterates over a copy, so a handler may add to or clear onFinished without
                // invalidating the loop.
                const std::vector<std::function<void()>> handlers = onFinished;
                for (const auto& fn : handlers)
                    if (fn) fn();
                return;
            }
            break;
    }
    Sample(factor_, false);
}

}  // namespace brim
