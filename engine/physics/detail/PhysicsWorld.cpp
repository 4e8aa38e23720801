// The physics world's life, its records of bodies, colliders and joints, its
// settings and the step.
#include "engine/physics/detail/PhysicsWorldParts.h"

namespace engine::detail {

using namespace world_parts;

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
    r->transform = r->object->transform();
    r->id = c->GetInstanceID();
    // A plan's boxes have mesh colliders: that cast first.
    if (engine::detail::ComponentCast<MeshCollider>(c))
        r->kind = ShapeKind::Mesh;
    else if (engine::detail::ComponentCast<BoxCollider>(c))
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
    partOf_.push_back(nullptr);
    ++recordsSerial_;
    c->rec_ = r;
    objectsKnown_ = false; // its object's layer and listeners are yet to be read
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
    partOf_[r->index] = partOf_.back();
    partOf_.pop_back();
    ++recordsSerial_;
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
    ++recordsSerial_;
    dirty_ = true;
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->rec_) return;
    auto* b = new BodyRec();
    b->rb = rb;
    b->object = rb->gameObject();
    b->transform = b->object->transform();
    b->id = rb->GetInstanceID();
    b->drag = rb->drag();
    b->angularDrag = rb->angularDrag();
    b->maxAngularVelocity = rb->maxAngularVelocity();
    b->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, nullptr, b->compound.get(), btVector3(0.1f, 0.1f, 0.1f));
    info.m_friction = 0.6f;
    info.m_rollingFriction = 0.0f;
    info.m_restitution = 0.0f;
    b->body = MakePooled<btRigidBody>(info);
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
    ++recordsSerial_;
    activityKnown_ = false; // its active state is yet to be read
    objectsKnown_ = false;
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
    ++recordsSerial_;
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
        ++recordsSerial_;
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
            world_->addRigidBody(b->body.get(), LayerGroup(*b), btBroadphaseProxy::AllFilter);
            if (!b->rb->useGravity() || b->rb->isKinematic()) b->body->setGravity(btVector3(0, 0, 0));
        }
        b->refilter = false;
    }
    for (ColliderRec* c : colliders_) {
        if (c->inWorld && (refilterAll_ || c->refilter)) {
            WakeTouching(c->proxy.get());
            world_->removeCollisionObject(c->proxy.get());
            world_->addCollisionObject(c->proxy.get(), LayerGroup(*c), btBroadphaseProxy::AllFilter);
        }
        c->refilter = false;
    }
    refilterAll_ = refilterSome_ = false;
}

// ---- the step ----

void PhysicsWorld::WriteBack(BodyRec& b) {
    btRigidBody& body = *b.body;
    Transform* t = b.transform;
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
    Vector3 p = FromBt(frame.getOrigin());
    if (!Same(b.com, Vector3::zero)) p = p - q * b.com;
    if (b.hasWritten && Same(p, b.writtenPos) && Same(q, b.writtenRot)) return; // at rest
    const uint32_t before = t->poseStamp();
    t->SetPositionAndRotation(p, q);
    WorldPose(*t, b.writtenPos, b.writtenRot);
    // A root's frame is its own scale, which moving it does not change.
    if (t->parent() || b.frameSerial < 0) NoteFrame(b);
    b.hasWritten = true;
    // The pose just read is the one stamped, and moving the object changed
    // no scale: the next sync need read neither again.
    const uint32_t after = t->poseStamp();
    b.seenPos = b.writtenPos;
    b.seenRot = b.writtenRot;
    b.poseStamp = after;
    b.poseKnown = true;
    b.writeFrom = before;
    b.writeTo = after;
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
    const TransformStore& poses = TransformStore::Instance();
    // Nothing moved since the sync above but what Bullet is about to write back.
    const bool onlyWriteBacks = posesKnown_ && poses.newestLocalStamp() == posesSeen_;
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
    // Each body's record holds the pose it was just given (Bullet holds a
    // kinematic body's move already), so the next sync need not read those
    // again: unless something else moves before it, it finds nothing to do.
    if (onlyWriteBacks) posesSeen_ = poses.newestLocalStamp();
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
    // Only dynamic bodies move in a step: kinematic bodies, triggers and
    // controllers got their bounds when they were moved, and refreshing them
    // again (a crowd's hands) would only redo them.
    const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->isActive() && !objects[i]->isStaticOrKinematicObject()) world_->updateSingleAabb(objects[i]);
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

} // namespace engine::detail
