// Transform sync: the scene's poses brought into Bullet before a step or a query.
#include <algorithm>
#include <cmath>
#include <span>

#include "engine/math/Matrix4x4.h"
#include "engine/physics/detail/PhysicsWorldParts.h"

namespace engine::detail {

using namespace world_parts;

// ---- sync ----

void PhysicsWorld::SyncIfStale() {
    if (dirty_ || syncedFrame_ != Time::frameCount()) Sync();
}

void PhysicsWorld::Sync() {
    syncedFrame_ = Time::frameCount();
    // No physics component or setting was touched, no local pose or link
    // changed anywhere, nor any object's active state, layer or components,
    // since the last sync: it would find everything as it left it (the
    // step's sync right after the queries' one, when nothing moved between).
    const uint64_t newest = TransformStore::Instance().newestLocalStamp();
    const uint32_t activity = World::Instance().activitySerial();
    const uint32_t objects = World::Instance().objectsSerial();
    if (!dirty_ && posesKnown_ && newest == posesSeen_ && activityKnown_ && activity == activitySeen_ &&
        objectsKnown_ && objects == objectsSeen_)
        return;
    dirty_ = false;
    posesKnown_ = true;
    posesSeen_ = newest;

    // Bodies change their active state only with the world's serial, or
    // when they come.
    if (!activityKnown_ || activity != activitySeen_) {
        activitySeen_ = activity;
        activityKnown_ = true;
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
    }

    // Layers and component lists change only with the world's serial.
    listenKnown_ = objectsKnown_ && objects == objectsSeen_;
    objectsSeen_ = objects;
    objectsKnown_ = true;

    listening_ = 0;
    const TransformStore& poses = TransformStore::Instance();
    const uint32_t hierarchy = poses.hierarchySerial();
    for (BodyRec* b : bodies_) ReadRun(*b, hierarchy);
    const size_t count = colliders_.size();
    for (size_t i = 0; i < count; ++i) {
        if (const BodyRec* owner = partOf_[i]; owner && owner->skipRecords) continue;
        ColliderRec* c = colliders_[i];
        Transform* t = c->transform;
        // Only a transform whose pose changed can have a new scale.
        const uint32_t stamp = t->poseStamp();
        const bool shapeCurrent = c->attached && !c->shapeDirty;
        Vector3 scale = c->scale;
        // Nor does a write-back of its body.
        if (shapeCurrent && c->scaleKnown && stamp != c->scaleStamp && c->body && c->object == c->body->object &&
            c->scaleStamp == c->body->writeFrom && stamp == c->body->writeTo)
            c->scaleStamp = stamp;
        // Nor does a move of its body, when nothing between the two changed
        // and the body kept its scale (a scale is the product down the chain).
        const bool stale = !shapeCurrent || !c->scaleKnown || stamp != c->scaleStamp;
        BodyRec* const part = stale && shapeCurrent && c->body && c->object != c->body->object ? c->body : nullptr;
        uint64_t below = 0;
        if (part) below = t->localStampBelow(part->transform);
        if (shapeCurrent && c->scaleKnown && stamp != c->scaleStamp && part && below == c->scaleBelow &&
            Same(part->transform->lossyScale(), c->bodyScale)) {
            // Not read, so the stamp kept is the one read with the scale.
        } else if (stale) {
            scale = t->lossyScale();
            c->scaleStamp = stamp;
            c->scaleKnown = true;
            c->scaleBelow = below;
            if (part) c->bodyScale = part->transform->lossyScale();
        }
        // An attached record holds the layer read when it was attached.
        const int layer = listenKnown_ && c->attached ? c->layer : c->object->layer();
        // Switching the trigger flag marks the shape dirty.
        const bool trigger = shapeCurrent ? c->trigger : c->collider->isTrigger();
        // Which body a collider belongs to changes only when a body comes,
        // goes or changes its active state, or with the hierarchy.
        const bool settled = c->attached && c->epoch == bodiesEpoch_ && c->hierarchy == hierarchy;
        BodyRec* want = c->kind == ShapeKind::Controller ? nullptr : settled ? c->body : FindBody(c->object);
        c->epoch = bodiesEpoch_;
        c->hierarchy = hierarchy;
        const bool reshape = c->shapeDirty || !Same(scale, c->scale);
        if (!c->attached || reshape || want != c->body || trigger != c->trigger || layer != c->layer) {
            // A record never attached (a new collider) holds nothing to let go.
            if (c->attached || c->body || c->proxy || c->queued || c->inWorld) Detach(*c);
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
        if (!b->skipRecords) {
            // The pass just read every part as it is now.
            b->recordsCurrent = b->recordsRun;
            b->recordsSerial = recordsSerial_;
            b->recordsEpoch = bodiesEpoch_;
            b->recordsHierarchy = hierarchy;
            b->recordsNewest = b->runNewest;
            b->recordsScale = b->runScale;
        }
        if (b->active) {
            if (b->structureDirty) RebuildBody(*b);
            SyncBodyPose(*b);
        }
        const bool listenChanged = !listenKnown_ && b->listen.Refresh(b->object);
        b->hears = false;
        // Colliders on the body's object hear with it: unheard before, still unheard.
        if (b->quiet && b->partsKnown && !listenChanged) continue;
        // No listener list changed anywhere, nor the body's parts, since they
        // were last heard: they hear as they did, without a visit each.
        if (listenKnown_ && b->heardKnown) {
            b->hears = b->heard > 0;
            listening_ += b->heard;
            continue;
        }
        const int before = listening_;
        for (ColliderRec* c : b->solids) Hear(*c);
        for (ColliderRec* c : b->triggers) Hear(*c);
        b->heard = listening_ - before;
        b->heardKnown = true;
        KnowParts(*b);
        b->quiet = b->partsOnObject && !b->listen.listens;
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
    lastHull_ = nullptr;
}

void PhysicsWorld::ReadRun(BodyRec& b, uint32_t hierarchy) {
    b.skipRecords = false;
    b.recordsRun = false;
    if (!b.active) return;
    KnowParts(b);
    // With every collider on the body's own object, nothing below it counts.
    b.runNewest = 0;
    if (!b.partsOnObject && !b.transform->NewestLocalStampBelow(b.runNewest)) return;
    b.recordsRun = true;
    // A part's scale is the body's times the local scales between them.
    b.runScale = b.transform->lossyScale();
    // Layers, trigger flags, shapes, attachments and the hierarchy as when
    // its colliders were last read, no local pose below the body changed, nor
    // the body's scale: each of their records is current as it is.
    b.skipRecords = listenKnown_ && b.recordsCurrent && b.recordsSerial == recordsSerial_ &&
                    b.recordsEpoch == bodiesEpoch_ && b.recordsHierarchy == hierarchy &&
                    b.recordsNewest == b.runNewest && Same(b.recordsScale, b.runScale);
}

void PhysicsWorld::KnowParts(BodyRec& b) {
    if (b.partsKnown) return;
    b.partsKnown = true;
    b.partsOnObject = true;
    for (const auto* list : {&b.solids, &b.triggers})
        for (const ColliderRec* c : *list)
            if (c->object != b.object) b.partsOnObject = false;
    b.quiet = false;
}

namespace {

// Whether a part whose world pose may have moved kept its pose in the body:
// only the body (or what is above it) moved, not its scale, nor anything
// between the two. Either way the part's stamps are brought up to date, and
// the caller reads its pose when it did not.
bool KeptInBody(ColliderRec& c, const BodyRec& b, uint32_t stamp) {
    const uint64_t local = c.transform->localStampBelow(b.transform);
    const bool kept = c.poseKnown && local == c.localStamp && c.bodyFrame == b.frameSerial;
    // Its pose is not read, so it may stay stale, and a stale slot keeps its
    // stamp: the stamp kept is the one last read with the pose.
    if (kept) return true;
    c.poseStamp = stamp;
    c.localStamp = local;
    c.bodyFrame = b.frameSerial;
    c.poseKnown = true;
    return false;
}

} // namespace

void PhysicsWorld::NoteFrame(BodyRec& b) {
    // Rounding in the rotation's removal differs from pose to pose: only a
    // change beyond it is a new frame.
    Transform& t = *b.transform;
    // The world matrix turned back by the rotation's transpose: one matrix
    // product instead of turning each axis by the inverse quaternion.
    const Matrix4x4 world = t.localToWorldMatrix();
    const Matrix4x4 rot = Matrix4x4::Rotate(t.rotation());
    float m[3][3];
    float largest = 1.0f;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            m[r][c] = rot.m[0][r] * world.m[0][c] + rot.m[1][r] * world.m[1][c] + rot.m[2][r] * world.m[2][c];
            largest = std::max(largest, std::fabs(m[r][c]));
        }
    bool same = b.frameSerial >= 0;
    for (int r = 0; r < 3 && same; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::fabs(m[r][c] - b.frame[r][c]) > 1e-5f * largest) same = false;
    if (same) return;
    std::copy(&m[0][0], &m[0][0] + 9, &b.frame[0][0]);
    ++b.frameSerial;
}

void PhysicsWorld::SyncBodyPose(BodyRec& b) {
    Transform* t = b.transform;
    const uint32_t stamp = t->poseStamp();
    if (!b.poseKnown || stamp != b.poseStamp) {
        WorldPose(*t, b.seenPos, b.seenRot);
        NoteFrame(b);
        b.poseStamp = stamp;
        b.poseKnown = true;
    }
    const Vector3 p = b.seenPos;
    const Quaternion q = b.seenRot;
    btRigidBody& body = *b.body;
    bool moved = !b.hasWritten || !Same(p, b.writtenPos) || !Same(q, b.writtenRot);

    KnowParts(b);
    // Colliders on child objects may have moved relative to the body.
    const Quaternion inv = b.single && b.triggers.empty() ? Quaternion::identity : Quaternion::Inverse(q);
    // The compound's bounds are gathered once after all children moved:
    // Bullet's per-child refresh walks every child each time.
    bool childMoved = false;
    // Nothing below the body changed since every part was last found in
    // place (a hand whose fingers kept their local poses): none is visited.
    uint64_t newestBelow = 0;
    const bool runKnown = !b.partsOnObject && t->NewestLocalStampBelow(newestBelow);
    const uint32_t hierarchy = TransformStore::Instance().hierarchySerial();
    const bool partsKept = runKnown && b.partsKept && newestBelow == b.partsNewest && b.partsFrame == b.frameSerial &&
                           b.partsHierarchy == hierarchy;
    const bool visitParts = !b.partsOnObject && !partsKept;
    for (ColliderRec* c : visitParts ? std::span<ColliderRec* const>(b.solids) : std::span<ColliderRec* const>()) {
        if (c->child < 0 || c->object == b.object) continue;
        Transform* ct = c->transform;
        // Neither it nor its ancestors (the body's object among them) moved.
        const uint32_t childStamp = ct->poseStamp();
        if (c->poseKnown && childStamp == c->poseStamp) continue;
        if (KeptInBody(*c, b, childStamp)) continue;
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
    for (ColliderRec* c : visitParts ? std::span<ColliderRec* const>(b.triggers) : std::span<ColliderRec* const>()) {
        if (c->object == b.object) continue;
        Transform* ct = c->object->transform();
        const uint32_t childStamp = ct->poseStamp();
        if (c->poseKnown && childStamp == c->poseStamp) continue;
        if (KeptInBody(*c, b, childStamp)) continue;
        c->localPos = inv * (ct->TransformPoint(CenterOf(*c)) - p);
        c->localRot = inv * ct->rotation();
    }
    // Each part now holds its pose in the body with the stamps it was read at.
    b.partsKept = runKnown;
    b.partsNewest = newestBelow;
    b.partsFrame = b.frameSerial;
    b.partsHierarchy = hierarchy;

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
        const uint32_t stamp = c.object->transform()->poseStamp();
        if (c.poseKnown && stamp == c.poseStamp) return;
        c.poseStamp = stamp;
        c.poseKnown = true;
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
        c.poseKnown = false;
        SyncColliderPose(c);
    }
}

} // namespace engine::detail
