#pragma once
// What the physics world's files share: Bullet markers, pair rules and pose
// helpers. Internal to the physics world.

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/physics/detail/RestingSet.h"

namespace engine::detail::world_parts {

// Solid contacts count from this gap on; triggers need a real overlap.
inline constexpr float kContactOffset = 0.01f;
// Rays and sweeps without an end stop where the scene's bounds end, and never
// go past this (metres), to keep float precision.
inline constexpr float kLongestQuery = 1.0e5f;

inline PhysicsWorld*& Slot() {
    static PhysicsWorld* world = nullptr;
    return world;
}

inline uint64_t PairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// Marks the shapes of this engine's colliders: Bullet's global callbacks also
// see the shapes of other worlds in the process.
inline constexpr int kColliderShape = 0x56511;

inline ColliderRec* RecOfShape(const btCollisionShape* shape) {
    return shape && shape->getUserIndex() == kColliderShape ? static_cast<ColliderRec*>(shape->getUserPointer())
                                                            : nullptr;
}

// Per child shape pair: the layer matrix and the ignored pairs.
inline bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    PhysicsWorld* w = Slot();
    ColliderRec* ra = RecOfShape(a);
    ColliderRec* rb = RecOfShape(b);
    if (!w || !ra || !rb) return true;
    return w->Collides(*ra, *rb);
}

// Marks each contact point with the compound child of either side, which the
// child index alone does not give for triangle meshes.
// Only bodies whose compound holds a triangle mesh ask for it.
inline bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                         const btCollisionObjectWrapper* w1, int, int) {
    auto mark = [](const btCollisionObjectWrapper* w, int& index) {
        for (; w; w = w->m_parent)
            if (ColliderRec* r = RecOfShape(w->getCollisionShape())) {
                index = r->child >= 0 ? r->child : 0;
                return;
            }
    };
    mark(w0, cp.m_index0);
    mark(w1, cp.m_index1);
    return false;
}

// The receivers of contacts: the system's behaviours. Engine components that
// are behaviours (colliders, renderers, cameras...) do without frame
// callbacks and never listen.
inline Behaviour* ListenerOf(Component* c) {
    Behaviour* b = c ? c->AsBehaviour() : nullptr; // one virtual call, not a type look-up
    return b && b->receivesFrameCallbacks() ? b : nullptr;
}

// An object's broadphase group: the layers of the colliders it holds, so that
// a query with a layer mask passes over the objects on none of its layers
// without looking at their colliders. Pairs are not filtered by groups (the
// pair cache's Filter decides them).
inline int LayerGroup(const ColliderRec& c) { return static_cast<int>(1u << c.layer); }
inline int LayerGroup(const BodyRec& b) {
    uint32_t layers = 0;
    for (const ColliderRec* c : b.solids)
        if (c->child >= 0) layers |= 1u << c->layer;
    return static_cast<int>(layers);
}

inline btTransform Frame(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// A transform's world pose; a root's is its local one, read without
// recomputing its matrix (bodies are written back every step).
inline void WorldPose(const Transform& t, Vector3& p, Quaternion& q) {
    if (t.parent()) {
        p = t.position();
        q = t.rotation();
    } else {
        p = t.localPosition();
        q = t.localRotation();
    }
}

inline Vector3 Abs(const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

inline Vector3 CenterOf(const ColliderRec& c) {
    switch (c.kind) {
    case ShapeKind::Box:
        return static_cast<const BoxCollider*>(c.collider)->center();
    case ShapeKind::Sphere:
        return static_cast<const SphereCollider*>(c.collider)->center();
    case ShapeKind::Capsule:
        return static_cast<const CapsuleCollider*>(c.collider)->center();
    case ShapeKind::Controller:
        return static_cast<const CharacterController*>(c.collider)->center();
    case ShapeKind::Mesh:
        break;
    }
    return Vector3::zero;
}

inline float VolumeOf(const ColliderRec& c) {
    if (!c.shape) return 0.0f;
    btVector3 mn, mx;
    c.shape->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 e = mx - mn;
    return std::max(1e-9f, e.x() * e.y() * e.z());
}

} // namespace engine::detail::world_parts
