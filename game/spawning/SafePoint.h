#pragma once
#include "engine/core/Component.h"

namespace brim {

// The small object kept at the gas circle's centre; the supply drops land around it.
// Reset hands back an edge marker that a HUD may have attached to it.
class SafePoint : public Behaviour<SafePoint> {
public:
    void Reset();
};

}  // namespace brim
