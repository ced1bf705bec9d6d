#pragma once
#include "engine/core/Component.h"
#include "game/hud/FlagType.h"

namespace brim {

class FlagUI;

// The parent of every edge marker on the overlay (tag "FlagUIManager").
class FlagUIManager : public Behaviour<FlagUIManager> {
public:
    // A marker from the marker pool under this object; null without a pool or template.
    FlagUI* InstantiateFlagUI(FlagType flagType, bool isHideRealFlag);
};

}  // namespace brim
