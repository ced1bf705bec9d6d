#pragma once
#include "engine/ui/Widget.h"

namespace brim {

// Groups widgets; when `clipping`, its descendants show only inside its rect and
// `clipOffset` scrolls them (a scroll list moves the offset, not the children).
class Panel : public Behaviour<Panel, Widget> {
public:
    bool clipping = false;
    Vector2 clipOffset;
};

}  // namespace brim
