/*
 * Blends the two positions linearly; t = 0.25 gives three quarters `from`.
 */
#include "engine/ui/TweenPosition.h"

#include "engine/core/Transform.h"

namespace brim {

void TweenPosition::OnUpdate(float t, bool /*isFinished*/) { transform().SetLocalPosition(from * (1.0f - t) + to * t); }

}  // namespace brim
