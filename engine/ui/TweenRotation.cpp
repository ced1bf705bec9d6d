/*
 * Blends raw angles, not the shortest way: 350 to 10 passes 180.
 */
#include "engine/ui/TweenRotation.h"

#include "engine/core/Transform.h"

namespace brim {

void TweenRotation::OnUpdate(float t, bool /*isFinished*/) { transform().SetLocalEulerAngles(from * (1.0f - t) + to * t); }

}  // namespace brim
