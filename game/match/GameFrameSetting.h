#pragma once
#include "engine/core/Component.h"

namespace brim {

// Asks the engine for 60 frames per second.
class GameFrameSetting : public Behaviour<GameFrameSetting> {
public:
    static constexpr int TargetFrameRate = 60;
    void Start() override;
};

}  // namespace brim
