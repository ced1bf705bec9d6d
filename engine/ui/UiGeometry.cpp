/*
 * Rect and 2D affine arithmetic for placing widgets: maps are built by TRS, chained with
 * operator*, and inverted to bring UI points back into local units.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace brim {

// Rects that don't meet give an inverted result, which empty() reports: 0..10 and 20..30 yield
// xMin 20, xMax 10.
UiRect UiRect::Intersect(const UiRect& o) const {
    return {std::max(xMin, o.xMin), std::max(yMin, o.yMin), std::min(xMax, o.xMax), std::min(yMax, o.yMax)};
}

UiAffine UiAffine::operator*(const UiAffine& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d, b * m.c + d * m.d,
            a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}

UiAffine UiAffine::Inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};  // a zero scale: nothing maps back
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is undone after the linear part: scale 2 with tx 10 inverts to scale 0.5
    // with tx -5, so 16 goes back to 3.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

UiAffine UiAffine::TRS(Vector2 position, float degrees, Vector2 scale) {
    const float rad = degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
}

void UiAffine::Corners(const UiRect& r, Vector2 out[4]) const {
    out[0] = Apply({r.xMin, r.yMin});
    out[1] = Apply({r.xMax, r.yMin});
    out[2] = Apply({r.xMax, r.yMax});
    out[3] = Apply({r.xMin, r.yMax});
}

}  // namespace brim
