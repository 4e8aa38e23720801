/*
 * Implements an axis-aligned box stored as center and half size. Corners are derived on demand,
 * and growth by points goes back through SetMinMax, which rebuilds both fields. The queries
 * compare corners axis by axis.
 */
#include "engine/math/Bounds.h"

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace engine {

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
}

// A default box is a point at the origin, so growing one keeps the origin inside. Start from the
// first point instead when the origin does not belong.
void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.min());
    Encapsulate(other.max());
}

// The half converts a size change to extents: amount 2 moves each face out by 1.
void Bounds::Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }

void Bounds::Expand(const Vector3& amount) { extents += amount * 0.5f; }

bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test; tNear/tFar are distances along the (unit) ray direction.
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    Vector3 lo = min(), hi = max();
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i], d = ray.direction[i];
        // A ray parallel to this slab never crosses its planes, so it misses unless the origin
        // lies between them. This also avoids dividing by zero.
        if (d == 0.0f) {
            if (o < lo[i] || o > hi[i]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        float t1 = (lo[i] - o) / d, t2 = (hi[i] - o) / d;
        // A negative direction meets the high plane first, so order the pair as entry and exit.
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) tNear = t1;
        if (t2 < tFar) tFar = t2;
    }
    // A hit needs the last entry no later than the first exit, and an exit not behind the origin.
    // Entries 2, 1, 0 and exits 5, 4, 6 give 2 to 4, a hit at 2.
    if (tNear > tFar || tFar < 0.0f) {
        distance = 0.0f;
        return false;
    }
    distance = tNear > 0.0f ? tNear : 0.0f;
    return true;
}

bool Bounds::IntersectRay(const Ray& ray) const {
    float d;
    return IntersectRay(ray, d);
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return {Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y), Mathf::Clamp(p.z, lo.z, hi.z)};
}

// Zero for a point inside, as ClosestPoint then returns the point itself.
float Bounds::SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

std::string Bounds::ToString() const { return "Center: " + center.ToString() + ", Extents: " + extents.ToString(); }

bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

} // namespace engine
