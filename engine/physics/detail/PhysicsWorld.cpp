#include "engine/physics/detail/PhysicsWorld.h"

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

namespace engine::detail {

namespace {

// Solid contacts count from this gap on; triggers need a real overlap.
constexpr float kContactOffset = 0.01f;
// Rays and sweeps without an end stop where the scene's bounds end, and never
// go past this (metres), to keep float precision.
constexpr float kLongestQuery = 1.0e5f;

PhysicsWorld*& Slot() {
    static PhysicsWorld* world = nullptr;
    return world;
}

uint64_t PairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// Marks the shapes of this engine's colliders: Bullet's global callbacks also
// see the shapes of other worlds in the process.
constexpr int kColliderShape = 0x56511;

ColliderRec* RecOfShape(const btCollisionShape* shape) {
    return shape && shape->getUserIndex() == kColliderShape ? static_cast<ColliderRec*>(shape->getUserPointer())
                                                            : nullptr;
}

// Per child shape pair: the layer matrix and the ignored pairs.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    PhysicsWorld* w = Slot();
    ColliderRec* ra = RecOfShape(a);
    ColliderRec* rb = RecOfShape(b);
    if (!w || !ra || !rb) return true;
    return w->Collides(*ra, *rb);
}

// Marks each contact point with the compound child of either side, which the
// child index alone does not give for triangle meshes.
// Only bodies whose compound holds a triangle mesh ask for it.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                  int, int) {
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
Behaviour* ListenerOf(Component* c) {
    auto* b = engine::detail::ComponentCast<Behaviour>(c);
    return b && b->receivesFrameCallbacks() ? b : nullptr;
}

btTransform Frame(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// A transform's world pose; a root's is its local one, read without
// recomputing its matrix (bodies are written back every step).
void WorldPose(const Transform& t, Vector3& p, Quaternion& q) {
    if (t.parent()) {
        p = t.position();
        q = t.rotation();
    } else {
        p = t.localPosition();
        q = t.localRotation();
    }
}

Vector3 Abs(const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

Vector3 CenterOf(const ColliderRec& c) {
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

float VolumeOf(const ColliderRec& c) {
    if (!c.shape) return 0.0f;
    btVector3 mn, mx;
    c.shape->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 e = mx - mn;
    return std::max(1e-9f, e.x() * e.y() * e.z());
}

} // namespace

// Pair rules that need no collider pair: at least one side must move, two
// solids need a dynamic body, and a body never meets its own colliders.
struct Filter final : btOverlapFilterCallback {
    struct Info {
        const BodyRec* body = nullptr;
        const ColliderRec* collider = nullptr; // the object's only collider
        bool known = false;
        bool trigger = false;
        bool dynamic = false;
        bool moves = false;
    };
    static Info Classify(const btCollisionObject* o) {
        Info i;
        if (o->getUserIndex() == kProxyBody) {
            i.body = static_cast<const BodyRec*>(o->getUserPointer());
            i.dynamic = !i.body->rb->isKinematic();
            i.moves = true;
            i.known = true;
            if (i.body->single) i.collider = RecOfShape(o->getCollisionShape());
        } else if (o->getUserIndex() == kProxySingle) {
            i.collider = static_cast<const ColliderRec*>(o->getUserPointer());
            i.body = i.collider->body;
            i.trigger = i.collider->trigger;
            i.moves = i.body || i.collider->kind == ShapeKind::Controller;
            i.known = true;
        }
        return i;
    }
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!o0 || !o1) return false;
        Info a = Classify(o0), b = Classify(o1);
        if (!a.known || !b.known) return false;
        if (a.body && a.body == b.body) return false;
        if (!a.moves && !b.moves) return false;
        if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
        // Compounds filter per child pair, in the callbacks.
        if (a.collider && b.collider && !world->Collides(*a.collider, *b.collider)) return false;
        return true;
    }
    PhysicsWorld* world = nullptr;
};

// ---- life ----

PhysicsWorld* PhysicsWorld::Existing() { return Slot(); }

PhysicsWorld& PhysicsWorld::Get() {
    if (PhysicsWorld* w = Slot()) return *w;
    static bool resetHooked = false;
    if (!resetHooked) {
        resetHooked = true;
        World::AddResetHook([] {
            delete Slot();
            Slot() = nullptr;
        });
    }
    Slot() = new PhysicsWorld();
    // Hooks belong to the current world; a reset drops them with this one.
    Application::AddHook(FramePhase::Physics, [] {
        if (PhysicsWorld* w = Existing()) w->Step(Time::fixedDeltaTime());
    });
    Application::AddHook(
        FramePhase::Input,
        [] {
            if (PhysicsWorld* w = Existing()) w->MouseFrame();
        },
        100); // after the input layer has read the devices
    return *Slot();
}

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    // New and moved proxies find their pairs in one tree-against-tree pass at
    // the step rather than by a tree query each as they are added: a plan
    // adds thousands in one frame.
    broadphase_->m_deferedcollide = true;
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    auto filter = std::make_unique<Filter>();
    filter->world = this;
    filter_ = std::move(filter);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(ToBt(gravity_));
    world_->setForceUpdateAllAabbs(false);
    previousChildPair_ = gCompoundChildShapePairCallback;
    previousCompoundPair_ = gCompoundCompoundChildShapePairCallback;
    previousContactAdded_ = gContactAddedCallback;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    gContactAddedCallback = &ContactAdded;
    for (auto& m : collide_) m = ~0u;
}

PhysicsWorld::~PhysicsWorld() {
    // Components were told during the world's teardown; whatever is left is
    // taken out of Bullet without touching the components.
    for (JointRec* j : joints_) {
        if (j->constraint) world_->removeConstraint(j->constraint.get());
        delete j;
    }
    for (ColliderRec* c : colliders_) {
        if (c->inWorld) world_->removeCollisionObject(c->proxy.get());
        delete c;
    }
    for (BodyRec* b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        delete b;
    }
    for (ColliderRec* c : removed_) delete c;
    gCompoundChildShapePairCallback = previousChildPair_;
    gCompoundCompoundChildShapePairCallback = previousCompoundPair_;
    gContactAddedCallback = previousContactAdded_;
    if (Slot() == this) Slot() = nullptr;
}

// ---- records ----

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->rec_) return;
    auto* r = new ColliderRec();
    r->collider = c;
    r->object = c->gameObject();
    r->id = c->GetInstanceID();
    if (engine::detail::ComponentCast<BoxCollider>(c))
        r->kind = ShapeKind::Box;
    else if (engine::detail::ComponentCast<SphereCollider>(c))
        r->kind = ShapeKind::Sphere;
    else if (engine::detail::ComponentCast<CapsuleCollider>(c))
        r->kind = ShapeKind::Capsule;
    else if (engine::detail::ComponentCast<CharacterController>(c))
        r->kind = ShapeKind::Controller;
    else
        r->kind = ShapeKind::Mesh;
    r->index = static_cast<int>(colliders_.size());
    colliders_.push_back(r);
    c->rec_ = r;
    dirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    ColliderRec* r = c->rec_;
    if (!r) return;
    // Its tracked contacts end at the next step, told with what it was.
    const bool keep = r->pairs > 0 || delivering_;
    if (keep) {
        r->removed = true;
        r->colliderRef = c;
        r->objectRef = r->object;
        if (r->body) {
            r->bodyRef = r->body->rb;
            r->bodyObjectRef = r->body->object;
        }
    }
    Detach(*r);
    colliders_[r->index] = colliders_.back();
    colliders_[r->index]->index = r->index;
    colliders_.pop_back();
    // Ignored pairs last while both colliders are enabled.
    for (auto it = ignoredPairs_.begin(); it != ignoredPairs_.end();) {
        auto a = static_cast<int>(*it >> 32), b = static_cast<int>(*it & 0xffffffffu);
        if (a == r->id || b == r->id)
            it = ignoredPairs_.erase(it);
        else
            ++it;
    }
    if (mouseOver_.get() == c) mouseOver_.reset();
    if (keep)
        removed_.push_back(r);
    else
        delete r;
    c->rec_ = nullptr;
    dirty_ = true;
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    if (c->rec_) c->rec_->shapeDirty = true;
    dirty_ = true;
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->rec_) return;
    auto* b = new BodyRec();
    b->rb = rb;
    b->object = rb->gameObject();
    b->id = rb->GetInstanceID();
    b->drag = rb->drag();
    b->angularDrag = rb->angularDrag();
    b->maxAngularVelocity = rb->maxAngularVelocity();
    b->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, nullptr, b->compound.get(), btVector3(0.1f, 0.1f, 0.1f));
    info.m_friction = 0.6f;
    info.m_rollingFriction = 0.0f;
    info.m_restitution = 0.0f;
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(b);
    b->body->setUserIndex(kProxyBody);
    b->body->setLinearVelocity(ToBt(rb->initialVelocity_));
    b->body->setAngularVelocity(ToBt(rb->initialAngularVelocity_));
    b->index = static_cast<int>(bodies_.size());
    bodies_.push_back(b);
    if (!bodyByObject_.count(b->object)) bodyByObject_[b->object] = b;
    rb->rec_ = b;
    dirty_ = true;
    ++bodiesEpoch_; // a body may now own colliders
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    BodyRec* b = rb->rec_;
    if (!b) return;
    for (JointRec* j : joints_)
        if (j->a == b || j->b == b) {
            DropConstraint(*j);
            j->dirty = true;
            j->a = j->a == b ? nullptr : j->a;
            j->b = j->b == b ? nullptr : j->b;
        }
    std::vector<ColliderRec*> parts = b->solids;
    parts.insert(parts.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderRec* c : parts) Detach(*c);
    RemoveBodyFromWorld(*b);
    auto it = bodyByObject_.find(b->object);
    if (it != bodyByObject_.end() && it->second == b) {
        bodyByObject_.erase(it);
        for (BodyRec* other : bodies_)
            if (other != b && other->object == b->object) {
                bodyByObject_[b->object] = other;
                break;
            }
    }
    bodies_[b->index] = bodies_.back();
    bodies_[b->index]->index = b->index;
    bodies_.pop_back();
    ++bodiesEpoch_;
    delete b;
    rb->rec_ = nullptr;
    dirty_ = true;
}

void PhysicsWorld::BodyChanged(Rigidbody* rb, bool structure) {
    if (BodyRec* b = rb->rec_) {
        if (structure) {
            b->structureDirty = true;
            for (ColliderRec* c : colliders_)
                if (c->body == b) c->attached = false;
        } else {
            UpdateMass(*b);
        }
    }
    dirty_ = true;
}

BodyRec* PhysicsWorld::RecOf(const Rigidbody* rb) const { return rb ? rb->rec_ : nullptr; }

void PhysicsWorld::AddJoint(Joint* j) {
    if (j->rec_) return;
    auto* r = new JointRec();
    r->joint = j;
    r->index = static_cast<int>(joints_.size());
    joints_.push_back(r);
    j->rec_ = r;
    dirty_ = true;
}

void PhysicsWorld::RemoveJoint(Joint* j) {
    JointRec* r = j->rec_;
    if (!r) return;
    DropConstraint(*r);
    joints_[r->index] = joints_.back();
    joints_[r->index]->index = r->index;
    joints_.pop_back();
    delete r;
    j->rec_ = nullptr;
}

void PhysicsWorld::JointChanged(Joint* j) {
    if (j->rec_) {
        j->rec_->dirty = true;
        j->rec_->configured = false;
    }
    dirty_ = true;
}

// ---- settings ----

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    // Bullet gives the new gravity to awake bodies only.
    for (BodyRec* b : bodies_) {
        if (!b->rb->useGravity() || b->rb->isKinematic()) continue;
        b->body->setGravity(ToBt(g));
        if (b->inWorld) b->body->activate(true);
    }
}

void PhysicsWorld::IgnoreLayers(int a, int b, bool ignore) {
    if (ignore) {
        collide_[a] &= ~(1u << b);
        collide_[b] &= ~(1u << a);
    } else {
        collide_[a] |= 1u << b;
        collide_[b] |= 1u << a;
    }
    refilterAll_ = true;
    dirty_ = true;
}

void PhysicsWorld::IgnorePair(const Collider* a, const Collider* b, bool ignore) {
    uint64_t key = PairKey(a->GetInstanceID(), b->GetInstanceID());
    if (ignore)
        ignoredPairs_.insert(key);
    else
        ignoredPairs_.erase(key);
    for (const Collider* c : {a, b}) {
        ColliderRec* r = c->rec_;
        if (!r) continue;
        if (r->proxy)
            r->refilter = true;
        else if (r->body)
            r->body->refilter = true;
        refilterSome_ = true;
    }
    dirty_ = true;
}

bool PhysicsWorld::PairIgnored(int idA, int idB) const {
    return !ignoredPairs_.empty() && ignoredPairs_.count(PairKey(idA, idB)) != 0;
}

bool PhysicsWorld::Collides(const ColliderRec& a, const ColliderRec& b) const {
    if ((collide_[a.layer] & (1u << b.layer)) == 0) return false;
    return !PairIgnored(a.id, b.id);
}

void PhysicsWorld::Refilter() {
    // Re-adding an object makes the broadphase ask the filter again.
    if (!refilterAll_ && !refilterSome_) return;
    for (BodyRec* b : bodies_) {
        if (b->inWorld && (refilterAll_ || b->refilter)) {
            // What rested on something now ignored must fall through it.
            WakeTouching(b->body.get());
            if (!b->rb->isKinematic()) b->body->activate(true);
            world_->removeRigidBody(b->body.get());
            world_->addRigidBody(b->body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            if (!b->rb->useGravity() || b->rb->isKinematic()) b->body->setGravity(btVector3(0, 0, 0));
        }
        b->refilter = false;
    }
    for (ColliderRec* c : colliders_) {
        if (c->inWorld && (refilterAll_ || c->refilter)) {
            WakeTouching(c->proxy.get());
            world_->removeCollisionObject(c->proxy.get());
            world_->addCollisionObject(c->proxy.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        }
        c->refilter = false;
    }
    refilterAll_ = refilterSome_ = false;
}

// ---- attachment and shapes ----

BodyRec* PhysicsWorld::FindBody(const GameObject* go) const {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        auto it = bodyByObject_.find(t->gameObject());
        if (it != bodyByObject_.end() && it->second->active) return it->second;
    }
    return nullptr;
}

void PhysicsWorld::RemoveProxy(ColliderRec& c) {
    if (c.queued) {
        queued_.erase(std::find(queued_.begin(), queued_.end(), &c));
        c.queued = false;
    }
    if (c.inWorld) {
        WakeTouching(c.proxy.get());
        world_->removeCollisionObject(c.proxy.get());
    }
    c.inWorld = false;
    if (c.proxy) {
        ownObjects_[c.ownIndex] = ownObjects_.back();
        ownObjects_[c.ownIndex]->ownIndex = c.ownIndex;
        ownObjects_.pop_back();
        c.ownIndex = -1;
    }
    c.proxy.reset();
}

void PhysicsWorld::Detach(ColliderRec& c) {
    if (BodyRec* b = c.body) {
        auto& list = c.proxy ? b->triggers : b->solids;
        auto it = std::find(list.begin(), list.end(), &c);
        if (it != list.end()) {
            list.erase(it);
            if (!c.proxy) {
                // Its compound still holds this collider's shape: out of Bullet until rebuilt.
                b->structureDirty = true;
                RemoveBodyFromWorld(*b);
            }
        }
    }
    RemoveProxy(c);
    c.body = nullptr;
    c.child = -1;
    c.attached = false;
}

void PhysicsWorld::Attach(ColliderRec& c, BodyRec* body) {
    c.attached = true;
    c.child = -1;
    // Without a shape it is in no body's lists, so it holds no body either.
    c.body = c.shape ? body : nullptr;
    if (!c.shape) return;
    if (body && !c.trigger) {
        body->solids.push_back(&c);
        body->structureDirty = true;
        return;
    }
    if (c.kind == ShapeKind::Controller && !static_cast<const CharacterController*>(c.collider)->detectCollisions())
        return; // Move still collides; nothing collides with it
    c.proxy = std::make_unique<btCollisionObject>();
    c.proxy->setCollisionShape(c.shape.get());
    c.ownIndex = static_cast<int>(ownObjects_.size());
    ownObjects_.push_back(&c);
    c.proxy->setUserPointer(&c);
    c.proxy->setUserIndex(kProxySingle);
    int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (body || c.kind == ShapeKind::Controller) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        c.proxy->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // Static triggers stay awake so they notice sleeping bodies moved into them.
        c.proxy->forceActivationState(c.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
    c.proxy->setCollisionFlags(flags);
    c.proxy->setFriction(0.6f);
    if (body) {
        body->triggers.push_back(&c);
        Transform* t = c.object->transform();
        Transform* bt = body->object->transform();
        Vector3 world = t->TransformPoint(CenterOf(c));
        Quaternion inv = Quaternion::Inverse(bt->rotation());
        c.localPos = inv * (world - bt->position());
        c.localRot = inv * t->rotation();
        btTransform bodyFrame = body->body->getWorldTransform();
        c.proxy->setWorldTransform(bodyFrame * Frame(c.localPos - body->com, c.localRot));
    } else {
        btTransform w = ColliderWorld(c);
        c.pos = FromBt(w.getOrigin());
        c.rot = FromBt(w.getRotation());
        c.proxy->setWorldTransform(w);
    }
    c.queued = true;
    queued_.push_back(&c);
}

void PhysicsWorld::AddQueuedObjects() {
    if (queued_.empty()) return;
    // Each insertion walks the broadphase tree from its root; neighbours added
    // in scene order grow it into long chains, in a shuffled order it stays
    // shallow. The seed is fixed, so a scene always loads the same way.
    std::minstd_rand order(static_cast<std::minstd_rand::result_type>(queued_.size()));
    std::shuffle(queued_.begin(), queued_.end(), order);
    for (ColliderRec* c : queued_) {
        world_->addCollisionObject(c->proxy.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        c->inWorld = true;
        c->queued = false;
    }
    addedSinceOptimize_ += static_cast<int>(queued_.size());
    queued_.clear();
}

void PhysicsWorld::RebalanceGrowingSet() {
    // Each insertion walks the tree from its root, and a tree grown in scene
    // order degenerates into a long chain: rebalance the set new objects go to
    // whenever it has grown fourfold, so a batch of additions stays n log n.
    btDbvt& set = broadphase_->m_sets[0];
    balancedLeaves_ = std::min(balancedLeaves_, set.m_leaves); // removals shrink it
    if (set.m_leaves < 256 || set.m_leaves < 4 * balancedLeaves_) return;
    set.optimizeTopDown(8);
    balancedLeaves_ = set.m_leaves;
}

void PhysicsWorld::BuildShape(ColliderRec& c) {
    c.shape.reset();
    c.meshArray.reset();
    c.meshVertices.clear();
    c.meshIndices.clear();
    c.concave = false;
    const Vector3 s = Abs(c.scale);
    const float maxS = std::max(s.x, std::max(s.y, s.z));
    switch (c.kind) {
    case ShapeKind::Box: {
        auto* box = static_cast<const BoxCollider*>(c.collider);
        Vector3 half = Abs(Vector3::Scale(box->size(), s)) * 0.5f;
        half = Vector3::Max(half, Vector3(1e-4f, 1e-4f, 1e-4f));
        auto shape = std::make_unique<btBoxShape>(ToBt(half));
        shape->setMargin(std::min(0.04f, 0.5f * std::min(half.x, std::min(half.y, half.z))));
        c.shape = std::move(shape);
        break;
    }
    case ShapeKind::Sphere: {
        float r = std::max(1e-4f, std::fabs(static_cast<const SphereCollider*>(c.collider)->radius()) * maxS);
        c.shape = std::make_unique<btSphereShape>(r);
        break;
    }
    case ShapeKind::Capsule: {
        auto* cap = static_cast<const CapsuleCollider*>(c.collider);
        int axis = cap->direction();
        float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
        float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        float r = std::max(1e-4f, std::fabs(cap->radius()) * across);
        float h = std::max(std::fabs(cap->height()) * along, 2.0f * r);
        float cyl = h - 2.0f * r;
        if (axis == 0)
            c.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (axis == 2)
            c.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
        else
            c.shape = std::make_unique<btCapsuleShape>(r, cyl);
        break;
    }
    case ShapeKind::Controller: {
        auto* cc = static_cast<const CharacterController*>(c.collider);
        float r = std::max(1e-4f, cc->radius() * std::max(s.x, s.z));
        float h = std::max(cc->height() * s.y, 2.0f * r);
        c.shape = std::make_unique<btCapsuleShape>(r, h - 2.0f * r);
        break;
    }
    case ShapeKind::Mesh: {
        auto* mc = static_cast<const MeshCollider*>(c.collider);
        const auto& g = mc->geometry();
        if (!g || g->vertices.empty()) break;
        if (mc->convex()) {
            // Colliders of one size on one geometry (a plan's many equal boxes)
            // get the same hull: the one made first in this pass is copied.
            const HullKey key{g.get(), std::bit_cast<uint32_t>(c.scale.x), std::bit_cast<uint32_t>(c.scale.y),
                              std::bit_cast<uint32_t>(c.scale.z)};
            if (auto made = hullsThisSync_.find(key); made != hullsThisSync_.end()) {
                c.shape = std::make_unique<btConvexHullShape>(*made->second);
                break;
            }
            // Split vertices (a cube's 24 are 8 corners) add nothing to the hull; the
            // shape is made from the distinct points, sorted, in one go. Many
            // colliders share one primitive's geometry: its distinct points are
            // found once, and only those are scaled and sorted.
            if (hullSourceGeometry_.lock() != g) {
                hullSourceGeometry_ = g;
                hullSourcePoints_.clear();
                for (const Vector3& v : g->vertices) {
                    const auto same = [&v](const Vector3& p) { return p.x == v.x && p.y == v.y && p.z == v.z; };
                    if (std::none_of(hullSourcePoints_.begin(), hullSourcePoints_.end(), same))
                        hullSourcePoints_.push_back(v);
                }
            }
            std::vector<btVector3>& points = hullPoints_;
            points.clear();
            for (const Vector3& v : hullSourcePoints_) points.push_back(ToBt(Vector3::Scale(v, c.scale)));
            const bool finite = std::all_of(points.begin(), points.end(), [](const btVector3& v) {
                return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
            });
            if (finite) {
                std::sort(points.begin(), points.end(), [](const btVector3& a, const btVector3& b) {
                    if (a.x() != b.x()) return a.x() < b.x();
                    if (a.y() != b.y()) return a.y() < b.y();
                    return a.z() < b.z();
                });
                points.erase(std::unique(points.begin(), points.end()), points.end());
            } else {
                // Not finite: every point as it is.
                points.clear();
                for (const Vector3& v : g->vertices) points.push_back(ToBt(Vector3::Scale(v, c.scale)));
            }
            auto hull = std::make_unique<btConvexHullShape>(points.front().m_floats, static_cast<int>(points.size()),
                                                            static_cast<int>(sizeof(btVector3)));
            hull->setMargin(0.004f);
            hullsThisSync_.emplace(key, hull.get());
            c.shape = std::move(hull);
            break;
        }
        c.meshVertices.reserve(g->vertices.size());
        for (const Vector3& v : g->vertices) c.meshVertices.push_back(ToBt(Vector3::Scale(v, c.scale)));
        const int n = static_cast<int>(g->vertices.size());
        bool bad = g->triangles.size() % 3 != 0;
        for (size_t i = 0; i + 2 < g->triangles.size(); i += 3) {
            int a = g->triangles[i], b = g->triangles[i + 1], d = g->triangles[i + 2];
            if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) {
                bad = true;
                continue;
            }
            c.meshIndices.insert(c.meshIndices.end(), {a, b, d});
        }
        if (bad && !c.warned) {
            c.warned = true;
            Debug::LogWarning("MeshCollider on '" + c.object->name +
                              "': triangles with indices outside the vertex list were left out");
        }
        if (c.meshIndices.empty()) break;
        c.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(), 3 * static_cast<int>(sizeof(int)), n,
            reinterpret_cast<btScalar*>(c.meshVertices.data()), static_cast<int>(sizeof(btVector3)));
        c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
        c.concave = true;
        break;
    }
    }
    if (c.shape) {
        c.shape->setUserPointer(&c);
        c.shape->setUserIndex(kColliderShape);
    }
}

btTransform PhysicsWorld::ColliderWorld(const ColliderRec& c) const {
    Transform* t = c.object->transform();
    Vector3 p = t->TransformPoint(CenterOf(c));
    // A character controller stays upright whatever its object's rotation.
    Quaternion q = c.kind == ShapeKind::Controller ? Quaternion::identity : t->rotation();
    return Frame(p, q);
}

void PhysicsWorld::RebuildBody(BodyRec& b) {
    b.structureDirty = false;
    ++b.serial;
    RemoveBodyFromWorld(b);
    Transform* bt = b.object->transform();
    const Vector3 op = bt->position();
    const Quaternion oq = bt->rotation();
    const Quaternion inv = Quaternion::Inverse(oq);
    const bool kinematic = b.rb->isKinematic();

    std::vector<ColliderRec*> parts;
    Vector3 weighted;
    float volume = 0;
    for (ColliderRec* c : b.solids) {
        c->child = -1;
        if (c->concave && !kinematic) {
            if (!c->warned) {
                c->warned = true;
                Debug::LogError("Non-convex MeshCollider on '" + c->object->name +
                                "' is not simulated with a non-kinematic Rigidbody; make it convex or the body "
                                "kinematic");
            }
            continue;
        }
        Transform* t = c->object->transform();
        if (c->object == b.object) {
            c->localPos = Vector3::Scale(bt->lossyScale(), CenterOf(*c));
            c->localRot = Quaternion::identity;
        } else {
            c->localPos = inv * (t->TransformPoint(CenterOf(*c)) - op);
            c->localRot = inv * t->rotation();
        }
        float v = VolumeOf(*c);
        weighted += c->localPos * v;
        volume += v;
        parts.push_back(c);
    }
    if (b.rb->customCenterOfMass_)
        b.com = b.rb->centerOfMass_;
    else if (parts.size() == 1)
        b.com = parts[0]->localPos;
    else
        b.com = volume > 0 ? weighted / volume : Vector3::zero;

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    bool concave = false;
    for (ColliderRec* c : parts) {
        c->child = compound->getNumChildShapes();
        compound->addChildShape(Frame(c->localPos - b.com, c->localRot), c->shape.get());
        concave = concave || c->concave;
    }
    // One collider on the body's own object, at the centre of mass: Bullet
    // meets its shape directly (a compound of one is much slower to collide).
    // The compound still gives the mass properties, so motion is the same.
    b.single = parts.size() == 1 && parts[0]->object == b.object && Same(parts[0]->localPos, b.com);
    b.body->setCollisionShape(b.single ? parts[0]->shape.get() : compound.get());
    b.compound = std::move(compound);
    // Contacts with a mesh inside a compound need the child marked (ContactAdded).
    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (!b.single && concave) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    b.body->setCollisionFlags(flags);
    UpdateMass(b);

    btTransform frame = Frame(op, oq) * Frame(b.com, Quaternion::identity);
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
    b.body->setInterpolationLinearVelocity(b.body->getLinearVelocity());
    b.body->setInterpolationAngularVelocity(b.body->getAngularVelocity());
    b.writtenPos = op;
    b.writtenRot = oq;
    b.hasWritten = true;
    for (ColliderRec* c : b.triggers)
        if (c->proxy) c->proxy->setWorldTransform(frame * Frame(c->localPos - b.com, c->localRot));
    if (b.active) AddBodyToWorld(b);
}

void PhysicsWorld::UpdateMass(BodyRec& b) {
    btRigidBody& body = *b.body;
    const Rigidbody& rb = *b.rb;
    int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (rb.isKinematic()) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (b.compound && b.compound->getNumChildShapes() > 0)
            b.compound->calculateLocalInertia(rb.mass(), inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * rb.mass()); // a 0.5 m ball
        body.setMassProps(rb.mass(), inertia);
        body.setCollisionFlags(flags);
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    if (rb.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(rb.isKinematic() ? btVector3(0, 0, 0) : ToBt(gravity_));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    const int c = rb.constraints();
    body.setLinearFactor(
        btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1, c & kFreezePositionZ ? 0 : 1));
    body.setAngularFactor(
        btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1, c & kFreezeRotationZ ? 0 : 1));
    body.setDamping(0, 0); // drag is applied after each step, in the engine's form
    if (rb.collisionDetectionMode() != CollisionDetectionMode::Discrete && b.compound &&
        b.compound->getNumChildShapes() > 0) {
        btVector3 mn, mx;
        b.compound->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 e = mx - mn;
        float smallest = std::max(1e-3f, std::min(e.x(), std::min(e.y(), e.z())));
        body.setCcdMotionThreshold(0.5f * smallest);
        body.setCcdSweptSphereRadius(0.4f * smallest);
    } else {
        body.setCcdMotionThreshold(0);
    }
    body.updateInertiaTensor();
}

void PhysicsWorld::AddBodyToWorld(BodyRec& b) {
    if (b.inWorld) return;
    world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    ++addedSinceOptimize_;
    RebalanceGrowingSet();
    // Adding applies the world's gravity to every body; keep the body's own.
    if (!b.rb->useGravity() || b.rb->isKinematic()) b.body->setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
}

void PhysicsWorld::RemoveBodyFromWorld(BodyRec& b) {
    if (!b.inWorld) return;
    WakeTouching(b.body.get());
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

// ---- sync ----

void PhysicsWorld::SyncIfStale() {
    if (dirty_ || syncedFrame_ != Time::frameCount()) Sync();
}

void PhysicsWorld::Sync() {
    dirty_ = false;
    syncedFrame_ = Time::frameCount();

    for (BodyRec* b : bodies_) {
        bool active = b->object->activeInHierarchy();
        if (active == b->active) continue;
        b->active = active;
        ++bodiesEpoch_;
        for (JointRec* j : joints_)
            if (j->a == b || j->b == b) DropConstraint(*j);
        if (active)
            b->structureDirty = true;
        else
            RemoveBodyFromWorld(*b);
    }

    listening_ = 0;
    for (ColliderRec* c : colliders_) {
        Transform* t = c->object->transform();
        const Vector3 scale = t->lossyScale();
        const int layer = c->object->layer();
        // Switching the trigger flag marks the shape dirty.
        const bool trigger = c->attached && !c->shapeDirty ? c->trigger : c->collider->isTrigger();
        // Which body a collider belongs to changes only when a body comes,
        // goes or changes its active state, or with the hierarchy: a root
        // object's collider settled on its own body, or on none, stays so.
        const bool settled =
            c->attached && c->epoch == bodiesEpoch_ && !t->parent() && (!c->body || c->body->object == c->object);
        BodyRec* want = c->kind == ShapeKind::Controller ? nullptr : settled ? c->body : FindBody(c->object);
        c->epoch = bodiesEpoch_;
        const bool reshape = c->shapeDirty || !Same(scale, c->scale);
        if (!c->attached || reshape || want != c->body || trigger != c->trigger || layer != c->layer) {
            Detach(*c);
            if (reshape) {
                c->scale = scale;
                c->shapeDirty = false;
                BuildShape(*c);
            }
            c->trigger = trigger;
            c->layer = layer;
            Attach(*c, want);
        }
        if (!c->body) Hear(*c); // a body's colliders are heard with it, below
    }
    const bool added = !queued_.empty();
    AddQueuedObjects();

    for (BodyRec* b : bodies_) {
        if (b->active) {
            if (b->structureDirty) RebuildBody(*b);
            SyncBodyPose(*b);
        }
        b->listen.Refresh(b->object);
        b->hears = false;
        for (ColliderRec* c : b->solids) Hear(*c);
        for (ColliderRec* c : b->triggers) Hear(*c);
    }
    for (ColliderRec* c : ownObjects_) SyncColliderPose(*c);
    Refilter();
    for (JointRec* j : joints_) SyncJoint(*j);
    // Trees grown one insertion at a time make slow queries: rebalance after
    // a batch of additions (scene loads, spawns).
    if (addedSinceOptimize_ > 32 && addedSinceOptimize_ * 8 > static_cast<int>(colliders_.size())) {
        // Split down to small leaf groups: the bottom-up pass is cubic in the group size.
        for (btDbvt& set : broadphase_->m_sets) set.optimizeTopDown(8);
        addedSinceOptimize_ = 0;
        balancedLeaves_ = broadphase_->m_sets[0].m_leaves;
    } else if (added) {
        RebalanceGrowingSet(); // a trickle of additions over many frames
    }
    hullsThisSync_.clear();
}

void PhysicsWorld::SyncBodyPose(BodyRec& b) {
    Transform* t = b.object->transform();
    Vector3 p;
    Quaternion q;
    WorldPose(*t, p, q);
    btRigidBody& body = *b.body;
    bool moved = !b.hasWritten || !Same(p, b.writtenPos) || !Same(q, b.writtenRot);

    // Colliders on child objects may have moved relative to the body.
    const Quaternion inv = b.single && b.triggers.empty() ? Quaternion::identity : Quaternion::Inverse(q);
    // The compound's bounds are gathered once after all children moved:
    // Bullet's per-child refresh walks every child each time.
    bool childMoved = false;
    for (ColliderRec* c : b.solids) {
        if (c->child < 0 || c->object == b.object) continue;
        Transform* ct = c->object->transform();
        Vector3 lp = inv * (ct->TransformPoint(CenterOf(*c)) - p);
        Quaternion lq = inv * ct->rotation();
        if (Same(lp, c->localPos) && Same(lq, c->localRot)) continue;
        c->localPos = lp;
        c->localRot = lq;
        b.compound->updateChildTransform(c->child, Frame(lp - b.com, lq), false);
        childMoved = true;
        moved = true;
    }
    if (childMoved) b.compound->recalculateLocalAabb();
    for (ColliderRec* c : b.triggers) {
        if (c->object == b.object) continue;
        Transform* ct = c->object->transform();
        c->localPos = inv * (ct->TransformPoint(CenterOf(*c)) - p);
        c->localRot = inv * ct->rotation();
    }

    // Bullet's flag follows the component's once the body is rebuilt, which
    // Sync does before this.
    if (body.isKinematicObject()) {
        Vector3 tp = b.movePos.value_or(p);
        Quaternion tq = b.moveRot.value_or(q);
        // Bullet turns the move into a velocity for this step.
        body.setWorldTransform(Frame(tp, tq) * Frame(b.com, Quaternion::identity));
        if (b.inWorld) world_->updateSingleAabb(&body);
        return;
    }
    if (b.movePos || b.moveRot) {
        Vector3 tp = b.movePos.value_or(p);
        Quaternion tq = b.moveRot.value_or(q);
        b.movePos.reset();
        b.moveRot.reset();
        t->SetPositionAndRotation(tp, tq);
        moved = true;
    }
    if (!moved) return;
    btTransform frame = Frame(t->position(), t->rotation()) * Frame(b.com, Quaternion::identity);
    body.setWorldTransform(frame);
    body.setInterpolationWorldTransform(frame);
    body.activate(true);
    b.writtenPos = t->position();
    b.writtenRot = t->rotation();
    b.hasWritten = true;
    if (b.inWorld) world_->updateSingleAabb(&body);
}

void PhysicsWorld::SyncColliderPose(ColliderRec& c) {
    if (!c.proxy) return;
    btTransform w;
    if (c.body) {
        w = c.body->body->getWorldTransform() * Frame(c.localPos - c.body->com, c.localRot);
    } else {
        w = ColliderWorld(c);
        Vector3 p = FromBt(w.getOrigin());
        Quaternion q = FromBt(w.getRotation());
        if (Same(p, c.pos) && Same(q, c.rot)) return;
        c.pos = p;
        c.rot = q;
        if (c.inWorld) WakeTouching(c.proxy.get());
    }
    c.proxy->setWorldTransform(w);
    if (c.inWorld) world_->updateSingleAabb(c.proxy.get());
}

void PhysicsWorld::RefreshPose(ColliderRec& c) {
    if (c.proxy && !c.body) {
        c.pos = Vector3(NAN, NAN, NAN); // force the update
        SyncColliderPose(c);
    }
}

// ---- joints ----

void PhysicsWorld::DropConstraint(JointRec& j) {
    if (!j.constraint) return;
    world_->removeConstraint(j.constraint.get());
    // Bodies held asleep by the joint move on their own now.
    for (btRigidBody* b : {&j.constraint->getRigidBodyA(), &j.constraint->getRigidBodyB()})
        if (!b->isStaticOrKinematicObject()) b->activate(true);
    j.constraint.reset();
}

// Bullet does not wake bodies when what they rest on goes away or changes.
void PhysicsWorld::WakeTouching(const btCollisionObject* obj) {
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == obj   ? m->getBody1()
                                         : m->getBody1() == obj ? m->getBody0()
                                                                : nullptr;
        if (other && other->getUserIndex() == kProxyBody && !other->isKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void PhysicsWorld::SyncJoint(JointRec& j) {
    Joint* joint = j.joint;
    if (joint->broken_) {
        DropConstraint(j);
        return;
    }
    Rigidbody* own = joint->GetComponent<Rigidbody>();
    Rigidbody* other = joint->connectedBody();
    BodyRec* a = RecOf(own);
    BodyRec* b = RecOf(other);
    if (other && other == own) {
        if (!j.dirty) return;
        j.dirty = false;
        Debug::LogError("Joint on '" + joint->gameObject()->name + "' cannot connect its body to itself");
        DropConstraint(j);
        return;
    }
    if (j.connected != static_cast<const Object*>(other)) j.configured = false; // reconnected, or the body is gone
    bool ready = a && a->inWorld && (!other || (b && b->inWorld));
    if (j.constraint &&
        (j.dirty || j.a != a || j.b != b || !ready || (a && j.aSerial != a->serial) || (b && j.bSerial != b->serial)))
        DropConstraint(j);
    if (!ready || j.constraint) return;
    j.a = a;
    j.b = b;
    if (!j.configured) ConfigureJoint(j);
    BuildConstraint(j);
    j.dirty = false;
}

// The joint frame in A's object frame from anchor and axes; B's frame is
// whatever keeps the current relative pose.
void PhysicsWorld::ConfigureJoint(JointRec& j) {
    Joint* joint = j.joint;
    Transform* ta = joint->transform();
    Vector3 secondary = Vector3::up;
    if (auto* cj = dynamic_cast<CharacterJoint*>(joint)) secondary = cj->swingAxis();
    if (auto* cj = dynamic_cast<ConfigurableJoint*>(joint)) secondary = cj->secondaryAxis();
    Vector3 x = joint->axis().sqrMagnitude() > 1e-12f ? joint->axis().normalized() : Vector3::right;
    Vector3 z = Vector3::Cross(x, secondary);
    if (z.sqrMagnitude() < 1e-12f) z = Vector3::Cross(x, std::fabs(x.y) < 0.9f ? Vector3::up : Vector3::forward);
    z = z.normalized();
    Vector3 y = Vector3::Cross(z, x);
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    j.frameA = btTransform(basis, ToBt(Vector3::Scale(ta->lossyScale(), joint->anchor())));
    btTransform worldFrame = Frame(ta->position(), ta->rotation()) * j.frameA;
    if (Rigidbody* other = joint->connectedBody()) {
        Transform* tb = other->transform();
        j.frameB = Frame(tb->position(), tb->rotation()).inverse() * worldFrame;
    } else {
        j.frameB = worldFrame;
    }
    j.connected = joint->connectedBody();
    j.configured = true;
}

void PhysicsWorld::BuildConstraint(JointRec& j) {
    btRigidBody& ra = *j.a->body;
    btRigidBody& rb = j.b ? *j.b->body : btTypedConstraint::getFixedBody();
    btTransform fa = Frame(-j.a->com, Quaternion::identity) * j.frameA;
    btTransform fb = j.b ? Frame(-j.b->com, Quaternion::identity) * j.frameB : j.frameB;
    Joint* joint = j.joint;
    std::unique_ptr<btTypedConstraint> c;
    if (auto* cj = dynamic_cast<CharacterJoint*>(joint)) {
        // Bullet's twist range is symmetric: turn A's frame to the middle of it.
        float mid = 0.5f * (cj->lowTwistLimit() + cj->highTwistLimit()) * Mathf::Deg2Rad;
        float half = 0.5f * std::fabs(cj->highTwistLimit() - cj->lowTwistLimit()) * Mathf::Deg2Rad;
        btTransform twisted = fa * btTransform(btQuaternion(btVector3(1, 0, 0), mid));
        auto cone = std::make_unique<btConeTwistConstraint>(ra, rb, twisted, fb);
        cone->setLimit(std::max(1e-3f, cj->swing2Limit() * Mathf::Deg2Rad),
                       std::max(1e-3f, cj->swing1Limit() * Mathf::Deg2Rad), std::max(1e-3f, half));
        c = std::move(cone);
    } else if (auto* cj = dynamic_cast<ConfigurableJoint*>(joint)) {
        auto six = std::make_unique<btGeneric6DofSpring2Constraint>(ra, rb, fa, fb, RO_XYZ);
        btVector3 lo, hi, alo, ahi;
        for (int i = 0; i < 3; ++i) {
            ConfigurableJointMotion m = i == 0 ? cj->xMotion() : i == 1 ? cj->yMotion() : cj->zMotion();
            float limit = std::fabs(cj->linearLimit());
            lo[i] = m == ConfigurableJointMotion::Locked ? 0 : m == ConfigurableJointMotion::Limited ? -limit : 1;
            hi[i] = m == ConfigurableJointMotion::Locked ? 0 : m == ConfigurableJointMotion::Limited ? limit : -1;
        }
        ConfigurableJointMotion am[3] = {cj->angularXMotion(), cj->angularYMotion(), cj->angularZMotion()};
        float alow[3] = {cj->lowAngularXLimit(), -std::fabs(cj->angularYLimit()), -std::fabs(cj->angularZLimit())};
        float ahigh[3] = {cj->highAngularXLimit(), std::fabs(cj->angularYLimit()), std::fabs(cj->angularZLimit())};
        for (int i = 0; i < 3; ++i) {
            if (am[i] == ConfigurableJointMotion::Locked) {
                alo[i] = ahi[i] = 0;
            } else if (am[i] == ConfigurableJointMotion::Limited) {
                alo[i] = alow[i] * Mathf::Deg2Rad;
                ahi[i] = ahigh[i] * Mathf::Deg2Rad;
            } else {
                alo[i] = 1;
                ahi[i] = -1;
            }
        }
        six->setLinearLowerLimit(lo);
        six->setLinearUpperLimit(hi);
        six->setAngularLowerLimit(alo);
        six->setAngularUpperLimit(ahi);
        c = std::move(six);
    } else {
        c = std::make_unique<btFixedConstraint>(ra, rb, fa, fb);
    }
    j.feedback = btJointFeedback();
    c->setJointFeedback(&j.feedback);
    c->enableFeedback(true);
    world_->addConstraint(c.get(), true);
    j.constraint = std::move(c);
    j.aSerial = j.a->serial;
    j.bSerial = j.b ? j.b->serial : -1;
    ra.activate(true);
    if (j.b) rb.activate(true);
}

// Emulated projection: when the solver leaves the joint further apart than
// the projection limits, the moving body is put back within them.
void PhysicsWorld::ProjectJoint(JointRec& j) {
    auto* cj = dynamic_cast<ConfigurableJoint*>(j.joint);
    if (!cj || cj->projectionMode != JointProjectionMode::PositionAndRotation || !j.constraint) return;
    btRigidBody& ra = *j.a->body;
    btRigidBody* rbp = j.b ? j.b->body.get() : nullptr;
    bool aMoves = !j.a->rb->isKinematic();
    bool bMoves = j.b && !j.b->rb->isKinematic();
    if (!aMoves && !bMoves) return;
    btTransform la = Frame(-j.a->com, Quaternion::identity) * j.frameA;
    btTransform lb = j.b ? Frame(-j.b->com, Quaternion::identity) * j.frameB : j.frameB;
    btTransform fa = ra.getWorldTransform() * la;
    btTransform fb = rbp ? rbp->getWorldTransform() * lb : lb;

    // Position error along the locked axes, in B's joint frame.
    btVector3 err = fb.getBasis().transpose() * (fa.getOrigin() - fb.getOrigin());
    ConfigurableJointMotion lm[3] = {cj->xMotion(), cj->yMotion(), cj->zMotion()};
    for (int i = 0; i < 3; ++i)
        if (lm[i] != ConfigurableJointMotion::Locked) err[i] = 0;
    float dist = err.length();
    float maxDist = std::max(0.0f, cj->projectionDistance);
    btVector3 shift(0, 0, 0);
    if (dist > maxDist) shift = fb.getBasis() * (err * ((dist - maxDist) / dist));

    bool angLocked = cj->angularXMotion() == ConfigurableJointMotion::Locked &&
                     cj->angularYMotion() == ConfigurableJointMotion::Locked &&
                     cj->angularZMotion() == ConfigurableJointMotion::Locked;
    btQuaternion qa = fa.getRotation(), qb = fb.getRotation();
    float angle = qa.angleShortestPath(qb) * Mathf::Rad2Deg;
    float maxAngle = std::max(0.0f, cj->projectionAngle);
    bool turn = angLocked && angle > maxAngle;
    if (shift.length2() == 0 && !turn) return;

    if (aMoves) {
        btTransform target = fa;
        target.setOrigin(fa.getOrigin() - shift);
        if (turn) target.setRotation(qb.slerp(qa, maxAngle / angle));
        btTransform pose = target * la.inverse();
        ra.setWorldTransform(pose);
        ra.setInterpolationWorldTransform(pose);
    } else {
        btTransform target = fb;
        target.setOrigin(fb.getOrigin() + shift);
        if (turn) target.setRotation(qa.slerp(qb, maxAngle / angle));
        btTransform pose = target * lb.inverse();
        rbp->setWorldTransform(pose);
        rbp->setInterpolationWorldTransform(pose);
    }
}

// ---- the step ----

void PhysicsWorld::WriteBack(BodyRec& b) {
    btRigidBody& body = *b.body;
    Transform* t = b.object->transform();
    if (body.isKinematicObject()) {
        if (b.movePos || b.moveRot) {
            t->SetPositionAndRotation(b.movePos.value_or(t->position()), b.moveRot.value_or(t->rotation()));
            b.movePos.reset();
            b.moveRot.reset();
        }
        return;
    }
    if (!body.isActive()) return;
    const btTransform& frame = body.getWorldTransform();
    Quaternion q = FromBt(frame.getRotation());
    Vector3 p = FromBt(frame.getOrigin()) - q * b.com;
    if (b.hasWritten && Same(p, b.writtenPos) && Same(q, b.writtenRot)) return; // at rest
    t->SetPositionAndRotation(p, q);
    WorldPose(*t, b.writtenPos, b.writtenRot);
    b.hasWritten = true;
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0) return;
    Sync();
    if (listening_ > 0) // for the relative velocity of contacts that begin
        for (BodyRec* b : bodies_)
            if (b->inWorld) b->velocityBefore = b->body->getLinearVelocity();

    world_->stepSimulation(dt, 0, dt);
    aabbsStale_ = true; // bodies moved after Bullet updated the bounds

    for (JointRec* j : joints_) ProjectJoint(*j);
    for (BodyRec* b : bodies_) {
        if (!b->inWorld) continue;
        btRigidBody& body = *b->body;
        if (!body.isKinematicObject() && body.isActive()) {
            if (b->drag > 0) body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + dt * b->drag)));
            btVector3 w = body.getAngularVelocity() * (1.0f / (1.0f + dt * b->angularDrag));
            float maxW = b->maxAngularVelocity;
            if (w.length() > maxW) w *= maxW / w.length();
            body.setAngularVelocity(w);
        }
        WriteBack(*b);
    }
    std::vector<std::pair<Ref<Joint>, float>> broken;
    for (JointRec* j : joints_) {
        if (!j->constraint) continue;
        float force = j->feedback.m_appliedForceBodyA.length();
        float torque = j->AnchorTorque().length();
        Joint* joint = j->joint;
        if (force > joint->breakForce() || torque > joint->breakTorque()) {
            DropConstraint(*j);
            joint->broken_ = true;
            broken.emplace_back(joint, force);
        }
    }
    for (ColliderRec* c : ownObjects_)
        if (c->body) SyncColliderPose(*c);
    syncedFrame_ = Time::frameCount();
    GatherAndDeliver(broken);
}

// Queries until the next step see the poses of the last one; the next step
// updates the bounds itself.
void PhysicsWorld::EnsureAabbs() {
    if (!aabbsStale_) return;
    aabbsStale_ = false;
    world_->updateAabbs();
}

ColliderRec* PhysicsWorld::ColliderAt(const btCollisionObject* obj, int index) const {
    if (obj->getUserIndex() == kProxySingle) return static_cast<ColliderRec*>(obj->getUserPointer());
    if (obj->getUserIndex() != kProxyBody) return nullptr;
    const btCollisionShape* shape = obj->getCollisionShape();
    if (!shape->isCompound()) return RecOfShape(shape);
    auto* compound = static_cast<const btCompoundShape*>(shape);
    int n = compound->getNumChildShapes();
    if (n == 0) return nullptr;
    if (index < 0 || index >= n) index = 0;
    return RecOfShape(compound->getChildShape(index));
}

// ---- contacts ----

bool ListenCache::Refresh(const GameObject* go) {
    const auto& comps = go->components();
    const int lastId = comps.empty() ? 0 : comps.back()->GetInstanceID();
    if (comps.size() == count && lastId == last) return false;
    count = comps.size();
    last = lastId;
    bool now = false;
    for (const auto& c : comps)
        if (ListenerOf(c.get())) {
            now = true;
            break;
        }
    if (now == listens) return false;
    listens = now;
    return true;
}

// After the cache of the collider's body, if any, was refreshed.
void PhysicsWorld::Hear(ColliderRec& c) {
    if (c.body && c.body->object == c.object)
        c.listen = c.body->listen;
    else
        c.listen.Refresh(c.object);
    const bool hears = c.listen.listens || (c.body && c.body->listen.listens);
    if (hears && !c.hears) c.heardFrom = gathers_;
    c.hears = hears;
    if (!hears) return;
    ++listening_;
    if (c.body) c.body->hears = true;
}

void PhysicsWorld::DropRemoved() {
    auto keep = std::remove_if(removed_.begin(), removed_.end(), [](ColliderRec* c) {
        if (c->pairs > 0) return false;
        delete c;
        return true;
    });
    removed_.erase(keep, removed_.end());
}

namespace {

bool HeardObject(const btCollisionObject* o) {
    if (o->getUserIndex() == kProxySingle) return static_cast<const ColliderRec*>(o->getUserPointer())->hears;
    if (o->getUserIndex() == kProxyBody) return static_cast<const BodyRec*>(o->getUserPointer())->hears;
    return false;
}

} // namespace

void PhysicsWorld::GatherAndDeliver(const std::vector<std::pair<Ref<Joint>, float>>& broken) {
    // Nobody hears a contact and none is tracked: nothing to gather.
    if (listening_ == 0 && pairs_.empty()) {
        for (auto& [joint, force] : broken) {
            if (Joint* j = joint.get()) {
                if (GameObject* go = j->gameObject())
                    go->SendMessage("OnJointBreak", force, SendMessageOptions::DontRequireReceiver);
                Object::Destroy(j);
            }
        }
        ++gathers_;
        DropRemoved();
        return;
    }

    // The points of heard pairs, grouped by pair in gathering order.
    points_.clear();
    const int manifolds = listening_ > 0 ? dispatcher_->getNumManifolds() : 0;
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (m->getNumContacts() == 0 || (!HeardObject(o0) && !HeardObject(o1))) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderRec* c0 = ColliderAt(o0, pt.m_index0);
            ColliderRec* c1 = ColliderAt(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || (!c0->hears && !c1->hears)) continue;
            const bool trigger = c0->trigger || c1->trigger;
            if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            const bool swap = c0->id > c1->id;
            PointRec r;
            r.key = PairKey(c0->id, c1->id);
            r.order = static_cast<int>(points_.size());
            r.a = swap ? c1 : c0;
            r.b = swap ? c0 : c1;
            r.trigger = trigger;
            r.persisted = pt.getLifeTime() > 1; // Bullet counts the step that made it
            if (!trigger) {
                r.point.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal is on body 1, towards body 0.
                const Vector3 n = FromBt(pt.m_normalWorldOnB);
                r.point.normal = swap ? -n : n;
                r.point.separation = pt.getDistance();
            }
            points_.push_back(r);
        }
    }
    std::sort(points_.begin(), points_.end(),
              [](const PointRec& x, const PointRec& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });

    auto velocityOf = [](const ColliderRec* c, bool before) {
        if (!c->body || !c->body->inWorld) return Vector3::zero;
        return FromBt(before ? c->body->velocityBefore : c->body->body->getLinearVelocity());
    };

    // Exits first, then what touches now, each by pair. A pair whose trigger
    // flag changed (a collider switched to or from a trigger) ends as the old
    // kind and starts as the new one.
    events_.clear();
    nextPairs_.clear();
    {
        size_t p = 0;
        for (const PairState& prev : pairs_) {
            while (p < points_.size() && points_[p].key < prev.key) ++p;
            if (p < points_.size() && points_[p].key == prev.key && points_[p].trigger == prev.trigger) continue;
            events_.push_back({Kind::Exit, prev.a, prev.b, prev.trigger, 0, 0, Vector3::zero});
        }
    }
    size_t q = 0;
    for (size_t first = 0; first < points_.size();) {
        const PointRec& head = points_[first];
        size_t last = first;
        bool persisted = false;
        for (; last < points_.size() && points_[last].key == head.key; ++last)
            if (points_[last].persisted) persisted = true;
        while (q < pairs_.size() && pairs_[q].key < head.key) ++q;
        bool known = q < pairs_.size() && pairs_[q].key == head.key && pairs_[q].trigger == head.trigger;
        // Just began to be heard while Bullet already had the contact: it goes on.
        if (!known && persisted && (head.a->heardFrom == gathers_ || head.b->heardFrom == gathers_)) known = true;
        const Vector3 rel = velocityOf(head.b, !known) - velocityOf(head.a, !known);
        // Triggers carry no points.
        events_.push_back(
            {known ? Kind::Stay : Kind::Enter, head.a, head.b, head.trigger, first, head.trigger ? first : last, rel});
        nextPairs_.push_back({head.key, head.a, head.b, head.trigger});
        first = last;
    }
    for (const PairState& prev : pairs_) prev.a->pairs = prev.b->pairs = 0;
    for (const PairState& next : nextPairs_) {
        ++next.a->pairs;
        ++next.b->pairs;
    }
    pairs_.swap(nextPairs_);
    ++gathers_;

    for (auto& [joint, force] : broken) {
        if (Joint* j = joint.get()) {
            if (GameObject* go = j->gameObject())
                go->SendMessage("OnJointBreak", force, SendMessageOptions::DontRequireReceiver);
            Object::Destroy(j);
        }
    }

    const bool outer = !delivering_;
    delivering_ = true;
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];
        for (int side = 0; side < 2; ++side) {
            ColliderRec& self = side == 0 ? *e.a : *e.b;
            ColliderRec& other = side == 0 ? *e.b : *e.a;
            if (e.trigger) {
                const char* name = e.kind == Kind::Enter  ? "OnTriggerEnter"
                                   : e.kind == Kind::Stay ? "OnTriggerStay"
                                                          : "OnTriggerExit";
                Notify(self, name, [&](Behaviour* b) {
                    Collider* o = other.removed ? other.colliderRef.get() : other.collider;
                    if (e.kind == Kind::Enter)
                        b->OnTriggerEnter(o);
                    else if (e.kind == Kind::Stay)
                        b->OnTriggerStay(o);
                    else
                        b->OnTriggerExit(o);
                });
            } else {
                const char* name = e.kind == Kind::Enter  ? "OnCollisionEnter"
                                   : e.kind == Kind::Stay ? "OnCollisionStay"
                                                          : "OnCollisionExit";
                // Normals point towards a; side b sees them reversed.
                const float sign = side == 0 ? 1.0f : -1.0f;
                Notify(self, name, [&](Behaviour* b) {
                    const Collision& c = CollisionFor(self, other, e.first, e.last, sign, e.relative * sign);
                    if (e.kind == Kind::Enter)
                        b->OnCollisionEnter(c);
                    else if (e.kind == Kind::Stay)
                        b->OnCollisionStay(c);
                    else
                        b->OnCollisionExit(c);
                });
            }
        }
    }
    if (outer) {
        delivering_ = false;
        DropRemoved();
    }
}

// The receivers of a contact for one side: the collider's object and, when it
// is another one, the object of its body. Disabled behaviours are told too,
// so that a contact can switch them on.
template <class Fn>
void PhysicsWorld::Notify(ColliderRec& self, const char* what, Fn&& fn) {
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    if (self.removed) {
        first = self.objectRef.get();
        second = self.bodyObjectRef.get();
    } else {
        if (self.listen.listens) first = self.object;
        if (self.body && self.body->listen.listens) second = self.body->object;
    }
    if (first) Tell(first, what, fn);
    if (second && second != first) Tell(second, what, fn);
}

template <class Fn>
void PhysicsWorld::Tell(GameObject* go, const char* what, Fn&& fn) {
    if (!go->activeInHierarchy()) return;
    // Handles, as a callback may destroy what comes after it.
    const size_t base = receivers_.size();
    for (const auto& c : go->components())
        if (Behaviour* b = ListenerOf(c.get())) receivers_.emplace_back(b);
    for (size_t i = base; i < receivers_.size(); ++i) {
        auto* b = static_cast<Behaviour*>(receivers_[i].get());
        if (!b || !b->awoken() || b->isPendingDestroy() || !go->activeInHierarchy()) continue;
        try {
            fn(b);
        } catch (const std::exception& e) {
            Debug::LogException(b->GetTypeName() + "." + what, e.what());
        } catch (...) {
            Debug::LogException(b->GetTypeName() + "." + what, "unknown error");
        }
    }
    receivers_.resize(base);
}

const Collision& PhysicsWorld::CollisionFor(const ColliderRec& self, const ColliderRec& other, size_t first,
                                            size_t last, float sign, const Vector3& relative) {
    Collision& c = collision_;
    Collider* own = self.removed ? self.colliderRef.get() : self.collider;
    if (other.removed) {
        c.collider = other.colliderRef.get();
        c.rigidbody = other.bodyRef.get();
        c.gameObject = c.rigidbody ? c.rigidbody->gameObject() : other.objectRef.get();
    } else {
        c.collider = other.collider;
        c.rigidbody = other.body ? other.body->rb : nullptr;
        c.gameObject = other.body ? other.body->object : other.object;
    }
    c.transform = c.gameObject ? c.gameObject->transform() : nullptr;
    c.relativeVelocity = relative;
    c.contacts.clear();
    for (size_t i = first; i < last; ++i) {
        ContactPoint q = points_[i].point;
        q.normal = q.normal * sign;
        q.thisCollider = own;
        q.otherCollider = c.collider;
        c.contacts.push_back(q);
    }
    return c;
}

// ---- queries ----

template <class F>
void PhysicsWorld::ForEachChild(const btCollisionObject* obj, F&& f) const {
    const btCollisionShape* own = obj->getCollisionShape();
    const btTransform& base = obj->getWorldTransform();
    if (!own->isCompound()) {
        if (ColliderRec* rec = RecOfShape(own)) f(*rec, *own, base);
        return;
    }
    auto* compound = static_cast<const btCompoundShape*>(own);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const btCollisionShape* shape = compound->getChildShape(i);
        ColliderRec* rec = RecOfShape(shape);
        if (!rec) continue;
        f(*rec, *shape, base * compound->getChildTransform(i));
    }
}

bool PhysicsWorld::Accept(const ColliderRec& c, const QueryFilter& f) const {
    if (!LayerMask::Contains(f.layerMask, c.layer)) return false;
    if (c.trigger && !f.triggers) return false;
    if (f.skipBody && c.body == f.skipBody) return false;
    if (f.skipCollider == &c) return false;
    if (f.ignoreWith && !Collides(*f.ignoreWith, c)) return false;
    return true;
}

namespace {

template <class F>
struct RayProxies final : btBroadphaseRayCallback {
    RayProxies(const btVector3& from, const btVector3& to, F& f) : fn(f) {
        btVector3 dir = (to - from);
        float len = dir.length();
        dir = len > 0 ? dir / len : btVector3(0, 0, 1);
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = len;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj && obj->getUserIndex() != 0) fn(obj);
        return true;
    }
    F& fn;
};

template <class F>
struct AabbProxies final : btBroadphaseAabbCallback {
    explicit AabbProxies(F& f) : fn(f) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj && obj->getUserIndex() != 0) fn(obj);
        return true;
    }
    F& fn;
};

struct ChildRayResult final : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    btMatrix3x3 basis;
    bool hit = false;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : basis * r.m_hitNormalLocal;
        hit = true;
        return r.m_hitFraction;
    }
};

struct ChildSweepResult final : btCollisionWorld::ConvexResultCallback {
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    bool hit = false;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        hit = true;
        return r.m_hitFraction;
    }
};

struct DeepestContact final : btCollisionWorld::ContactResultCallback {
    explicit DeepestContact(const btCollisionObject* a) : first(a) {}
    const btCollisionObject* first;
    float distance = BT_LARGE_FLOAT;
    btVector3 normal{0, 1, 0};
    bool any = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() < distance) {
            distance = cp.getDistance();
            // The normal is on the second object, towards the first.
            normal = w0->getCollisionObject() == first ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            any = true;
        }
        return 0;
    }
};

// Exact ray tests for spheres and boxes; false for other shapes. A ray that
// starts inside the shape does not hit it.
bool RayPrimitive(const btCollisionShape& shape, const btTransform& wt, const btVector3& o, const btVector3& d,
                  float length, ChildRayResult& r) {
    float t = 0;
    btVector3 normal;
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const float radius = static_cast<const btSphereShape&>(shape).getRadius();
        const btVector3 m = o - wt.getOrigin();
        const float b = m.dot(d);
        const float c = m.length2() - radius * radius;
        if (c <= 0) return true; // inside
        const float disc = b * b - c;
        if (b > 0 || disc < 0) return true;
        t = -b - std::sqrt(disc);
        normal = (o + d * t - wt.getOrigin()) / radius;
    } else if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        const btMatrix3x3& basis = wt.getBasis();
        const btVector3 lo = (o - wt.getOrigin()) * basis; // basis transposed times the vector
        const btVector3 ld = d * basis;
        float tmin = -BT_LARGE_FLOAT, tmax = BT_LARGE_FLOAT;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(ld[i]) < 1e-12f) {
                if (lo[i] < -half[i] || lo[i] > half[i]) return true;
                continue;
            }
            float t1 = (-half[i] - lo[i]) / ld[i];
            float t2 = (half[i] - lo[i]) / ld[i];
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > tmin) {
                tmin = t1;
                axis = i;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return true;
        }
        if (axis < 0 || tmin < 0) return true; // inside, or behind
        t = tmin;
        btVector3 n(0, 0, 0);
        n[axis] = ld[axis] > 0 ? -1.0f : 1.0f;
        normal = basis * n;
    } else {
        return false;
    }
    if (length <= 0 || t > length) return true;
    const float fraction = t / length;
    if (fraction > r.m_closestHitFraction) return true;
    r.m_closestHitFraction = fraction;
    r.normal = normal;
    r.hit = true;
    return true;
}

} // namespace

float PhysicsWorld::ClipLength(const btVector3& origin, const btVector3& dir, float maxDistance, float inflate) {
    float length = std::isfinite(maxDistance) ? std::min(maxDistance, kLongestQuery) : kLongestQuery;
    if (length <= 0) return 0;
    EnsureAabbs();
    btVector3 mn, mx;
    broadphase_->getBroadphaseAabb(mn, mx);
    if (mn.x() > mx.x()) return 0; // nothing in the scene
    btVector3 pad(inflate + 1, inflate + 1, inflate + 1);
    mn -= pad;
    mx += pad;
    // Leave the scene's box: the last slab exit along the ray.
    float exit = length;
    for (int i = 0; i < 3; ++i) {
        if (dir[i] > 0)
            exit = std::min(exit, (mx[i] - origin[i]) / dir[i]);
        else if (dir[i] < 0)
            exit = std::min(exit, (mn[i] - origin[i]) / dir[i]);
    }
    return std::max(0.0f, std::min(length, exit));
}

void PhysicsWorld::Ray(const Vector3& origin, const Vector3& dir, float length, const QueryFilter& f, bool all,
                       std::vector<RaycastHit>& out) {
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + ToBt(dir) * length;
    const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    float best = 1.0f;
    RaycastHit closest;
    bool found = false;
    auto visit = [&](const btCollisionObject* obj) {
        ForEachChild(obj, [&](ColliderRec& c, const btCollisionShape& shape, const btTransform& wt) {
            if (!Accept(c, f)) return;
            ChildRayResult r;
            r.m_closestHitFraction = all ? 1.0f : best;
            r.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
            r.basis = wt.getBasis();
            if (!RayPrimitive(shape, wt, from, ToBt(dir), length, r))
                btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(obj), &shape, wt, r);
            if (!r.hit) return;
            RaycastHit h;
            h.collider = c.collider;
            h.distance = r.m_closestHitFraction * length;
            h.point = origin + dir * h.distance;
            h.normal = FromBt(r.normal.safeNormalize());
            if (all) {
                out.push_back(h);
            } else if (!found || r.m_closestHitFraction < best ||
                       (r.m_closestHitFraction == best && c.id < closest.collider->GetInstanceID())) {
                best = r.m_closestHitFraction;
                closest = h;
                found = true;
            }
        });
    };
    RayProxies<decltype(visit)> cb(from, to, visit);
    EnsureAabbs();
    broadphase_->rayTest(from, to, cb);
    if (!all && found) out.push_back(closest);
}

void PhysicsWorld::Sweep(const btConvexShape& shape, const btTransform& from, const Vector3& dir, float length,
                         const QueryFilter& f, bool all, bool reportInitial, std::vector<RaycastHit>& out) {
    btTransform to = from;
    to.setOrigin(from.getOrigin() + ToBt(dir) * length);
    btTransform rotation(from.getRotation());
    btVector3 mn, mx;
    shape.getAabb(rotation, mn, mx);
    float best = 1.0f;
    RaycastHit closest;
    bool found = false;
    auto visit = [&](const btCollisionObject* obj) {
        ForEachChild(obj, [&](ColliderRec& c, const btCollisionShape& child, const btTransform& wt) {
            if (!Accept(c, f)) return;
            if (auto contact = Penetration(shape, from, child, wt); contact && contact->distance < 0) {
                if (reportInitial) {
                    RaycastHit h;
                    h.collider = c.collider;
                    h.normal = -dir;
                    out.push_back(h);
                }
                return;
            }
            if (length <= 0) return;
            ChildSweepResult r;
            r.m_closestHitFraction = all ? 1.0f : best;
            btCollisionWorld::objectQuerySingle(&shape, from, to, const_cast<btCollisionObject*>(obj), &child, wt, r,
                                                0.0f);
            if (!r.hit) return;
            RaycastHit h;
            h.collider = c.collider;
            h.distance = r.m_closestHitFraction * length;
            h.point = FromBt(r.point);
            Vector3 n = FromBt(r.normal.safeNormalize());
            h.normal = Vector3::Dot(n, dir) > 0 ? -n : n;
            if (all) {
                out.push_back(h);
            } else if (!found || r.m_closestHitFraction < best) {
                best = r.m_closestHitFraction;
                closest = h;
                found = true;
            }
        });
    };
    RayProxies<decltype(visit)> cb(from.getOrigin(), to.getOrigin(), visit);
    EnsureAabbs();
    broadphase_->rayTest(from.getOrigin(), to.getOrigin(), cb, mn, mx);
    if (!all && found) out.push_back(closest);
}

void PhysicsWorld::Overlap(const btCollisionShape& shape, const btTransform& at, const QueryFilter& f,
                           std::vector<ColliderRec*>& out, bool firstOnly, std::vector<Contact>* contacts) {
    btVector3 mn, mx;
    shape.getAabb(at, mn, mx);
    bool done = false;
    auto visit = [&](const btCollisionObject* obj) {
        if (done) return;
        ForEachChild(obj, [&](ColliderRec& c, const btCollisionShape& child, const btTransform& wt) {
            if (done || !Accept(c, f)) return;
            btVector3 cmn, cmx;
            child.getAabb(wt, cmn, cmx);
            if (!TestAabbAgainstAabb2(mn, mx, cmn, cmx)) return;
            auto contact = Penetration(shape, at, child, wt);
            if (!contact || contact->distance >= 0) return;
            out.push_back(&c);
            if (contacts) contacts->push_back(*contact);
            if (firstOnly) done = true;
        });
    };
    AabbProxies<decltype(visit)> cb(visit);
    EnsureAabbs();
    broadphase_->aabbTest(mn, mx, cb);
    if (contacts) return; // kept in step with out
    std::sort(out.begin(), out.end(), [](const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; });
}

std::optional<PhysicsWorld::Contact> PhysicsWorld::Penetration(const btCollisionShape& a, const btTransform& ta,
                                                               const btCollisionShape& b, const btTransform& tb) {
    scratchA_.setCollisionShape(const_cast<btCollisionShape*>(&a));
    scratchA_.setWorldTransform(ta);
    scratchB_.setCollisionShape(const_cast<btCollisionShape*>(&b));
    scratchB_.setWorldTransform(tb);
    DeepestContact cb(&scratchA_);
    world_->contactPairTest(&scratchA_, &scratchB_, cb);
    scratchA_.setCollisionShape(nullptr);
    scratchB_.setCollisionShape(nullptr);
    if (!cb.any) return std::nullopt;
    return Contact{cb.distance, cb.normal};
}

bool PhysicsWorld::BoundsOf(const ColliderRec& c, btVector3& min, btVector3& max) {
    if (!c.shape) return false;
    c.shape->getAabb(ColliderWorld(c), min, max);
    return true;
}

// ---- mouse ----

Physics::MouseSource& PhysicsWorld::MouseSourceSlot() {
    static Physics::MouseSource source;
    return source;
}

void PhysicsWorld::MouseFrame() {
    const auto& source = MouseSourceSlot();
    if (!source && !mouseOver_ && !mousePressed_ && !mouseHeld_) return;
    std::optional<Physics::MouseSample> sample;
    if (source) sample = source();
    Collider* hit = nullptr;
    if (sample) {
        RaycastHit h;
        if (Physics::Raycast(sample->ray, h, sample->maxDistance, sample->layerMask)) hit = h.collider;
    }
    const bool held = sample && sample->buttonHeld;
    auto send = [](Collider* c, void (Behaviour::*fn)(), const char* what) {
        if (!c || !c->gameObject()) return;
        GameObject* go = c->gameObject();
        std::vector<Ref<Component>> comps;
        for (const auto& k : go->components()) comps.emplace_back(k.get());
        for (auto& ref : comps) {
            auto* b = dynamic_cast<Behaviour*>(ref.get());
            if (!b || !b->isActiveAndEnabled() || !b->awoken()) continue;
            try {
                (b->*fn)();
            } catch (const std::exception& e) {
                Debug::LogException(b->GetTypeName() + "." + what, e.what());
            } catch (...) {
                Debug::LogException(b->GetTypeName() + "." + what, "unknown error");
            }
        }
    };
    Ref<Collider> over(hit);
    if (mouseOver_.get() != hit) {
        if (Collider* old = mouseOver_.get()) send(old, &Behaviour::OnMouseExit, "OnMouseExit");
        if (hit) send(hit, &Behaviour::OnMouseEnter, "OnMouseEnter");
        mouseOver_ = over;
    }
    if (held && !mouseHeld_) {
        mousePressed_ = over;
        if (Collider* c = over.get()) send(c, &Behaviour::OnMouseDown, "OnMouseDown");
    } else if (held && mouseHeld_) {
        if (Collider* c = mousePressed_.get()) send(c, &Behaviour::OnMouseDrag, "OnMouseDrag");
    } else if (!held && mouseHeld_) {
        Ref<Collider> pressed = mousePressed_;
        mousePressed_.reset();
        if (Collider* c = pressed.get()) {
            send(c, &Behaviour::OnMouseUp, "OnMouseUp");
            if (pressed.get() && pressed.get() == over.get())
                send(pressed.get(), &Behaviour::OnMouseUpAsButton, "OnMouseUpAsButton");
        }
    }
    mouseHeld_ = held;
}

} // namespace engine::detail
