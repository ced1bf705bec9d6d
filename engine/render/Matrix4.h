#pragma once
#include "engine/core/Math.h"

namespace brim {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// Column-major 4x4, as GL wants it: m[column * 4 + row].
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    static Matrix4 Translation(const Vector3& t);
    static Matrix4 Scaling(const Vector3& s);
    static Matrix4 Rotation(const Quaternion& q);
    static Matrix4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    // GL projections; `near`/`far` are distances in front of the eye.
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float near, float far);
    static Matrix4 Perspective(float fovYDegrees, float aspect, float near, float far);
    // The view of an eye at `position` turned by `rotation`. Our world is left-handed and GL's
    // eye space is right-handed, so the z flip that keeps the picture unmirrored lives here.
    static Matrix4 View(const Vector3& position, const Quaternion& rotation);

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Matrix4 operator*(const Matrix4& o) const;
    Vector4 operator*(const Vector4& v) const;
    Vector3 MultiplyPoint(const Vector3& p) const;  // with the divide by w
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    Vector3 MultiplyVector(const Vector3& v) const;
    Matrix4 Inverse() const;
};

}  // namespace brim
