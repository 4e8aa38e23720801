/*
 * Builds planes with a normalised normal and answers distance, side, ray and projection queries
 * against them. Constructors that take points derive distance from the normal already stored,
 * which relies on normal being declared before distance. The point queries go through
 * GetDistanceToPoint, whose result is a true length only while the normal has unit length.
 */
#include "engine/math/Plane.h"

#include <cmath>

#include "engine/math/NumberFormat.h"

namespace engine {

Plane::Plane(const Vector3& normal_, const Vector3& inPoint)
    : normal(normal_.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}

Plane::Plane(const Vector3& normal_, float distance_) : normal(normal_.normalized()), distance(distance_) {}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

float Plane::GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }

bool Plane::GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }

bool Plane::SameSide(const Vector3& a, const Vector3& b) const {
    float da = GetDistanceToPoint(a), db = GetDistanceToPoint(b);
    // Points exactly on the plane count with the negative side, matching GetSide.
    return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
}

// Solves Dot(normal, origin + t * direction) + distance = 0 for t. With normal (0, 1, 0), distance
// 0, origin (0, 5, 0) and direction (0, -1, 0), vdot is -1 and ndot is -5, so enter is 5.
bool Plane::Raycast(const Ray& ray, float& enter) const {
    float vdot = Vector3::Dot(ray.direction, normal);
    float ndot = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(vdot) < 1e-12f) {
        enter = 0.0f;
        return false;
    }
    enter = ndot / vdot;
    return enter > 0.0f;
}

Vector3 Plane::ClosestPointOnPlane(const Vector3& point) const { return point - normal * GetDistanceToPoint(point); }

std::string Plane::ToString() const {
    return "(normal:" + normal.ToString() + ", distance:" + NumberFormat::Fixed(distance, 2) + ")";
}

} // namespace engine
