#pragma once

#include <string>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// Points p with Dot(normal, p) + distance == 0.
struct Plane {
    Vector3 normal;
    float distance = 0.0f;

    constexpr Plane() = default;
    // normal is normalised.
    Plane(const Vector3& normal_, const Vector3& inPoint);
    Plane(const Vector3& normal_, float distance_);
    // Normal is Cross(b - a, c - a), normalised.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    float GetDistanceToPoint(const Vector3& point) const;
    // True on the side the normal points to.
    bool GetSide(const Vector3& point) const;
    bool SameSide(const Vector3& a, const Vector3& b) const;
    // enter is the ray distance to the plane (negative when behind); false when parallel or behind.
    bool Raycast(const Ray& ray, float& enter) const;
    Vector3 ClosestPointOnPlane(const Vector3& point) const;
    Plane flipped() const { return Plane(-normal, -distance); }

    std::string ToString() const;
};

} // namespace engine
