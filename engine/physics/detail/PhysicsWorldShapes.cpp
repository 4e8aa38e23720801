// Colliders and their shapes: attaching them to bodies, building Bullet's
// shapes and bodies, mass and the broadphase.
#include <cstring>

#include "engine/physics/detail/PhysicsWorldParts.h"

namespace engine::detail {

using namespace world_parts;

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
            b->partsKnown = false;
            b->partsKept = false;
            b->heardKnown = false;
            if (!c.proxy) {
                // Its compound still holds this collider's shape: out of Bullet until rebuilt.
                b->structureDirty = true;
                RemoveBodyFromWorld(*b);
            }
        }
    }
    RemoveProxy(c);
    SetPartOf(c, nullptr);
    c.body = nullptr;
    c.child = -1;
    c.attached = false;
    c.poseKnown = false;
}

void PhysicsWorld::SetPartOf(ColliderRec& c, BodyRec* body) {
    ++recordsSerial_;
    // A record taken out of the world keeps its old index.
    const auto i = static_cast<size_t>(c.index);
    if (c.index < 0 || i >= colliders_.size() || colliders_[i] != &c) return;
    partOf_[i] = body;
}

void PhysicsWorld::Attach(ColliderRec& c, BodyRec* body) {
    c.attached = true;
    c.poseKnown = false;
    c.child = -1;
    // Without a shape it is in no body's lists, so it holds no body either.
    c.body = c.shape ? body : nullptr;
    SetPartOf(c, c.body);
    if (!c.shape) return;
    if (body && !c.trigger) {
        body->solids.push_back(&c);
        body->partsKnown = false;
        body->partsKept = false;
        body->heardKnown = false;
        body->structureDirty = true;
        return;
    }
    if (c.kind == ShapeKind::Controller && !static_cast<const CharacterController*>(c.collider)->detectCollisions())
        return; // Move still collides; nothing collides with it
    c.proxy = MakePooled<btCollisionObject>();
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
        body->partsKnown = false;
        body->partsKept = false;
        body->heardKnown = false;
        Transform* t = c.object->transform();
        Transform* bt = body->object->transform();
        Vector3 world = t->TransformPoint(CenterOf(c));
        Quaternion inv = Quaternion::Inverse(bt->rotation());
        c.localPos = inv * (world - bt->position());
        c.localRot = inv * t->rotation();
        btTransform bodyFrame = body->body->getWorldTransform();
        c.proxy->setWorldTransform(bodyFrame * Frame(c.localPos - body->com, c.localRot));
    } else {
        // Read at the stamp it is placed at, so the pose pass after the
        // attachments reads it again only if it moved since.
        c.poseStamp = c.transform->poseStamp();
        btTransform w = ColliderWorld(c);
        c.pos = FromBt(w.getOrigin());
        c.rot = FromBt(w.getRotation());
        c.poseKnown = true;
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
    int moving = 0;
    for (ColliderRec* c : queued_) {
        world_->addCollisionObject(c->proxy.get(), LayerGroup(*c), btBroadphaseProxy::AllFilter);
        c->inWorld = true;
        c->queued = false;
        // A static solid goes where the broadphase would move it two steps
        // later, skipping the rebalance of the moving tree and the move. It
        // loses no pairs: two objects that do not move never pair, and the
        // moving tree meets the resting one each step. Static triggers stay,
        // to meet sleeping bodies, which rest in that tree too.
        if (!c->body && !c->trigger && c->kind != ShapeKind::Controller)
            MoveToRestingSet(*broadphase_, *c->proxy->getBroadphaseHandle());
        else
            ++moving;
    }
    addedSinceOptimize_ += moving;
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

std::shared_ptr<const HullPoints> PhysicsWorld::HullPointsOf(const MeshGeometry& g, const Vector3& scale) {
    // Split vertices (a cube's 24 are 8 corners) add nothing to the hull; the
    // shape is made from the distinct points, sorted, in one go. Many
    // colliders share one primitive's geometry: its distinct points are
    // found once while its vertices stay as they were (a geometry may be
    // changed in place), and only those are scaled and sorted.
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    const bool same =
        g.vertices.size() == hullSourceVertices_.size() &&
        std::memcmp(g.vertices.data(), hullSourceVertices_.data(), g.vertices.size() * sizeof(Vector3)) == 0;
    if (!same) {
        hullSourceVertices_ = g.vertices;
        hullSourcePoints_.clear();
        for (const Vector3& v : g.vertices) {
            const auto equal = [&v](const Vector3& p) { return p.x == v.x && p.y == v.y && p.z == v.z; };
            if (std::none_of(hullSourcePoints_.begin(), hullSourcePoints_.end(), equal)) hullSourcePoints_.push_back(v);
        }
    }
    const std::vector<Vector3>& distinct = hullSourcePoints_;
    auto hull = std::make_shared<HullPoints>();
    std::vector<btVector3>& points = hull->points;
    points.reserve(distinct.size());
    for (const Vector3& v : distinct) points.push_back(ToBt(Vector3::Scale(v, scale)));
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
        for (const Vector3& v : g.vertices) points.push_back(ToBt(Vector3::Scale(v, scale)));
    }
    SharedHullShape::Measure(emptyHull_, *hull);
    return hull;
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
        c.shape = MakeSmallShape<btBoxShape>(ToBt(half));
        c.shape->setMargin(std::min(0.04f, 0.5f * std::min(half.x, std::min(half.y, half.z))));
        break;
    }
    case ShapeKind::Sphere: {
        float r = std::max(1e-4f, std::fabs(static_cast<const SphereCollider*>(c.collider)->radius()) * maxS);
        c.shape = MakeSmallShape<btSphereShape>(r);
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
            c.shape = MakeSmallShape<btCapsuleShapeX>(r, cyl);
        else if (axis == 2)
            c.shape = MakeSmallShape<btCapsuleShapeZ>(r, cyl);
        else
            c.shape = MakeSmallShape<btCapsuleShape>(r, cyl);
        break;
    }
    case ShapeKind::Controller: {
        auto* cc = static_cast<const CharacterController*>(c.collider);
        float r = std::max(1e-4f, cc->radius() * std::max(s.x, s.z));
        float h = std::max(cc->height() * s.y, 2.0f * r);
        c.shape = MakeSmallShape<btCapsuleShape>(r, h - 2.0f * r);
        break;
    }
    case ShapeKind::Mesh: {
        auto* mc = static_cast<const MeshCollider*>(c.collider);
        const auto& g = mc->geometry();
        if (!g || g->vertices.empty()) break;
        if (mc->convex()) {
            // Colliders of one size on one geometry (a plan's many equal boxes)
            // share the points of the hull made first in this pass.
            const HullKey key{g.get(), std::bit_cast<uint32_t>(c.scale.x), std::bit_cast<uint32_t>(c.scale.y),
                              std::bit_cast<uint32_t>(c.scale.z)};
            if (!lastHull_ || key != lastHullKey_) {
                auto made = hullsThisSync_.find(key);
                if (made == hullsThisSync_.end()) made = hullsThisSync_.emplace(key, HullPointsOf(*g, c.scale)).first;
                lastHullKey_ = key;
                lastHull_ = &made->second;
            }
            c.shape = MakePooledShape<HullShapeSlot, SharedHullShape>(emptyHull_, *lastHull_);
            c.shape->setMargin(0.004f);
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
    b.partsKept = false; // its parts' poses are read again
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
        c->poseKnown = false;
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
    world_->addRigidBody(b.body.get(), LayerGroup(b), btBroadphaseProxy::AllFilter);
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

} // namespace engine::detail
