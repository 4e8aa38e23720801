/*
 * Defines the three-component float vector used for positions and directions, with cheap
 * arithmetic inline and constexpr and the rest only declared. It builds on Vector2 and converts to
 * and from it explicitly, so losing or adding z is visible at the call. Static functions and free
 * operators return new vectors, whereas Normalize, Set, the one-argument Scale, OrthoNormalize and
 * the compound operators write to their operands. Methods named Unclamped accept any t; their
 * counterparts limit it to 0 to 1.
 */
#pragma once

#include <string>

#include "engine/math/Vector2.h"

namespace engine {

// Left-handed: x right, y up, z forward; metres.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // z becomes 0.
    constexpr explicit Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}

    // The type is incomplete at this point, so these are declarations only and get their constexpr
    // values below the struct.
    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;

    // Maps 0, 1 and 2 to x, y and z, and throws std::out_of_range otherwise.
    float& operator[](int i);
    float operator[](int i) const;

    // Parameters are copies, so v.Set(v.y, v.x, v.z) swaps x and y correctly.
    void Set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }
    float magnitude() const;
    // Cheaper than magnitude for comparisons; test it against the squared limit.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Works on a copy and leaves this vector unchanged, with the same zero result for tiny lengths
    // as Normalize.
    Vector3 normalized() const;
    // Becomes zero when the magnitude is not above 1e-5.
    void Normalize();
    void Scale(const Vector3& s) {
        x *= s.x;
        y *= s.y;
        z *= s.z;
    }

    std::string ToString() const;
    std::string ToString(int decimals) const;

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Standard formula; in this left-handed frame Cross(up, forward) == right.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // Swapping a and b negates the result, so argument order decides which side it points to.
        // Parallel inputs give zero.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b);
    // Unsigned degrees in [0, 180]; 0 when either vector is (near) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Sign of Dot(axis, Cross(from, to)); zero counts as positive.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Interpolates direction by angle and magnitude linearly; t clamped.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    // Values of t outside 0 to 1 keep turning past the ends, and the length is extrapolated as
    // well, so it can shrink through zero.
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Moves in a straight line and returns target itself once the remaining distance is within the
    // delta.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Turns current towards target by at most maxDegreesDelta and changes its length by at most
    // maxMagnitudeDelta.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxDegreesDelta,
                                 float maxMagnitudeDelta);
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Accepts an onNormal of any length; one that is practically zero yields zero.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // Removes the part of v along planeNormal. With a practically zero normal nothing is removed
    // and v comes back unchanged.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Expects a unit normal, because the formula does not divide by its length.
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
    // Shortens v to maxLength but never lengthens it; (0, 6, 8) limited to 5 becomes (0, 3, 4).
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // Works per component, so the result can differ from both inputs: (1, 5, 0) and (2, 3, 0) give
    // (1, 3, 0).
    static Vector3 Min(const Vector3& a, const Vector3& b);
    static Vector3 Max(const Vector3& a, const Vector3& b);
    // Normalises normal and makes tangent a unit vector perpendicular to it.
    static void OrthoNormalize(Vector3& normal, Vector3& tangent);
    // Runs the two-vector form first and then fits binormal to it. A binormal with nothing left
    // outside the other two is replaced by Cross(normal, tangent).
    static void OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal);

    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // s is a copy, so dividing a vector by one of its own components uses the original value
    // throughout.
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
};

// Inline definitions may appear in each source file that includes this header without clashing at
// link time.
inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator*(float s, const Vector3& a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator/(const Vector3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
// Approximate: equal when the distance is below 1e-5.
constexpr bool operator==(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }
// Exact inverse of the tolerant equality. A NaN component makes == false and therefore this true.
constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

} // namespace engine
