#pragma once

#include <string>

#include "engine/math/Vector3.h"

namespace engine {

// Rotation quaternion (x, y, z, w), Hamilton product. q1 * q2 applies q2 first; q * v rotates v.
// Angles are degrees; a positive angle turns clockwise when looking from the axis tip towards the
// origin in this left-handed frame.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    // The default value is the all-zero quaternion, not identity.
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    float& operator[](int i);
    float operator[](int i) const;

    void Set(float newX, float newY, float newZ, float newW) {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    // Each component in [0, 360); inverse of Euler().
    Vector3 eulerAngles() const;
    Quaternion normalized() const;
    void Normalize();
    // Angle in degrees in [0, 360]; identity gives angle 0 and axis (1, 0, 0).
    void ToAngleAxis(float& angle, Vector3& axis) const;
    std::string ToString() const;
    std::string ToString(int decimals) const;

    // AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward): z first, then x, then y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler);
    // Axis is normalised; a zero axis gives identity.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // Conjugate divided by the squared norm; the zero quaternion stays zero.
    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Rotation whose forward is along forward and whose up is as close to upwards as possible.
    // Zero forward gives identity; forward parallel to upwards falls back to
    // FromToRotation(Vector3::forward, forward).
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3{0.0f, 1.0f, 0.0f});
    // Shortest arc; opposite vectors give 180 degrees about an axis perpendicular to from.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shortest path.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Steps by at most maxDegreesDelta and never overshoots to.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // A (near) zero quaternion normalises to identity.
    static Quaternion Normalize(const Quaternion& q);
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v; q is assumed to be unit length.
Vector3 operator*(const Quaternion& q, const Vector3& v);

// Equal when the rotations match by dot product (> 0.999999); the zero quaternion equals nothing
// but never equals identity.
constexpr bool operator==(const Quaternion& a, const Quaternion& b) { return Quaternion::Dot(a, b) > 0.999999f; }
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

} // namespace engine
