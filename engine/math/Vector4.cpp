/*
 * Implements the Vector4 operations that need roots, clamping, index checks or formatting. Every
 * one of them treats w like the other components, so it counts towards length, distance and
 * projection. Lerp only limits t and leaves the blending to LerpUnclamped.
 */
#include "engine/math/Vector4.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/NumberFormat.h"

namespace engine {

float& Vector4::operator[](int i) {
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
        throw std::out_of_range("Vector4 index");
    }
}

// Shares the switch above, so both overloads accept the same indices and throw alike.
float Vector4::operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }

float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector4 Vector4::normalized() const {
    Vector4 v = *this;
    v.Normalize();
    return v;
}

void Vector4::Normalize() {
    // The length includes w: (0, 0, 3, 4) has magnitude 5 and normalises to (0, 0, 0.6, 0.8).
    float mag = magnitude();
    *this = mag > 1e-5f ? *this / mag : zero;
}

std::string Vector4::ToString() const { return ToString(2); }

std::string Vector4::ToString(int decimals) const {
    return "(" + NumberFormat::Fixed(x, decimals) + ", " + NumberFormat::Fixed(y, decimals) + ", " +
           NumberFormat::Fixed(z, decimals) + ", " + NumberFormat::Fixed(w, decimals) + ")";
}

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

// At t 1 rounding can leave the result slightly off b when a and b differ greatly in size.
Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    Vector4 diff = target - current;
    float sqr = diff.sqrMagnitude();
    // Returning target itself avoids rounding drift on arrival and excludes a zero length from the
    // division below.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + diff / std::sqrt(sqr) * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& v, const Vector4& onNormal) {
    float sqr = Dot(onNormal, onNormal);
    // Guards the division by the squared length; there is no direction to project onto.
    if (sqr < 1e-30f) return zero;
    // The quotient is a scale factor, so onNormal may have any length.
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector4 Vector4::Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}

Vector4 Vector4::Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}

} // namespace engine
