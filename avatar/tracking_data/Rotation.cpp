/*
 * Implements the tracking layer's quaternion maths: building rotations from axes and directions,
 * blending them and reading angles back. Because a default value is all zero, normalising,
 * inverting and blending test for it before they divide, and mostly answer with identity.
 * RotateTowards measures with Angle and blends through SlerpUnclamped, as Slerp does after
 * limiting t. Euler and from-to rotations go through the engine's quaternion and are copied back.
 */
#include "avatar/tracking_data/Rotation.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"

namespace Kardel::Humanoid::Tracking {

namespace {
constexpr float kDeg2Rad = 0.017453292f;
constexpr float kRad2Deg = 57.29578f;

Rotation FromEngine(const engine::Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
} // namespace

float Rotation::Length() const { return std::sqrt(LengthSquared()); }

void Rotation::Normalize() { *this = Normalize(*this); }

Rotation Rotation::Normalize(const Rotation& q) {
    // The zero rotation has no direction; identity in place of a division by zero.
    if (q.LengthSquared() == 0.0f) return identity;
    float s = 1.0f / q.Length();
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}

void Rotation::Normalize(const Rotation& q, Rotation& result) { result = Normalize(q); }

Rotation Rotation::Inverse(const Rotation& r) {
    // The conjugate over the squared length: the true inverse of any non-zero
    // quaternion, the plain conjugate for unit rotations.
    float l = r.LengthSquared();
    if (l == 0.0f) return identity;
    // For (0, 0, 0, 2) this gives (0, 0, 0, 0.5), and their product is identity.
    return {-r.x / l, -r.y / l, -r.z / l, r.w / l};
}

Rotation Rotation::LookRotation(const Vector& forward, const Vector& upwards) {
    Vector f = Vector::Normalize(forward);
    // Degenerate frames take the engine's fallbacks: a zero forward gives
    // identity, a forward along up (no right axis) the turn from forward onto it.
    if (Vector::SqrMagnitude(f) == 0.0f) return identity;
    Vector r = Vector::Normalize(Vector::Cross(upwards, f));
    if (Vector::SqrMagnitude(r) == 0.0f) return Rotation_::FromToRotation(Vector::forward, f);
    Vector u = Vector::Cross(f, r);
    float m00 = r.x, m01 = r.y, m02 = r.z;
    float m10 = u.x, m11 = u.y, m12 = u.z;
    float m20 = f.x, m21 = f.y, m22 = f.z;
    float trace = m00 + m11 + m22;
    // Each branch takes the square root for a component that is large enough to divide by; a
    // single formula would divide by nearly zero for some rotations. An unrotated frame has trace
    // 3, so s = 2 and w = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1), k = 0.5f / s;
        return {(m12 - m21) * k, (m20 - m02) * k, (m01 - m10) * k, s / 2};
    }
    if (m00 >= m11 && m00 >= m22) {
        float s = std::sqrt(1 + m00 - m11 - m22), k = 0.5f / s;
        return {s / 2, (m01 + m10) * k, (m02 + m20) * k, (m12 - m21) * k};
    }
    // Forward (0, 0, -1) with up (0, 1, 0) comes here: the diagonal is -1, 1, -1, s is 2 and the
    // result (0, 1, 0, 0), a half turn about y.
    if (m11 > m22) {
        float s = std::sqrt(1 + m11 - m00 - m22), k = 0.5f / s;
        return {(m10 + m01) * k, s / 2, (m21 + m12) * k, (m20 - m02) * k};
    }
    float s = std::sqrt(1 + m22 - m00 - m11), k = 0.5f / s;
    return {(m20 + m02) * k, (m21 + m12) * k, s / 2, (m01 - m10) * k};
}

Rotation Rotation::AngleAxis(float angle, const Vector& axis) {
    if (Vector::SqrMagnitude(axis) == 0.0f) return identity;
    Vector n = Vector::Normalize(axis);
    // A quaternion stores half the angle: 90 degrees about y gives y and w of about 0.707.
    float h = angle * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return Normalize(Rotation(n.x * s, n.y * s, n.z * s, std::cos(h)));
}

float Rotation::Angle(const Rotation& a, const Rotation& b) {
    // The absolute value treats q and -q as the same rotation, and the cap at 1 keeps rounding
    // from making acos return NaN.
    return 2.0f * std::acos(std::min(std::fabs(Dot(a, b)), 1.0f)) * kRad2Deg;
}

Rotation Rotation::SlerpUnclamped(const Rotation& a, const Rotation& b0, float t) {
    if (a.LengthSquared() == 0.0f) return b0.LengthSquared() == 0.0f ? identity : b0;
    if (b0.LengthSquared() == 0.0f) return a;
    Rotation b = b0;
    float c = Dot(a, b);
    // For unit inputs both ends mean the same rotation, so there is nothing to blend.
    if (c >= 1.0f || c <= -1.0f) return a;
    if (c < 0.0f) {
        // Negating b keeps its rotation but makes the blend take the shorter arc.
        b = {-b.x, -b.y, -b.z, -b.w};
        c = -c;
    }
    float wa, wb;
    // Close to 1 the sine in the divisor nears zero, so the weights turn linear and the final
    // normalisation restores unit length.
    if (c < 0.99f) {
        float h = std::acos(c);
        float s = std::sin(h);
        wa = std::sin(h * (1 - t)) / s;
        wb = std::sin(h * t) / s;
    } else {
        wa = 1 - t;
        wb = t;
    }
    Rotation q(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w);
    return q.LengthSquared() > 0.0f ? Normalize(q) : identity;
}

Rotation Rotation::Slerp(const Rotation& a, const Rotation& b, float t) {
    if (t > 1.0f) t = 1.0f;
    // Written as a negation so that a NaN t also becomes 0.
    if (!(t > 0.0f)) t = 0.0f;
    return SlerpUnclamped(a, b, t);
}

Rotation Rotation::RotateTowards(const Rotation& from, const Rotation& to, float maxDegreesDelta) {
    float d = Angle(from, to);
    // Avoids dividing by zero below. For rotations 90 degrees apart, a step of 30 gives t = 1/3; a
    // negative step turns away from the target, as only the upper end is limited.
    if (d == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / d));
}

Vector Rotation::ToAngles(const Rotation& q) {
    float test = q.x * q.y + q.z * q.w;
    // test is half the sine of az. Beyond 0.499, about 86 degrees, ax and ay are no longer well
    // separated, so az is set to 90 and the whole remaining turn goes into ay.
    if (test > 0.499f) return {0, 2 * std::atan2(q.x, q.w) * kRad2Deg, 90};
    if (test < -0.499f) return {0, -2 * std::atan2(q.x, q.w) * kRad2Deg, -90};
    float ax = std::atan2(2 * q.w * q.x - 2 * q.z * q.y, 1 - 2 * q.x * q.x - 2 * q.z * q.z);
    float ay = std::atan2(2 * q.w * q.y - 2 * q.z * q.x, 1 - 2 * q.y * q.y - 2 * q.z * q.z);
    float az = std::asin(2 * test);
    return {ax * kRad2Deg, ay * kRad2Deg, az * kRad2Deg};
}

Rotation Rotation_::Euler(float x, float y, float z) { return FromEngine(engine::Quaternion::Euler(x, y, z)); }

Rotation Rotation_::FromToRotation(const Vector& v1, const Vector& v2) {
    return FromEngine(engine::Quaternion::FromToRotation({v1.x, v1.y, v1.z}, {v2.x, v2.y, v2.z}));
}

} // namespace Kardel::Humanoid::Tracking
