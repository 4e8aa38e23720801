#pragma once
// The simulation behind the physics components: one Bullet world per engine
// world, the records tying components to Bullet objects, the fixed step and
// the contact bookkeeping.
//
// A static collider, a trigger of a body and a character controller each have
// a Bullet object of their own holding the collider's shape. A Rigidbody's
// solid colliders share its one btRigidBody: the body's compound lays them out
// (and gives its mass properties), and the body collides with that compound,
// or directly with the one collider's shape when it is the only one and sits
// at the centre of mass, unturned. Shapes point back at their ColliderRec, so
// contacts and queries always know the collider, and layers are filtered per
// collider.
//
// Contacts are gathered only for colliders that someone hears: a system
// behaviour on the collider's object or on its body's object. Each record
// caches whether its object has one, checked against the object's component
// list every step.
//
// Frames: the object frame O is the transform's world position and rotation
// (no scale); a body's Bullet frame is O moved to the centre of mass.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/RecordPool.h"
#include "engine/physics/detail/SharedHullShape.h"

namespace engine {
class Behaviour;
class CharacterController;
class Collider;
class GameObject;
struct MeshGeometry;
class Joint;
class Rigidbody;
class Transform;
} // namespace engine

namespace engine::detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }
// Exact, so that small edits are never lost.
inline bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

enum class ShapeKind { Box, Sphere, Capsule, Mesh, Controller };
enum ProxyKind : int { kProxyBody = 1, kProxySingle = 2 };

struct BodyRec;

// Whether an object holds a behaviour that hears contacts, and the component
// list it was read from: components are only ever appended, with fresh ids,
// so the same count and the same last id mean the same list.
struct ListenCache {
    size_t count = 0;
    int last = 0;
    bool listens = false;
    bool Refresh(const GameObject* go); // true when the answer changed
};

// Box, ball and capsule shapes come from one pool, side by side as their
// bodies are: a step reads every body's shape. Hulls on shared points come
// from another. Others are plain heap.
struct alignas(16) SmallShapeSlot {
    unsigned char bytes[std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape),
                                  sizeof(btCapsuleShapeX), sizeof(btCapsuleShapeZ)})];
};
struct alignas(16) HullShapeSlot {
    unsigned char bytes[sizeof(SharedHullShape)];
};
struct ShapeDelete {
    void (*give)(void*) = nullptr; // the pool it came from, if any
    ShapeDelete() = default;
    explicit ShapeDelete(void (*toPool)(void*)) : give(toPool) {}
    template <class T>
    ShapeDelete(const std::default_delete<T>&) {}
    void operator()(btCollisionShape* s) const noexcept {
        if (!s) return;
        if (!give) {
            delete s;
            return;
        }
        s->~btCollisionShape();
        give(s);
    }
};
using ShapePtr = std::unique_ptr<btCollisionShape, ShapeDelete>;
template <class Slot, class T, class... Args>
ShapePtr MakePooledShape(Args&&... args) {
    static_assert(sizeof(T) <= sizeof(Slot) && alignof(T) <= alignof(Slot));
    void* p = RecordPool<Slot>::Instance().Take();
    try {
        return ShapePtr(::new (p) T(std::forward<Args>(args)...),
                        ShapeDelete([](void* q) { RecordPool<Slot>::Instance().Give(q); }));
    } catch (...) {
        RecordPool<Slot>::Instance().Give(p);
        throw;
    }
}
template <class T, class... Args>
ShapePtr MakeSmallShape(Args&&... args) {
    return MakePooledShape<SmallShapeSlot, T>(std::forward<Args>(args)...);
}

// Fields read every step come first, on the record's first cache line, so a
// step's pass over every collider touches one line of each.
struct alignas(64) ColliderRec {
    static void* operator new(std::size_t) { return RecordPool<ColliderRec>::Instance().Take(); }
    static void operator delete(void* p) noexcept { RecordPool<ColliderRec>::Instance().Give(p); }

    GameObject* object = nullptr;
    Transform* transform = nullptr; // the object's, for life
    BodyRec* body = nullptr;        // the body it belongs to, when attached
    ShapeKind kind = ShapeKind::Box;
    int epoch = 0;          // PhysicsWorld::bodiesEpoch_ it was checked against
    uint32_t hierarchy = 0; // the transforms' hierarchy serial it was checked against
    // The transform's pose stamp when its scale, and its pose for the body or
    // its own object, were last read: an unchanged stamp needs no new read.
    uint32_t scaleStamp = 0;
    // What the shape and attachment were made from.
    int layer = 0;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    bool attached = false; // attachment decided for the current settings
    bool scaleKnown = false;
    bool trigger = false;
    bool shapeDirty = true;
    bool poseKnown = false;
    uint32_t poseStamp = 0;

    Collider* collider = nullptr;
    // For a part of a body: the local stamps below the body and the body's
    // frame serial when localPos and localRot were read (valid with poseKnown).
    uint64_t localStamp = 0;
    int bodyFrame = -1;
    // Likewise for the scale of a part: the stamps below the body and the
    // body's scale when it was read.
    uint64_t scaleBelow = 0;
    Vector3 bodyScale;
    ListenCache listen;
    bool hears = false; // its object or its body's object listens
    int pairs = 0;      // contact pairs tracked with it
    int heardFrom = 0;  // gathers_ when it began to be heard
    int id = 0;         // the collider's instance id
    int child = -1;     // index in the body's compound, for a solid
    Vector3 localPos;   // collider frame in the object frame of its body
    Quaternion localRot;

    // Own object (static collider, body trigger, character controller).
    PooledPtr<btCollisionObject> proxy; // pooled, side by side: a step reads every one's activation
    bool inWorld = false;
    bool queued = false;   // waiting in PhysicsWorld::queued_ to be added to the world
    bool refilter = false; // re-add its own object so the pair filter runs again
    int ownIndex = -1;     // in PhysicsWorld::ownObjects_
    Vector3 pos;           // last pose given to the own object
    Quaternion rot;

    ShapePtr shape; // null: nothing to collide with
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    bool concave = false;
    bool warned = false;
    int index = -1; // in PhysicsWorld::colliders_

    // Taken out of the world while in tracked contacts: kept until the next
    // step ends them, with handles to what it was.
    bool removed = false;
    Ref<Collider> colliderRef;
    Ref<GameObject> objectRef;
    Ref<Rigidbody> bodyRef;
    Ref<GameObject> bodyObjectRef;
};

struct BodyRec {
    static void* operator new(std::size_t) { return RecordPool<BodyRec>::Instance().Take(); }
    static void operator delete(void* p) noexcept { RecordPool<BodyRec>::Instance().Give(p); }

    Rigidbody* rb = nullptr;
    GameObject* object = nullptr;
    Transform* transform = nullptr; // the object's, for life
    PooledPtr<btRigidBody> body;    // pooled: a step walks them all in order
    bool active = false;
    bool inWorld = false;
    bool structureDirty = true;
    bool single = false; // colliding with its one solid's own shape
    bool hasWritten = false;
    bool hears = false; // any of its colliders is heard
    bool refilter = false;
    Vector3 com;        // centre of mass in the object frame
    Vector3 writtenPos; // the object pose after the last write-back or teleport
    Quaternion writtenRot;
    bool poseKnown = false; // seenPos and seenRot hold the transform's pose at poseStamp
    uint32_t poseStamp = 0;
    Vector3 seenPos;
    Quaternion seenRot;
    // The object's world matrix with its rotation taken out (its scale, and
    // any shear from above): bumped when that changes, a part whose chain
    // below the body kept its local poses keeps its pose in the body.
    float frame[3][3] = {};
    int frameSerial = -1;
    // Every part was last found in place in the body, with the newest local
    // stamp below the body, the frame serial and the hierarchy serial then:
    // while all three hold, no part need be visited.
    bool partsKept = false;
    uint64_t partsNewest = 0;
    int partsFrame = -1;
    uint32_t partsHierarchy = 0;
    // Every record of its colliders was last found current by a sync's pass
    // over the colliders at these serials, newest local stamp below the body
    // and body scale: while all hold, the pass skips them without reading them.
    bool recordsCurrent = false;
    bool skipRecords = false; // in this sync
    uint32_t recordsSerial = 0;
    int recordsEpoch = 0;
    uint32_t recordsHierarchy = 0;
    uint64_t recordsNewest = 0;
    Vector3 recordsScale;
    // Read before this sync's pass (recordsRun false: the run below is not known).
    bool recordsRun = false;
    uint64_t runNewest = 0;
    Vector3 runScale;
    ListenCache listen;
    float drag = 0, angularDrag = 0, maxAngularVelocity = 0; // the component's, kept here by its setters
    std::optional<Vector3> movePos;
    std::optional<Quaternion> moveRot;
    std::vector<ColliderRec*> solids;   // attached solid colliders
    std::vector<ColliderRec*> triggers; // attached trigger colliders (own objects)
    // Whether every solid and trigger sits on the body's own object (then
    // none moves relative to it), and whether, besides, none was heard in
    // the last sync: the lists' contents when partsKnown.
    bool partsKnown = false;
    bool partsOnObject = false;
    // How many of its colliders were heard, for the same lists (reset with
    // partsKnown), while no listener list changes.
    bool heardKnown = false;
    int heard = 0;
    bool quiet = false;
    // The transform's stamps before and after the last write-back, which
    // changed no scale.
    uint32_t writeFrom = 0, writeTo = 0;

    std::unique_ptr<btCompoundShape> compound; // the solids' layout, and the shape unless single
    int id = 0;
    int serial = 0; // bumped when the Bullet frame (centre of mass) changes
    btVector3 velocityBefore{0, 0, 0};
    int index = -1;
};

struct JointRec {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    btJointFeedback feedback;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr; // null: the world
    int aSerial = -1, bSerial = -1;
    bool configured = false;
    bool dirty = true;
    const Object* connected = nullptr; // connected body the frames were made for
    btTransform frameA;                // joint frame in A's object frame
    btTransform frameB;                // in B's object frame, or the world
    int index = -1;

    // Bullet reports the torque about A's centre of mass; the joint's own
    // torque is the one about its anchor.
    btVector3 AnchorTorque() const {
        if (!constraint) return btVector3(0, 0, 0);
        const btTransform& body = a->body->getWorldTransform();
        btVector3 lever = body.getBasis() * (frameA.getOrigin() - ToBt(a->com));
        return feedback.m_appliedTorqueBodyA - lever.cross(feedback.m_appliedForceBodyA);
    }
};

struct QueryFilter {
    int layerMask = ~0;
    bool triggers = true;
    const BodyRec* skipBody = nullptr;
    const ColliderRec* skipCollider = nullptr;
    const ColliderRec* ignoreWith = nullptr; // skip pairs ignored with this collider
};

class PhysicsWorld {
public:
    static PhysicsWorld* Existing();
    static PhysicsWorld& Get();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- components ----
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void BodyChanged(Rigidbody* rb, bool structure);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    void JointChanged(Joint* j);
    BodyRec* RecOf(const Rigidbody* rb) const;
    // Something moved or changed: the next query syncs first.
    void Touch() { dirty_ = true; }

    // ---- settings ----
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers = true;
    void IgnoreLayers(int a, int b, bool ignore);
    bool LayersIgnored(int a, int b) const { return (collide_[a] & (1u << b)) == 0; }
    void IgnorePair(const Collider* a, const Collider* b, bool ignore);
    bool PairIgnored(int idA, int idB) const;
    bool Collides(const ColliderRec& a, const ColliderRec& b) const;
    int CollisionMaskOf(int layer) const { return static_cast<int>(collide_[layer]); }

    // ---- stepping ----
    void Sync();
    void SyncIfStale();
    void Step(float dt);

    // ---- queries (directions normalised, lengths finite) ----
    float ClipLength(const btVector3& origin, const btVector3& dir, float maxDistance, float inflate);
    // The nearest hit (the older collider at a tie), or false.
    bool Ray(const Vector3& origin, const Vector3& dir, float length, const QueryFilter& f, RaycastHit& closest);
    // The nearest hit, by distance and then the newer collider, whose
    // RaycastHit::rigidbody() is not skipBody and transform() not
    // skipTransform; or false.
    bool RayNearest(const Vector3& origin, const Vector3& dir, float length, const QueryFilter& f,
                    const Rigidbody* skipBody, const Transform* skipTransform, RaycastHit& nearest);
    // Every collider hit, each at its nearest point, in no order.
    void RayAll(const Vector3& origin, const Vector3& dir, float length, const QueryFilter& f,
                std::vector<RaycastHit>& out);
    void Sweep(const btConvexShape& shape, const btTransform& from, const Vector3& dir, float length,
               const QueryFilter& f, bool all, bool reportInitial, std::vector<RaycastHit>& out);
    // Deepest contact of two shapes; the normal points from b towards a.
    struct Contact {
        float distance = 0;
        btVector3 normal{0, 1, 0};
    };
    // Colliders the shape interpenetrates, by creation order; with contacts,
    // each one's deepest contact (normal towards the shape).
    void Overlap(const btCollisionShape& shape, const btTransform& at, const QueryFilter& f,
                 std::vector<ColliderRec*>& out, bool firstOnly, std::vector<Contact>* contacts = nullptr);
    std::optional<Contact> Penetration(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                                       const btTransform& tb);

    // ---- helpers for the components ----
    btTransform ColliderWorld(const ColliderRec& c) const; // from the transform, now
    void RefreshPose(ColliderRec& c);                      // after a controller moved itself
    bool BoundsOf(const ColliderRec& c, btVector3& min, btVector3& max);

    // ---- mouse ----
    static Physics::MouseSource& MouseSourceSlot();
    void MouseFrame();

private:
    friend struct Filter;
    void Detach(ColliderRec& c);
    void Attach(ColliderRec& c, BodyRec* body);
    void BuildShape(ColliderRec& c);
    std::shared_ptr<const HullPoints> HullPointsOf(const MeshGeometry& g, const Vector3& scale);
    void RebuildBody(BodyRec& b);
    void UpdateMass(BodyRec& b);
    void AddBodyToWorld(BodyRec& b);
    void AddQueuedObjects();
    void RebalanceGrowingSet();
    void RemoveBodyFromWorld(BodyRec& b);
    void RemoveProxy(ColliderRec& c);
    void KnowParts(BodyRec& b);
    void ReadRun(BodyRec& b, uint32_t hierarchy);
    void SetPartOf(ColliderRec& c, BodyRec* body);
    void SyncBodyPose(BodyRec& b);
    static void NoteFrame(BodyRec& b);
    void SyncColliderPose(ColliderRec& c);
    void SyncJoint(JointRec& j);
    void ConfigureJoint(JointRec& j);
    void BuildConstraint(JointRec& j);
    void DropConstraint(JointRec& j);
    void WakeTouching(const btCollisionObject* obj);
    void ProjectJoint(JointRec& j);
    void WriteBack(BodyRec& b);
    void Refilter();
    BodyRec* FindBody(const GameObject* go) const;
    ColliderRec* ColliderAt(const btCollisionObject* obj, int index) const;
    void GatherAndDeliver(const std::vector<std::pair<Ref<Joint>, float>>& broken);
    void EnsureAabbs();
    template <class F>
    void ForEachChild(const btCollisionObject* obj, F&& f) const;
    // Calls onHit(collider, fraction, hit) for each collider hit before the
    // fraction reach of the ray, which onHit may shorten.
    template <class OnHit>
    void RayHits(const Vector3& origin, const Vector3& dir, float length, const QueryFilter& f, float& reach,
                 OnHit&& onHit);
    bool Accept(const ColliderRec& c, const QueryFilter& f) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    btCollisionObject scratchA_, scratchB_;

    std::vector<ColliderRec*> colliders_;
    std::vector<ColliderRec*> ownObjects_; // colliders with a Bullet object of their own
    std::vector<ColliderRec*> queued_;     // own objects made this sync, added to the world after it
    std::vector<BodyRec*> bodies_;
    std::vector<JointRec*> joints_;
    // By collider index: the body a collider is attached to, so the pass over
    // the colliders finds a body's without reading their records.
    std::vector<BodyRec*> partOf_;
    std::unordered_map<const GameObject*, BodyRec*> bodyByObject_;

    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    uint32_t collide_[32];
    std::unordered_set<uint64_t> ignoredPairs_;
    bool refilterAll_ = false;
    bool refilterSome_ = false;

    bool dirty_ = true;
    int syncedFrame_ = -1;
    bool posesKnown_ = false; // posesSeen_ holds the store's newest local stamp when the last sync began
    uint64_t posesSeen_ = 0;
    int bodiesEpoch_ = 0;        // bumped when bodies come, go or change their active state
    uint32_t recordsSerial_ = 0; // bumped when a record's attachment or shape may change
    bool activityKnown_ = false; // every body's active state read at activitySeen_
    uint32_t activitySeen_ = 0;
    // Every record's layer and listening read at objectsSeen_ (World::objectsSerial).
    bool objectsKnown_ = false;
    uint32_t objectsSeen_ = 0;
    bool listenKnown_ = false;   // in a sync: the objects' component lists are as last read
    int addedSinceOptimize_ = 0; // objects put into the broadphase since it was last rebalanced
    int balancedLeaves_ = 0;     // leaves of the set new objects go to when it was last rebalanced

    // The distinct points of the vertices the last convex shape was made
    // from, and those vertices: valid for a geometry holding the same ones,
    // whatever became of the one they were read from.
    std::vector<Vector3> hullSourceVertices_;
    std::vector<Vector3> hullSourcePoints_;
    // The convex hulls' points made in the current sync, by geometry and exact
    // scale; most of a plan's boxes share one size, so the last key is kept.
    struct HullKey {
        const MeshGeometry* geometry;
        uint32_t x, y, z; // the scale's bits
        auto operator<=>(const HullKey&) const = default;
    };
    std::map<HullKey, std::shared_ptr<const HullPoints>> hullsThisSync_;
    HullKey lastHullKey_{};
    const std::shared_ptr<const HullPoints>* lastHull_ = nullptr; // in hullsThisSync_, under lastHullKey_
    const btConvexHullShape emptyHull_; // what a convex shape is copied from before it gets its points

    // ---- contacts ----
    void Hear(ColliderRec& c);
    void DropRemoved();
    template <class Fn>
    void Notify(ColliderRec& self, const char* what, Fn&& fn);
    template <class Fn>
    void Tell(GameObject* go, const char* what, Fn&& fn);
    const Collision& CollisionFor(const ColliderRec& self, const ColliderRec& other, size_t first, size_t last,
                                  float sign, const Vector3& relative);

    struct PointRec {   // a contact point of a heard pair
        uint64_t key;   // the pair's collider ids, lower first
        int order;      // gathering order, for a stable sort
        ColliderRec* a; // the lower id
        ColliderRec* b;
        bool trigger;
        bool persisted;     // Bullet had the point in the step before
        ContactPoint point; // normal from b towards a
    };
    struct PairState {
        uint64_t key;
        ColliderRec* a;
        ColliderRec* b;
        bool trigger;
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        ColliderRec* a;
        ColliderRec* b;
        bool trigger;
        size_t first, last; // its points in points_
        Vector3 relative;   // b's velocity minus a's
    };
    // Reused from step to step.
    std::vector<PointRec> points_;
    std::vector<PairState> pairs_, nextPairs_; // by key
    std::vector<Event> events_;
    std::vector<Ref<Component>> receivers_; // a stack: nested deliveries push on top
    Collision collision_;
    std::vector<ColliderRec*> removed_;
    int listening_ = 0; // colliders heard
    int gathers_ = 0;
    bool delivering_ = false;
    bool aabbsStale_ = false; // Bullet's bounds lag the last step

    // Bullet's global callbacks as they were before this world.
    btShapePairCallback previousChildPair_ = nullptr;
    btShapePairCallback previousCompoundPair_ = nullptr;
    ContactAddedCallback previousContactAdded_ = nullptr;

    Ref<Collider> mouseOver_;
    Ref<Collider> mousePressed_;
    bool mouseHeld_ = false;
};

} // namespace engine::detail
