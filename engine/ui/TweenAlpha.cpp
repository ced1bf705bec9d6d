/*
 * Sets the widget's alpha linearly between `from` and `to`; without a Widget nothing happens.
 */
#include "engine/ui/TweenAlpha.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"

namespace brim {

void TweenAlpha::OnUpdate(float t, bool /*isFinished*/) {
    if (Widget* w = gameObject().GetComponent<Widget>()) w->SetAlpha(from + (to - from) * t);
}

}  // namespace brim
