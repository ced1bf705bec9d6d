/*
 * Holds the box and plane arithmetic behind visibility culling. A box grows point by point,
 * Transformed carries it through a model matrix, and a Frustum taken from a view-projection tells
 * whether the result may be in view. The test leans towards keeping: a box outside the frustum but
 * not wholly behind a single plane still passes.
 */
#pragma once
#include <algorithm>
#include <limits>

#include "engine/core/Math.h"
#include "engine/render/Matrix4.h"

namespace brim {

// Axis-aligned box; empty until something is added.
struct Bounds {
    // Inverted limits, so the first point encapsulated becomes both min and max.
    Vector3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};

    bool empty() const { return min.x > max.x; }
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 extents() const { return (max - min) * 0.5f; }
    void Encapsulate(const Vector3& p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    // The box around this one after `m` (a model matrix).
    Bounds Transformed(const Matrix4& m) const {
        Bounds out;
        // The extents of an empty box overflow to minus infinity, which a zero in the matrix would
        // turn into NaN.
        if (empty()) return out;
        const Vector3 c = m.MultiplyPoint3x4(center());
        const Vector3 e = extents();
        // Taking absolute values picks the worst sign on each axis, so the box covers all eight
        // turned corners. Extents (2, 1, 0) turned 45 degrees about z give about 2.12 in both x
        // and y.
        const Vector3 r{std::fabs(m.m[0]) * e.x + std::fabs(m.m[4]) * e.y + std::fabs(m.m[8]) * e.z,
                        std::fabs(m.m[1]) * e.x + std::fabs(m.m[5]) * e.y + std::fabs(m.m[9]) * e.z,
                        std::fabs(m.m[2]) * e.x + std::fabs(m.m[6]) * e.y + std::fabs(m.m[10]) * e.z};
        out.min = c - r;
        out.max = c + r;
        return out;
    }
};

// The six planes of a view-projection, for dropping what lies wholly outside it.
struct Frustum {
    Vector4 planes[6];

    static Frustum FromViewProjection(const Matrix4& vp) {
        Frustum f;
        auto row = [&](int r) { return Vector4{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
        const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        auto add = [](Vector4 a, Vector4 b, float s) { return Vector4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w}; };
        // A point is inside when -w <= x <= w, so r3 + r0 and r3 - r0 must both be non-negative; y
        // and z follow suit. The planes stay unnormalised because only the sign is used.
        f.planes[0] = add(r3, r0, 1);
        f.planes[1] = add(r3, r0, -1);
        f.planes[2] = add(r3, r1, 1);
        f.planes[3] = add(r3, r1, -1);
        f.planes[4] = add(r3, r2, 1);
        f.planes[5] = add(r3, r2, -1);
        return f;
    }
    bool Intersects(const Bounds& b) const {
        if (b.empty()) return false;
        for (const Vector4& p : planes) {
            // The box corner farthest along the plane's normal.
            const float x = p.x >= 0 ? b.max.x : b.min.x;
            const float y = p.y >= 0 ? b.max.y : b.min.y;
            const float z = p.z >= 0 ? b.max.z : b.min.z;
            if (p.x * x + p.y * y + p.z * z + p.w < 0) return false;
        }
        return true;
    }
};

}  // namespace brim
