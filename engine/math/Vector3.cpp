/*
 * Implements the Vector3 operations that need roots, trigonometry or fallbacks for degenerate
 * input. Rotation is layered: RotateTowards measures the angle, turns the step into a fraction and
 * hands it to SlerpUnclamped, which blends direction and length separately. Projection underlies
 * OrthoNormalize in the same way. Near-zero vectors have no usable direction, so these methods
 * switch to linear motion, a zero result or a default axis.
 */
#include "engine/math/Vector3.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/NumberFormat.h"

namespace engine {

float& Vector3::operator[](int i) {
    switch (i) {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    default:
        throw std::out_of_range("Vector3 index");
    }
}

float Vector3::operator[](int i) const { return const_cast<Vector3&>(*this)[i]; }

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const {
    Vector3 v = *this;
    v.Normalize();
    return v;
}

void Vector3::Normalize() {
    // A tiny vector's direction is mostly rounding noise, so it becomes zero instead of being
    // scaled up to unit length.
    float mag = magnitude();
    *this = mag > 1e-5f ? *this / mag : zero;
}

std::string Vector3::ToString() const { return ToString(2); }

std::string Vector3::ToString(int decimals) const {
    return "(" + NumberFormat::Fixed(x, decimals) + ", " + NumberFormat::Fixed(y, decimals) + ", " +
           NumberFormat::Fixed(z, decimals) + ")";
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    float dot = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The angle itself is unsigned; axis only decides its sign. Parallel and opposite vectors have
    // a zero cross product and come out positive.
    float sign = Dot(axis, Cross(from, to)) >= 0.0f ? 1.0f : -1.0f;
    return Angle(from, to) * sign;
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

namespace {

// Some unit vector perpendicular to the unit vector v.
Vector3 AnyPerpendicular(const Vector3& v) {
    Vector3 c = Vector3::Cross(v, Vector3::right);
    // Near the x axis the first cross product vanishes. For v equal to right, the product with up
    // gives (0, 0, 1).
    if (c.sqrMagnitude() < 1e-6f) c = Vector3::Cross(v, Vector3::up);
    return c.normalized();
}

} // namespace

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float magA = a.magnitude();
    float magB = b.magnitude();
    // Without a direction at one end there is no angle to interpolate, so the vectors are blended
    // linearly.
    if (magA < 1e-5f || magB < 1e-5f) return LerpUnclamped(a, b, t);
    Vector3 dirA = a / magA;
    Vector3 dirB = b / magB;
    float mag = magA + (magB - magA) * t;
    float dot = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    // For nearly equal directions the perpendicular part is too small to normalise reliably, and a
    // straight blend is practically the same arc.
    if (dot > 0.9995f) return LerpUnclamped(dirA, dirB, t).normalized() * mag;
    float theta = std::acos(dot) * t;
    // Subtracting the part along dirA leaves the direction in which to turn. For nearly opposite
    // vectors almost nothing remains, so an arbitrary perpendicular picks the plane of rotation.
    Vector3 relative = dot < -0.9995f ? AnyPerpendicular(dirA) : (dirB - dirA * dot).normalized();
    // From (1, 0, 0) to (0, 3, 0) with t 0.5, theta is 45 degrees and mag is 2, giving about
    // (1.41, 1.41, 0).
    return (dirA * std::cos(theta) + relative * std::sin(theta)) * mag;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 diff = target - current;
    float sqr = diff.sqrMagnitude();
    // A negative delta bypasses the arrival test and moves away from target.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + diff / std::sqrt(sqr) * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxDegreesDelta,
                               float maxMagnitudeDelta) {
    float magC = current.magnitude();
    float magT = target.magnitude();
    if (magC < 1e-5f || magT < 1e-5f) return MoveTowards(current, target, maxMagnitudeDelta);
    float newMag = Mathf::MoveTowards(magC, magT, maxMagnitudeDelta);
    float angle = Angle(current, target);
    // The zero test matters for a negative maxDegreesDelta, which passes the first comparison by
    // and would then divide by a zero angle.
    if (angle <= maxDegreesDelta || angle == 0.0f) return target / magT * newMag;
    float t = maxDegreesDelta / angle;
    // Both inputs are passed at unit length so that newMag alone sets the length. With 90 degrees
    // between them and a limit of 30, t is one third.
    return SlerpUnclamped(current / magC, target / magT, t).normalized() * newMag;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sqr = Dot(onNormal, onNormal);
    if (sqr < 1e-30f) return zero;
    // Dividing by the squared length means onNormal need not be normalised: (3, 4, 0) onto (2, 0,
    // 0) is 6 / 4 times (2, 0, 0), or (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
    return v;
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal.Normalize();
    if (normal == zero) normal = forward;
    tangent = ProjectOnPlane(tangent, normal).normalized();
    // Reached when tangent was zero or parallel to normal. AnyPerpendicular expects a unit vector,
    // which the steps above guarantee.
    if (tangent == zero) tangent = AnyPerpendicular(normal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
    OrthoNormalize(normal, tangent);
    // Normal and tangent are already perpendicular, so removing the tangent part does not bring
    // the normal part back. The input binormal keeps its side, so the handedness is the caller's.
    binormal = ProjectOnPlane(ProjectOnPlane(binormal, normal), tangent).normalized();
    if (binormal == zero) binormal = Cross(normal, tangent);
}

} // namespace engine
