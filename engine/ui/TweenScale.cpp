/*
 * Blends scales linearly per axis: 1 to 3 is 2 halfway.
 */
#include "engine/ui/TweenScale.h"

#include "engine/core/Transform.h"

namespace brim {

void TweenScale::OnUpdate(float t, bool /*isFinished*/) { transform().SetLocalScale(from * (1.0f - t) + to * t); }

}  // namespace brim
