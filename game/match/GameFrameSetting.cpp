/*
 * Sets the scene's target frame rate when the component starts.
 */
#include "game/match/GameFrameSetting.h"

#include "engine/core/Scene.h"

namespace brim {

void GameFrameSetting::Start() { scene().time().targetFrameRate = TargetFrameRate; }

}  // namespace brim
