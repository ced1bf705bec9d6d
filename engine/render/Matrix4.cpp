/*
 * Builds the model, view and projection matrices and applies them to points and directions. Each
 * builder starts from the identity that a Matrix4 holds by default and writes just the elements
 * that differ. Vectors are columns, so in a product the right-hand matrix acts first: projection *
 * view * model takes a model point to clip space.
 */
#include "engine/render/Matrix4.h"

#include <cmath>

namespace brim {

Matrix4 Matrix4::Translation(const Vector3& t) {
    Matrix4 r;
    // Elements 12 to 14 are the fourth column, which a point's w of 1 adds in.
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4 Matrix4::Scaling(const Vector3& s) {
    Matrix4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Matrix4 Matrix4::Rotation(const Quaternion& q) {
    // Built from the rotated axes, so it agrees with Quaternion * Vector3 by construction.
    const Vector3 x = q * Vector3::right(), y = q * Vector3::up(), z = q * Vector3::forward();
    // Each rotated axis becomes a column, since a matrix sends the x axis to its first column.
    Matrix4 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z;
    return r;
}

// Equals Translation * Rotation * Scaling without the two products. With scale 2 on x, no turn and
// t = (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
Matrix4 Matrix4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    const Vector3 x = q * Vector3::right() * s.x, y = q * Vector3::up() * s.y, z = q * Vector3::forward() * s.z;
    Matrix4 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z;
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z;
    return r;
}

// Maps the box to -1..1 on each axis. For l = -400 and r = 400, m[0] is 0.0025 and x = 400 gives
// 1. The eye looks down -z, so z = -n gives -1 and z = -f gives 1. Opposite sides must differ.
Matrix4 Matrix4::Orthographic(float l, float r, float b, float t, float n, float f) {
    Matrix4 o;
    o.m[0] = 2.0f / (r - l);
    o.m[5] = 2.0f / (t - b);
    o.m[10] = -2.0f / (f - n);
    o.m[12] = -(r + l) / (r - l);
    o.m[13] = -(t + b) / (t - b);
    o.m[14] = -(f + n) / (f - n);
    return o;
}

Matrix4 Matrix4::Perspective(float fovY, float aspect, float n, float f) {
    // Cotangent of half the vertical angle: 90 degrees gives 1, and an aspect of 2 then makes m[0]
    // 0.5.
    const float c = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
    Matrix4 p;
    p.m[0] = c / aspect;
    p.m[5] = c;
    p.m[10] = -(f + n) / (f - n);
    // Puts -z, the distance ahead of the eye, into w, so the later divide shrinks far things.
    p.m[11] = -1.0f;
    p.m[14] = -2.0f * f * n / (f - n);
    // The identity's 1 has to go, or w would be off by one.
    p.m[15] = 0.0f;
    return p;
}

Matrix4 Matrix4::View(const Vector3& position, const Quaternion& rotation) {
    // Inverse of the eye's rigid pose, then z negated.
    const Quaternion inv = Quaternion::Inverse(rotation);
    Matrix4 v = Rotation(inv) * Translation(-position);
    // Negates the whole third row, translation included: a point 5 units ahead ends at z = -5,
    // where the projections expect it.
    for (int c = 0; c < 4; ++c) v.m[c * 4 + 2] = -v.m[c * 4 + 2];
    return v;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vector4 Matrix4::operator*(const Vector4& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// Needs a w other than zero; under a perspective matrix, points level with the eye have w = 0.
Vector3 Matrix4::MultiplyPoint(const Vector3& p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

// Skips the fourth row, so it is right for TRS and View matrices but not for a perspective one.
Vector3 Matrix4::MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation, as a direction has no place; scale still changes its length.
Vector3 Matrix4::MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Cofactors, already transposed, divided by the determinant. For a uniform scale of 2, inv[0] is 4
// and the determinant 8, giving 0.5.
Matrix4 Matrix4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4 r;
    // A singular matrix, such as a scale with a zero axis, yields the identity rather than an
    // error. The test is for exact zero, so nearly singular ones are still inverted.
    if (det == 0.0f) return r;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
    return r;
}

}  // namespace brim
