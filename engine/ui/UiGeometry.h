#pragma once
#include "engine/core/Math.h"

namespace brim {

// An axis-aligned rect in UI units.
struct UiRect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
    bool Contains(Vector2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    UiRect Intersect(const UiRect& o) const;
    bool empty() const { return xMax <= xMin || yMax <= yMin; }
};

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct UiAffine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after `inner`.
    UiAffine operator*(const UiAffine& inner) const;
    UiAffine Inverse() const;
    // Translation, rotation about z (degrees) and scale, applied scale first.
    static UiAffine TRS(Vector2 position, float degrees, Vector2 scale);
    // The rect's corners through this map: bottom-left, bottom-right, top-right, top-left.
    void Corners(const UiRect& r, Vector2 out[4]) const;
};

}  // namespace brim
