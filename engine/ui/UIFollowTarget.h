#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace brim {

// A world-space widget: every LateUpdate it puts its object at the UI position of the target's
// world position (+ worldOffset) as seen by the game camera. Hiding clears the `visible` flag of
// the widget on its object, so its tweens and alpha stay untouched.
class UIFollowTarget : public Behaviour<UIFollowTarget> {
public:
    Ref<GameObject> target;
    Vector3 worldOffset;
    Ref<Camera> gameCamera;  // default Camera::Main
    bool hideOffscreen = true;

    // Whether the target was on screen at the last placement.
    bool visible() const { return visible_; }

    void LateUpdate() override;

private:
    bool visible_ = true;
};

}  // namespace brim
