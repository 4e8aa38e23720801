#pragma once
// The tracking layer's quaternion (x, y, z, w; w the scalar part). Its default
// value is all zero, which is not a rotation until set.
#include "avatar/tracking_data/Vector.h"

namespace Kardel::Humanoid::Tracking {

struct Rotation {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Rotation() = default;
    constexpr Rotation(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Rotation(const Vector& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static const Rotation identity;

    constexpr Vector xyz() const { return {x, y, z}; }
    void SetXyz(const Vector& v) {
        x = v.x;
        y = v.y;
        z = v.z;
    }
    float Length() const;
    constexpr float LengthSquared() const { return x * x + y * y + z * z + w * w; }
    // The zero rotation normalises to identity.
    void Normalize();
    static Rotation Normalize(const Rotation& q);
    static void Normalize(const Rotation& q, Rotation& result);
    static constexpr float Dot(const Rotation& a, const Rotation& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The conjugate divided by the squared length; identity for the zero rotation.
    static Rotation Inverse(const Rotation& r);
    // Not normalised afterwards. Degenerate axes take the engine's fallbacks:
    // a zero forward gives identity, a forward parallel to up (the cross
    // product at or below 0.00001) the rotation from (0, 0, 1) onto it.
    static Rotation LookRotation(const Vector& forward, const Vector& upwards);
    static Rotation LookRotation(const Vector& forward) { return LookRotation(forward, Vector::up); }
    // Identity for an axis of exactly zero length.
    static Rotation AngleAxis(float angle, const Vector& axis);
    // Degrees, 0 to 180.
    static float Angle(const Rotation& a, const Rotation& b);
    static Rotation SlerpUnclamped(const Rotation& a, const Rotation& b, float t);
    static Rotation Slerp(const Rotation& a, const Rotation& b, float t);
    static Rotation RotateTowards(const Rotation& from, const Rotation& to, float maxDegreesDelta);
    // (ax, ay, az) with q = AngleAxis(ay, up) * AngleAxis(az, forward) * AngleAxis(ax, right);
    // not the Euler order.
    static Vector ToAngles(const Rotation& q);
};

inline constexpr Rotation Rotation::identity{0, 0, 0, 1};

// Hamilton product: b turns first.
constexpr Rotation operator*(const Rotation& a, const Rotation& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

constexpr Vector operator*(const Rotation& r, const Vector& p) {
    float X = 2 * r.x, Y = 2 * r.y, Z = 2 * r.z;
    return {(1 - (r.y * Y + r.z * Z)) * p.x + (r.x * Y - r.w * Z) * p.y + (r.x * Z + r.w * Y) * p.z,
            (r.x * Y + r.w * Z) * p.x + (1 - (r.x * X + r.z * Z)) * p.y + (r.y * Z - r.w * X) * p.z,
            (r.x * Z - r.w * Y) * p.x + (r.y * Z + r.w * X) * p.y + (1 - (r.x * X + r.y * Y)) * p.z};
}

// Euler angles and from-to rotations, computed with the engine's operations.
struct Rotation_ {
    static Rotation Euler(const Vector& v) { return Euler(v.x, v.y, v.z); }
    static Rotation Euler(float x, float y, float z);
    static Rotation FromToRotation(const Vector& v1, const Vector& v2);
};

} // namespace Kardel::Humanoid::Tracking
