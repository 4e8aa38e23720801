/*
 * Defines a two-component float vector whose simple arithmetic is constexpr and inline, while the
 * heavier operations are only declared here. Instance methods such as Normalize and the compound
 * operators change the object in place; the static functions and free operators return new values.
 * Equality is tolerant, which affects any code that compares results or uses vectors as keys.
 */
#pragma once

#include <string>

namespace engine {

// A declaration is enough for the reference parameter below, and including Vector3.h would be
// circular because that header includes this one.
struct Vector3;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z.
    explicit Vector2(const Vector3& v);

    // Only declared here, because the class is still incomplete inside its own body; the values
    // follow after the struct.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    // Index 0 is x and 1 is y; other values throw std::out_of_range.
    float& operator[](int i);
    float operator[](int i) const;

    void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }
    float magnitude() const;
    // Avoids the square root, so prefer it for comparing lengths, with the limit squared as well.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const;
    // Becomes zero when the magnitude is not above 1e-5.
    void Normalize();
    void Scale(const Vector2& s) {
        x *= s.x;
        y *= s.y;
    }

    std::string ToString() const;
    std::string ToString(int decimals) const;

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    // Unsigned degrees in [0, 180]; 0 when either vector is (near) zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Positive when to is counter-clockwise from from in the x-right, y-up plane.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    // Values of t outside 0 to 1 extrapolate: t 2 lands as far beyond b as b is from a.
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    // Lands exactly on target once it is within reach, so repeated calls do not overshoot. From
    // (0, 0) towards (3, 4) with delta 2 the result is (1.2, 1.6).
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Reflect(const Vector2& direction, const Vector2& normal);
    // Counter-clockwise perpendicular.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    static Vector2 Min(const Vector2& a, const Vector2& b);
    static Vector2 Max(const Vector2& a, const Vector2& b);

    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // The divisor is taken by value, so v /= v.x still divides y by the old x.
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
};

// Being inline lets several source files include these definitions, and constexpr makes the values
// available before any dynamic initialisation runs.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(const Vector2& a, float s) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator*(float s, const Vector2& a) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator/(const Vector2& a, float s) { return {a.x / s, a.y / s}; }
// Approximate: equal when the distance is below 1e-5.
constexpr bool operator==(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude() < 1e-10f; }
// Inherits the tolerance, so it is false for tiny differences. Closeness is not transitive: a may
// equal b and b equal c while a differs from c.
constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

} // namespace engine
