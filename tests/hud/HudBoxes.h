#pragma once
// The boxes the match HUD draws, read from the UI tree, for the layout checks.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/Widget.h"

namespace brim::hudkit {

inline bool Overlap(const UiRect& a, const UiRect& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

inline std::string Str(const UiRect& r) {
    return "[" + std::to_string(r.xMin) + "," + std::to_string(r.yMin) + " .. " + std::to_string(r.xMax) + "," +
           std::to_string(r.yMax) + "]";
}

// The drawn box of a widget in UI units: a label's text, else its rect.
inline UiRect Drawn(const Widget& w) {
    UiRect r = w.LocalRect();
    if (const auto* label = dynamic_cast<const Label*>(&w)) {
        const Vector2 t = label->TextSize();
        const float cy = (r.yMin + r.yMax) * 0.5f;
        const float x0 = label->alignment == TextAlign::Left    ? r.xMin
                         : label->alignment == TextAlign::Right ? r.xMax - t.x
                                                                : (r.xMin + r.xMax - t.x) * 0.5f;
        r = {x0, cy - t.y * 0.5f, x0 + t.x, cy + t.y * 0.5f};
    }
    Vector2 c[4];
    w.LocalToUI().Corners(r, c);
    UiRect out{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vector2& p : c) {
        out.xMin = std::min(out.xMin, p.x);
        out.yMin = std::min(out.yMin, p.y);
        out.xMax = std::max(out.xMax, p.x);
        out.yMax = std::max(out.yMax, p.y);
    }
    return out;
}

// What of `obj` is on screen: the boxes of its shown widgets.
inline void Shown(const GameObject& obj, std::vector<UiRect>& out) {
    if (!obj.activeInHierarchy()) return;
    if (const Widget* w = obj.GetComponent<Widget>()) {
        if (!w->visible || !w->enabled()) return;
        if (w->FinalAlpha() > 0.01f && w->size.x > 0 && w->size.y > 0) out.push_back(Drawn(*w));
    }
    for (const auto& child : obj.children()) Shown(*child, out);
}

// One piece of the HUD by its object's name, with the boxes it draws.
struct Piece {
    std::string name;
    std::vector<UiRect> boxes;
};

// The pieces of the match HUD that must keep apart.
inline const char* const kPieces[] = {"SurvivorCounter", "PauseButton", "Money", "TurboButton", "GameTarget",
                                      "Warning_LeaveThePoisonGas", "Tips_GetItem", "Tips_Reloading",
                                      "BroadcastSystem"};

}  // namespace brim::hudkit
