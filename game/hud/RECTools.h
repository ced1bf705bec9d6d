#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace brim {

class AmbientSystem;

// Keys for capturing footage on a machine with a keyboard: P pauses, 1 to 9 slow the game
// to 0.1 to 0.9, H hides the whole UI, A, S, D and F switch to the morning, noon, sunset
// and night light.
class RECTools : public Behaviour<RECTools> {
public:
    static constexpr float NormalFixedDeltaTime = 0.02f;

    bool isPause = false;
    Ref<GameObject> uiCamera;  // the 2D UI's root
    bool isHide = false;
    Ref<AmbientSystem> ambientSystem;

    void Update() override;
    void SetTimeScale(float scale);
};

}  // namespace brim
