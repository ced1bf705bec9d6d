#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/UiGeometry.h"
#include "game/hud/BroadcastSystem.h"

namespace brim {

class UIRoot;

// Where each piece of the match HUD sits, worked out from the overlay's size so that the
// controls, the survivors panel, the feed and the tips never cover one another, from a tall
// portrait phone to a wide landscape one. Edge markers keep out of the reserved zones.
struct HudZones {
    UiRect coins, survivors, pause, turbo;
    UiRect tips;  // the column of banner, gas warning, pickup and reloading tips
    UiRect feed;
    // Centres of the tip slots, top to bottom.
    Vector2 banner, warning, getItem, reloading;
    float tipsWidth = 0;
    // The feed's newest line sits at feedOrigin; older lines stack upward.
    Vector2 feedOrigin;
    bool feedLeftAligned = false;
    int feedLines = 0;
    // The rectangle inside which markers run around the screen.
    UiRect markerBounds;

    // The controls and panels on the screen's edge, which markers never cover.
    std::vector<UiRect> Controls() const;
    // What markers keep out of where the border leaves room: the controls and the feed.
    std::vector<UiRect> Reserved() const;
};

// Places the match HUD every frame from HudZones and keeps the feed to its zone: lines beyond
// the zone's count are hidden, a line too wide is scaled to fit, and no line shows once the
// match has ended, so nothing of the feed lies on the result screen.
class HudLayout : public Behaviour<HudLayout> {
public:
    static constexpr float Margin = 16.0f;
    static constexpr float PauseSide = 112.0f;
    static constexpr float TurboSide = 150.0f;
    static constexpr float FeedLineHeight = BroadcastSystem::LineSpacing;
    static constexpr float FeedFontSize = 26.0f;
    static constexpr float MarkerClearance = 36.0f;  // half a marker icon, and a little air
    static constexpr float MarkerIconOffset = 70.0f;  // from a marker's spot to its icon's centre
    // A marker whose border spot lies in a reserved zone moves along the border past it, by
    // at most this far; beyond, it rests against a control's inner side, or on the border
    // over the feed.
    static constexpr float MarkerMaxSlide = 240.0f;
    static constexpr float MarkerSlideStep = 4.0f;

    Ref<GameObject> coins, survivors, pause, turbo;
    Ref<GameObject> tips, banner, warning, getItem, reloading;
    Ref<GameObject> feed;

    static HudZones ZonesFor(Vector2 virtualSize);
    // Where a marker pointing at `degrees` (counter-clockwise from up) sits, in UI units from
    // the centre: where the ray from the centre meets the border, moved along the border out
    // of a reserved zone, or resting against a control too long to pass.
    static Vector2 MarkerPoint(const HudZones& zones, float degrees);

    // Where a tip centred at `slot` goes so that it keeps off the player's heart block: where it
    // is while clear, else beside the block on the side with more room if it fits there, else where it is.
    static Vector2 TipClearOf(Vector2 slot, Vector2 halfSize, const UiRect& hearts, float screenHalfWidth);

    void LateUpdate() override;
    // Places everything for the overlay's current size.
    void Apply();

private:
    void Put(GameObject* obj, Vector2 uiPoint) const;
    // The player's heart block on the overlay; a store car's block grows up into the tips.
    std::optional<UiRect> PlayerHearts(const UIRoot& root) const;
    void PutTip(GameObject* tip, Vector2 slot, const std::optional<UiRect>& hearts, float screenHalfWidth) const;
    void LayOutFeed(const HudZones& z) const;
};

}  // namespace brim
