/*
 * Defines a four-component float vector with the same split as Vector3: simple arithmetic inline
 * and constexpr, the rest declared for the source file. All four components are equal partners in
 * the arithmetic, and w has no special role in scaling, length or comparison. Conversions to and
 * from Vector3 are explicit, because one drops w and the other fills it with 0. Equality uses a
 * small distance instead of exact values.
 */
#pragma once

#include <string>

#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Gives the same result as widening a Vector3, with w at 0.
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    // w becomes 0.
    constexpr explicit Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    // Drops w.
    constexpr explicit operator Vector3() const { return {x, y, z}; }

    // Declared here and defined after the struct, where the type is complete and can be
    // constructed at compile time.
    static const Vector4 zero;
    static const Vector4 one;

    // Valid indices are 0 to 3, in the order x, y, z, w; others throw std::out_of_range.
    float& operator[](int i);
    float operator[](int i) const;

    void Set(float newX, float newY, float newZ, float newW) {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }
    float magnitude() const;
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Returns a normalised copy and leaves this vector as it was.
    Vector4 normalized() const;
    // Becomes zero when the magnitude is not above 1e-5.
    void Normalize();
    // Multiplies in place, component by component, whereas the static overload returns a new
    // vector.
    void Scale(const Vector4& s) {
        x *= s.x;
        y *= s.y;
        z *= s.z;
        w *= s.w;
    }

    std::string ToString() const;
    std::string ToString(int decimals) const;

    // Equals Vector3::Dot when either w is 0, since the last product then vanishes for finite
    // values.
    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b);
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    // Extrapolates for t outside 0 to 1, where Lerp would stop at an end point.
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
    // A negative delta moves away from target, unless current already equals it.
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // Returns zero when onNormal is practically zero.
    static Vector4 Project(const Vector4& v, const Vector4& onNormal);
    static Vector4 Min(const Vector4& a, const Vector4& b);
    static Vector4 Max(const Vector4& a, const Vector4& b);

    // Adding a vector to itself works, since each component reads only its own counterpart.
    constexpr Vector4& operator+=(const Vector4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(const Vector4& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // There is no zero check here, so callers test the divisor first, as Normalize does with the
    // length.
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }
};

// Inline and constexpr, so the header can be included repeatedly and the values need no start-up
// code.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator*(float s, const Vector4& a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator/(const Vector4& a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
// Approximate: equal when the distance is below 1e-5.
constexpr bool operator==(const Vector4& a, const Vector4& b) { return (a - b).sqrMagnitude() < 1e-10f; }
// True once the distance, w included, reaches about 1e-5; vectors differing only in w are
// therefore unequal beyond that.
constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

} // namespace engine
