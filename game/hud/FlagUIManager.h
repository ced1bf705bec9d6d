#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiGeometry.h"
#include "game/hud/HudLayout.h"
#include "game/hud/FlagType.h"

namespace brim {

class FlagUI;

// The parent of every edge marker on the overlay (tag "FlagUIManager").
class FlagUIManager : public Behaviour<FlagUIManager> {
public:
    // A marker from the marker pool under this object; null without a pool or template.
    FlagUI* InstantiateFlagUI(FlagType flagType, bool isHideRealFlag);

    // Markers closer than this (UI units) would cover each other.
    static constexpr float MarkerSpacing = 76.0f;
    // Where a marker pointing at `degrees` goes this frame (UI units from the centre): on the
    // border or against a reserved HUD zone, moved along it, away from its direction, when a
    // marker placed earlier in the frame already lies there.
    Vector2 PlaceMarker(float degrees);
    // From the markers' parent (this object) to overlay units, worked out once a frame: the
    // walk up the overlay's tree looks up components by type, too dear for every marker.
    const UiAffine& MarkerSpace();

private:
    void NewFrame();

    long frame_ = -1;
    std::vector<Vector2> placed_;
    UiAffine space_;
    HudZones zones_;
};

}  // namespace brim
