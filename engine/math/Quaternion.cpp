/*
 * Implements rotations as quaternions: building them from angles, axes or directions, reading them
 * back, and blending between them. Most results pass through the static Normalize, which also
 * turns near-zero input into identity, so rounding errors do not build up. Since q and -q describe
 * the same rotation, Angle and the interpolation functions correct for the sign of the dot
 * product. RotateTowards builds on Angle and SlerpUnclamped, and LookRotation falls back to
 * FromToRotation when its up vector is of no use.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/NumberFormat.h"

namespace engine {

namespace {

// Quaternion of the rotation matrix whose columns are the orthonormal basis (x, y, z).
Quaternion FromBasis(const Vector3& x, const Vector3& y, const Vector3& z) {
    float m00 = x.x, m01 = y.x, m02 = z.x;
    float m10 = x.y, m11 = y.y, m12 = z.y;
    float m20 = x.z, m21 = y.z, m22 = z.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times one component and picks a case where that component is
    // well away from zero. A half turn about y has diagonal (-1, 1, -1) and trace -1; the first
    // formula would divide by zero, whereas the y branch gets s = 4 and y = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

float WrapDegrees(float deg) {
    deg = Mathf::Repeat(deg, 360.0f);
    // Keeps the result below 360 should Repeat round a tiny negative angle up to the full turn.
    return deg >= 360.0f ? 0.0f : deg;
}

} // namespace

float& Quaternion::operator[](int i) {
    switch (i) {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    case 3:
        return w;
    default:
        throw std::out_of_range("Quaternion index");
    }
}

// The cast only reuses the index check and switch; the component is returned by value and nothing
// is written.
float Quaternion::operator[](int i) const { return const_cast<Quaternion&>(*this)[i]; }

// Expands the product into a 3x3 matrix applied to v. For a quarter turn about y, (0, 0.7071, 0,
// 0.7071), yy and wy are both 1, so (0, 0, 1) becomes (1, 0, 0).
Vector3 operator*(const Quaternion& q, const Vector3& v) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

// Reads the angles from the matrix of the y * x * z order, where m12 is -sin(x) and the other
// pairs share the factor cos(x), which cancels in atan2. Since asin limits x to 90 degrees either
// way, Euler(100, 0, 0) reads back as about (80, 180, 180), the same rotation.
Vector3 Quaternion::eulerAngles() const {
    Quaternion q = Normalize(*this);
    // Rotation matrix entries (row, col) needed by the readback.
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx), ey, ez;
    // Reached within about 0.26 degrees of straight up or down, where cos(x) is too small for the
    // atan2 pairs below to be reliable.
    if (std::fabs(sx) > 0.99999f) {
        // Gimbal lock: y and z turn about the same axis; put it all into y.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    } else {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::normalized() const { return Normalize(*this); }

void Quaternion::Normalize() { *this = Normalize(*this); }

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    // s is the sine and q.w the cosine of the half angle, so a negative w gives more than 180
    // degrees.
    angle = 2.0f * std::atan2(s, q.w) * Mathf::Rad2Deg;
    // The axis cannot be recovered from a vanishing vector part. With negative w the angle is left
    // near 360 rather than set to 0.
    if (s < 1e-6f) {
        axis = Vector3::right;
        if (q.w > 0.0f) angle = 0.0f;
    } else {
        axis = Vector3{q.x, q.y, q.z} / s;
    }
}

std::string Quaternion::ToString() const { return ToString(5); }

std::string Quaternion::ToString(int decimals) const {
    return "(" + NumberFormat::Fixed(x, decimals) + ", " + NumberFormat::Fixed(y, decimals) + ", " +
           NumberFormat::Fixed(z, decimals) + ", " + NumberFormat::Fixed(w, decimals) + ")";
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    // Quaternions store half angles: Euler(0, 90, 0) uses 45 degrees and gives (0, 0.7071, 0,
    // 0.7071).
    float hx = x * Mathf::Deg2Rad * 0.5f, hy = y * Mathf::Deg2Rad * 0.5f, hz = z * Mathf::Deg2Rad * 0.5f;
    float sx = std::sin(hx), cx = std::cos(hx);
    float sy = std::sin(hy), cy = std::cos(hy);
    float sz = std::sin(hz), cz = std::cos(hz);
    // Expanded AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

Quaternion Quaternion::Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    float mag = axis.magnitude();
    if (mag < 1e-12f) return identity;
    float half = angle * Mathf::Deg2Rad * 0.5f;
    // Dividing by mag here normalises the axis and scales it by the sine in one step.
    Vector3 v = axis * (std::sin(half) / mag);
    return {v.x, v.y, v.z, std::cos(half)};
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    if (n == 0.0f) return Quaternion{};
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float dot = Dot(a, b);
    // Snaps differences below roughly 0.16 degrees to exactly zero, which RotateTowards uses as
    // its sign of arrival.
    if (dot > 0.999999f) return 0.0f;
    return 2.0f * std::acos(Mathf::Min(std::fabs(dot), 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    Vector3 z = forward.normalized();
    if (z.sqrMagnitude() == 0.0f) return identity;
    Vector3 x = Vector3::Cross(upwards, z);
    // The cross product vanishes when upwards is zero or parallel to z, leaving no usable x axis.
    if (x.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward, z);
    x = x.normalized();
    // z and x are perpendicular unit vectors, so y needs no normalising.
    Vector3 y = Vector3::Cross(z, x);
    return FromBasis(x, y, z);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity;
    if (d <= -1.0f + 1e-6f) {
        // Any perpendicular axis serves for a half turn; up replaces right when a lies along
        // right. A w of 0 is the cosine of the 90 degree half angle.
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        axis = axis.normalized();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and 1 + d is 1 + cos(angle). Their ratio is
    // tan(angle / 2), so normalising gives the half-angle quaternion without trigonometry.
    return Normalize(Quaternion{c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    float dot = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (dot < 0.0f) {
        end = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // sinTheta nears zero for close rotations and the divisions below would lose precision; a
    // linear blend is almost identical there.
    if (dot > 0.9995f) return LerpUnclamped(a, end, t);
    float theta = std::acos(Mathf::Min(dot, 1.0f));
    float sinTheta = std::sin(theta);
    // For rotations 90 degrees apart theta is 45 degrees, so t = 0.5 gives both weights 0.5412. A
    // t outside [0, 1] extrapolates.
    float wa = std::sin((1.0f - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return Normalize(
        Quaternion{a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float wa = 1.0f - t, wb = t * sign;
    return Normalize(Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Also avoids dividing by zero below.
    if (angle == 0.0f) return to;
    // Turns the step into a fraction of the remaining angle: 30 of 90 degrees gives t = 1/3. Only
    // the upper end is capped, so a negative step turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float mag = std::sqrt(Dot(q, q));
    if (mag < 1e-12f) return identity;
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

} // namespace engine
