/*
 * Implements the Vector2 operations that need square roots, trigonometry, clamping or formatting.
 * Length-based methods build on sqrMagnitude and take a root only when they need one. The clamped
 * and signed variants delegate to their unclamped or unsigned counterparts, so a change there
 * reaches both.
 */
#include "engine/math/Vector2.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/NumberFormat.h"
#include "engine/math/Vector3.h"

namespace engine {

Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

float& Vector2::operator[](int i) {
    switch (i) {
    case 0:
        return x;
    case 1:
        return y;
    default:
        throw std::out_of_range("Vector2 index");
    }
}

// Reuses the range check of the mutable overload; the reference is only read, so the const object
// stays unmodified.
float Vector2::operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const {
    Vector2 v = *this;
    v.Normalize();
    return v;
}

void Vector2::Normalize() {
    float mag = magnitude();
    *this = mag > 1e-5f ? *this / mag : zero;
}

std::string Vector2::ToString() const { return ToString(2); }

std::string Vector2::ToString(int decimals) const {
    return "(" + NumberFormat::Fixed(x, decimals) + ", " + NumberFormat::Fixed(y, decimals) + ")";
}

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1 or -1, where acos would return NaN.
    float dot = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // This is the z of the cross product: from (1, 0) to (0, 1) it is 1, giving +90. Opposite
    // vectors give 0 and count as positive, so the result is +180.
    float sign = from.x * to.y - from.y * to.x >= 0.0f ? 1.0f : -1.0f;
    return Angle(from, to) * sign;
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    Vector2 diff = target - current;
    float sqr = diff.sqrMagnitude();
    // Squaring would hide a negative delta, so it skips the arrival test and moves away from
    // target. The zero test prevents a division by zero below.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + diff / std::sqrt(sqr) * maxDistanceDelta;
}

Vector2 Vector2::Reflect(const Vector2& direction, const Vector2& normal) {
    // Needs a unit normal: (1, -1) against (0, 1) has dot -1 and becomes (1, 1).
    return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
    return v;
}

Vector2 Vector2::Min(const Vector2& a, const Vector2& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
Vector2 Vector2::Max(const Vector2& a, const Vector2& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }

} // namespace engine
