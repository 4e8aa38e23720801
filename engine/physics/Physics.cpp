/*
 * Answers scene queries and changes scene-wide settings, holding no state of its own: both rest on
 * PhysicsWorld. A query first refuses unusable input with an empty result, then lets the world
 * sync if its poses are stale, and runs with a filter built from the layer mask and the trigger
 * choice. Rays and sweeps also have their length clipped, and lists of hits are sorted before they
 * are returned, while overlaps come unsorted. The getters look for an existing world and fall back
 * to defaults, whereas setters and queries obtain one through Get.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// A collider on a child object of a body reports the body's transform, so the parts of a compound
// lead to the same object.
Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    if (Rigidbody* rb = collider->attachedRigidbody()) return rb->transform();
    return collider->transform();
}

namespace {

// A layer is one bit of a 32-bit mask, so 0 and 31 pass while -1 and 32 are logged and refused.
bool ValidLayer(int layer) {
    if (layer >= 0 && layer < 32) return true;
    Debug::LogError("Layer numbers must be between 0 and 31, not " + std::to_string(layer));
    return false;
}

detail::QueryFilter FilterFor(const PhysicsWorld& w, int layerMask, QueryTriggerInteraction query) {
    detail::QueryFilter f;
    f.layerMask = layerMask;
    // Ignore and Collide decide for themselves; only UseGlobal looks at the world's flag, read
    // anew for each query.
    f.triggers = query == QueryTriggerInteraction::Collide ||
                 (query == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
    return f;
}

// A usable direction, or none (with no hits) for a zero or broken one.
bool Direction(const Vector3& direction, Vector3& out) {
    float len = direction.magnitude();
    // Written as a negated comparison so that NaN, which fails any ordering test, is refused too.
    // The finite test catches a length that overflowed to infinity.
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    out = direction / len;
    return true;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Nearest first; equal distances fall back to the instance id, so the order does not depend on how
// the world collected the hits. Each hit must have a collider, since the tie-break dereferences
// it.
void SortByDistance(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
}

// A capsule from the centres of its end spheres: Bullet's capsule lies along
// its local y.
btTransform CapsuleFrame(const Vector3& p1, const Vector3& p2) {
    Vector3 axis = p2 - p1;
    // Coinciding centres leave no axis to turn to, so the capsule keeps the identity rotation;
    // with zero height it is a sphere anyway. For centres (0, 0, 0) and (0, 2, 0) the frame sits
    // at (0, 1, 0) unrotated.
    Quaternion q = axis.sqrMagnitude() > 1e-12f ? Quaternion::FromToRotation(Vector3::up, axis) : Quaternion::identity;
    return detail::ToBt((p1 + p2) * 0.5f, q);
}

// Shared path of the sphere and capsule sweeps. The extent is a bound on how far the shape reaches
// from its origin and is used when clipping the length.
std::vector<RaycastHit> Cast(const btConvexShape& shape, const btTransform& from, const Vector3& direction,
                             float maxDistance, int layerMask, QueryTriggerInteraction query, bool all, float extent) {
    std::vector<RaycastHit> hits;
    Vector3 dir;
    // Negated like the test in Direction, so a NaN distance is refused as well as a negative one;
    // Infinity, the default, passes and is left to ClipLength.
    if (!Direction(direction, dir) || !(maxDistance >= 0) || !Finite(FromBt(from.getOrigin()))) return hits;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncIfStale();
    float length = w.ClipLength(from.getOrigin(), ToBt(dir), maxDistance, extent);
    // The flag goes in twice: the All forms want every collider and also those overlapped at the
    // start, the single forms neither.
    w.Sweep(shape, from, dir, length, FilterFor(w, layerMask, query), all, all, hits);
    if (all) SortByDistance(hits);
    return hits;
}

std::vector<Collider*> Overlap(const btCollisionShape& shape, const btTransform& at, int layerMask,
                               QueryTriggerInteraction query, bool firstOnly) {
    std::vector<Collider*> out;
    if (!Finite(FromBt(at.getOrigin()))) return out;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncIfStale();
    // The world answers with its own records; callers get the colliders these belong to, in no
    // sorted order.
    std::vector<detail::ColliderRec*> recs;
    w.Overlap(shape, at, FilterFor(w, layerMask, query), recs, firstOnly);
    out.reserve(recs.size());
    for (auto* r : recs) out.push_back(r->collider);
    return out;
}

// Keeps a usable size for the Bullet shape: -0.5 becomes 0.5, while 0 and NaN become 0.0001, as
// std::max keeps its first argument when the comparison fails.
float Radius(float r) { return std::max(1e-4f, std::fabs(r)); }

} // namespace

// Reading does not create a world; without one this gives the default gravity.
Vector3 Physics::gravity() {
    auto* w = PhysicsWorld::Existing();
    return w ? w->gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& value) { PhysicsWorld::Get().SetGravity(value); }

bool Physics::queriesHitTriggers() {
    auto* w = PhysicsWorld::Existing();
    return !w || w->queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Get().queriesHitTriggers = value; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
    PhysicsWorld::Get().IgnoreLayers(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    auto* w = PhysicsWorld::Existing();
    return w && w->LayersIgnored(layer1, layer2);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) {
        Debug::LogError("IgnoreCollision needs two colliders");
        return;
    }
    // An ignored pair lasts only while both colliders stay enabled, so it cannot be set up on a
    // disabled one. Clearing a pair has no such condition.
    if (ignore && (!a->isActiveAndEnabled() || !b->isActiveAndEnabled())) {
        Debug::LogError("IgnoreCollision: both colliders must be enabled and active");
        return;
    }
    PhysicsWorld::Get().IgnorePair(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    auto* w = PhysicsWorld::Existing();
    // Pairs are looked up by instance id; a null collider or no world means nothing is ignored.
    return a && b && w && w->PairIgnored(a->GetInstanceID(), b->GetInstanceID());
}

void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(); }

// ---- rays ----

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction query) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, query);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction query) {
    Vector3 dir;
    // Refused input returns before hit is written, so the caller's value stays as it was.
    if (!Direction(direction, dir) || !(maxDistance >= 0) || !Finite(origin)) return false;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncIfStale();
    return w.Ray(origin, dir, w.ClipLength(ToBt(origin), ToBt(dir), maxDistance, 0), FilterFor(w, layerMask, query),
                 hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction query) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, query);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction query) {
    std::vector<RaycastHit> hits;
    Vector3 dir;
    if (!Direction(direction, dir) || !(maxDistance >= 0) || !Finite(origin)) return hits;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncIfStale();
    w.RayAll(origin, dir, w.ClipLength(ToBt(origin), ToBt(dir), maxDistance, 0), FilterFor(w, layerMask, query), hits);
    SortByDistance(hits);
    return hits;
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                             float maxDistance, int layerMask, QueryTriggerInteraction query) {
    // Cleared before the input checks, so refused input leaves an empty buffer and not the hits of
    // the previous call.
    results.clear();
    Vector3 dir;
    if (!Direction(direction, dir) || !(maxDistance >= 0) || !Finite(origin)) return 0;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncIfStale();
    w.RayAll(origin, dir, w.ClipLength(ToBt(origin), ToBt(dir), maxDistance, 0), FilterFor(w, layerMask, query),
             results);
    // The same order as RaycastAll; the id tie-break makes it total, so an
    // in-place sort (no merge buffer) gives it.
    std::sort(results.begin(), results.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
    return static_cast<int>(results.size());
}

bool Physics::RaycastNearestExcept(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                                   int layerMask, QueryTriggerInteraction query, const Rigidbody* skipBody,
                                   const Transform* skipTransform) {
    Vector3 dir;
    if (!Direction(direction, dir) || !(maxDistance >= 0) || !Finite(origin)) return false;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncIfStale();
    return w.RayNearest(origin, dir, w.ClipLength(ToBt(origin), ToBt(dir), maxDistance, 0),
                        FilterFor(w, layerMask, query), skipBody, skipTransform, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction query) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, query);
}

// ---- sweeps ----

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction query) {
    btSphereShape shape(Radius(radius));
    auto hits = Cast(shape, detail::ToBt(origin, Quaternion::identity), direction, maxDistance, layerMask, query, false,
                     Radius(radius));
    // On a miss hit is left untouched; a caller must test the result before reading it.
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction query) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, query);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction query) {
    btSphereShape shape(Radius(radius));
    return Cast(shape, detail::ToBt(origin, Quaternion::identity), direction, maxDistance, layerMask, query, true,
                Radius(radius));
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction query) {
    // Bullet's capsule height is the distance between the end sphere centres, without the caps:
    // centres 2 apart with radius 0.5 give height 2 and an overall length of 3.
    btCapsuleShape shape(Radius(radius), (point2 - point1).magnitude());
    // The extent uses the whole distance between the centres although the frame sits halfway, so
    // it is never less than the real reach: 2.5 against 1.5 for centres 2 apart and radius 0.5.
    auto hits = Cast(shape, CapsuleFrame(point1, point2), direction, maxDistance, layerMask, query, false,
                     Radius(radius) + (point2 - point1).magnitude());
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                const Vector3& direction, float maxDistance, int layerMask,
                                                QueryTriggerInteraction query) {
    btCapsuleShape shape(Radius(radius), (point2 - point1).magnitude());
    return Cast(shape, CapsuleFrame(point1, point2), direction, maxDistance, layerMask, query, true,
                Radius(radius) + (point2 - point1).magnitude());
}

// ---- overlaps ----

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction query) {
    btSphereShape shape(Radius(radius));
    return Overlap(shape, detail::ToBt(center, Quaternion::identity), layerMask, query, false);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction query) {
    Vector3 half(std::max(1e-4f, std::fabs(halfExtents.x)), std::max(1e-4f, std::fabs(halfExtents.y)),
                 std::max(1e-4f, std::fabs(halfExtents.z)));
    btBoxShape shape(ToBt(half));
    // The collision margin must fit inside the box, so it is held to half of the thinnest half
    // extent: (1, 0.02, 1) gives 0.01, while a box with half extents of 1 gets 0.04.
    shape.setMargin(std::min(0.04f, 0.5f * std::min(half.x, std::min(half.y, half.z))));
    return Overlap(shape, detail::ToBt(center, orientation.normalized()), layerMask, query, false);
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               int layerMask, QueryTriggerInteraction query) {
    btCapsuleShape shape(Radius(radius), (point1 - point0).magnitude());
    return Overlap(shape, CapsuleFrame(point0, point1), layerMask, query, false);
}

bool Physics::CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask,
                           QueryTriggerInteraction query) {
    btCapsuleShape shape(Radius(radius), (end - start).magnitude());
    // Only existence matters here, so the search may stop at the first collider found.
    return !Overlap(shape, CapsuleFrame(start, end), layerMask, query, true).empty();
}

void Physics::SetMouseSource(MouseSource source) {
    PhysicsWorld::MouseSourceSlot() = std::move(source);
    PhysicsWorld::Get(); // so the frame loop polls it
}

} // namespace engine
