#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace brim {

class SimpleCarController;
struct Touch;

// The player's two-thumb driving: the left half of the screen steers left, the right half
// right, both at once back up; the car always drives otherwise. Arrow keys do the same.
class PlayerCarControl : public Behaviour<PlayerCarControl> {
public:
    // No finger holds that side.
    static constexpr int NoTouch = 99;
    // The layer of the on-screen controls; touches that start on one never steer.
    static constexpr int ControlsLayer = 8;

    Ref<SimpleCarController> simpleCarController;
    float steerInput = 0.0f;
    bool forward = true;
    bool turnLeft = false;
    bool turnRight = false;
    int leftTouchID = NoTouch;
    int rightTouchID = NoTouch;

    void Start() override;
    void Update() override;

private:
    void TouchBegan(const Touch& touch);
    void TouchEnded(const Touch& touch);
    bool OnControl(const Touch& touch) const;
    float ScreenWidth() const;
};

}  // namespace brim
