#pragma once
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiGeometry.h"

namespace brim {

// What a widget needs to add its quads: where it is, how faded, and the clip in force.
struct UiFillContext {
    UiAffine toUI;                // widget local units -> root UI units
    float alpha = 1;              // the widget's final alpha
    UiDrawList::ClipRect clip;    // in screen pixels
    float pixelsPerUnit = 1;      // screen pixels per UI unit, so text is rasterised at the size it shows
};

}  // namespace brim
