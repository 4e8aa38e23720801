#pragma once
// Scene-wide physics: gravity, the layer collision matrix, ignored collider
// pairs and the queries. One simulation per world, stepped once per fixed step
// by the frame loop: FixedUpdate, then the simulation, then the contact and
// trigger callbacks.
//
// Queries read collider poses as of the last step or sync. A query syncs by
// itself at most once per frame and after any physics component changed;
// after moving objects by their transforms, call SyncTransforms() to query
// them in the same frame.
#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;  // world; (0, 0, 0) for a shape that overlapped at the start of a cast
    Vector3 normal; // world, away from the surface hit
    float distance = 0.0f;

    Rigidbody* rigidbody() const;
    // The body's transform when the collider belongs to one, else the collider's.
    Transform* transform() const;
};

class Physics {
public:
    static constexpr int kDefaultRaycastLayers = ~(1 << 2); // everything but "Ignore Raycast"
    static constexpr int kAllLayers = ~0;

    static Vector3 gravity();
    static void SetGravity(const Vector3& value);
    // Whether queries with UseGlobal report trigger colliders (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // Layers are 0–31; others are refused with a log.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Lasts until either collider is disabled or destroyed.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);

    // Pushes every transform's pose into the simulation now.
    static void SyncTransforms();

    // ---- rays: the first hit, or every collider hit once (nearest first) ----
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Mathf::Infinity,
                                              int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    // As RaycastAll, into the caller's buffer (cleared first, its capacity
    // kept), so a probe repeated every frame allocates nothing once the buffer
    // has grown; returns the number of hits.
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                               float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                               QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

    // The nearest hit neither on skipBody (RaycastHit::rigidbody()) nor owned
    // by skipTransform (RaycastHit::transform()), the others not collected:
    // the hit such a filter keeps from RaycastNonAlloc's results, the last
    // one at the nearest distance (so the newer collider at a tie).
    static bool RaycastNearestExcept(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                                     float maxDistance, int layerMask, QueryTriggerInteraction query,
                                     const Rigidbody* skipBody, const Transform* skipTransform);

    // ---- sweeps: the single forms skip colliders the shape overlaps at the
    // start; the All forms report them with point (0, 0, 0), distance 0 and
    // the normal opposite to the sweep ----
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                           int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = Mathf::Infinity,
                                                 int layerMask = kDefaultRaycastLayers,
                                                 QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    // point1 and point2 are the centres of the capsule's end spheres.
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                            RaycastHit& hit, float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                  const Vector3& direction, float maxDistance = Mathf::Infinity,
                                                  int layerMask = kDefaultRaycastLayers,
                                                  QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

    // ---- overlaps: colliders that intersect the shape ----
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = kAllLayers,
                                                QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion::identity,
                                             int layerMask = kAllLayers,
                                             QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                                 int layerMask = kAllLayers,
                                                 QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool CheckCapsule(const Vector3& start, const Vector3& end, float radius,
                             int layerMask = kDefaultRaycastLayers,
                             QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

    // ---- mouse events on colliders ----
    // The pointer as the layers owning cameras and input see it each frame:
    // the ray through the main camera at the mouse position and the main
    // button's state. No source, or an empty sample, means no pointer.
    struct MouseSample {
        Ray ray;
        bool buttonHeld = false;
        float maxDistance = Mathf::Infinity;
        int layerMask = kDefaultRaycastLayers;
    };
    using MouseSource = std::function<std::optional<MouseSample>()>;
    // OnMouseEnter/Exit/Down/Drag/Up/UpAsButton then go to the behaviours of
    // the first collider's object under the pointer, each frame after the
    // fixed steps and before Update.
    static void SetMouseSource(MouseSource source);
};

} // namespace engine
