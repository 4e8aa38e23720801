// Contacts and triggers: gathered after a step and delivered to the
// behaviours of both sides.
#include "engine/physics/detail/PhysicsWorldParts.h"

namespace engine::detail {

using namespace world_parts;

// ---- contacts ----

bool ListenCache::Refresh(const GameObject* go) {
    const auto& comps = go->components();
    // back() on an empty vector is undefined, so an object without components uses 0. Count and
    // last id together act as a fingerprint: while both match the stored ones, the scan below is
    // skipped.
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
    // The result says whether the answer flipped, not whether a scan ran: adding a second listener
    // rescans but still returns false.
    if (now == listens) return false;
    listens = now;
    return true;
}

// After the cache of the collider's body, if any, was refreshed.
void PhysicsWorld::Hear(ColliderRec& c) {
    // A collider on the body's own object copies the body's cache, so the same components are not
    // scanned twice.
    if (c.body && c.body->object == c.object)
        c.listen = c.body->listen;
    else if (!listenKnown_)
        c.listen.Refresh(c.object);
    const bool hears = c.listen.listens || (c.body && c.body->listen.listens);
    // Stamped only on the change from unheard to heard. GatherAndDeliver compares the stamp with
    // gathers_ to recognise contacts older than the listener.
    if (hears && !c.hears) c.heardFrom = gathers_;
    c.hears = hears;
    if (!hears) return;
    ++listening_;
    // One heard collider marks the whole body, which HeardObject needs to let the body's manifolds
    // through.
    if (c.body) c.body->hears = true;
}

// Frees removed records that no tracked pair points to. pairs_ holds raw pointers, so a record
// with pairs above 0 must outlive its Exit event. The predicate deletes as it goes, which leaves
// dangling pointers in the tail until erase cuts it off.
void PhysicsWorld::DropRemoved() {
    auto keep = std::remove_if(removed_.begin(), removed_.end(), [](ColliderRec* c) {
        if (c->pairs > 0) return false;
        delete c;
        return true;
    });
    removed_.erase(keep, removed_.end());
}

namespace {

// Coarse test for a whole manifold. The user index tells which record type the user pointer holds,
// so it must be checked before the cast.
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
        // Counted on this short path too, so that a heardFrom stamp matches one gather only.
        ++gathers_;
        DropRemoved();
        return;
    }

    // The points of heard pairs, grouped by pair in gathering order.
    points_.clear();
    // With no listener left but pairs still tracked, no points are gathered, so each tracked pair
    // ends with an Exit below.
    const int manifolds = listening_ > 0 ? dispatcher_->getNumManifolds() : 0;
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (m->getNumContacts() == 0 || (!HeardObject(o0) && !HeardObject(o1))) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Colliders are looked up per point, not per manifold, so one manifold between bodies
            // can feed several pairs.
            ColliderRec* c0 = ColliderAt(o0, pt.m_index0);
            ColliderRec* c1 = ColliderAt(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || (!c0->hears && !c1->hears)) continue;
            const bool trigger = c0->trigger || c1->trigger;
            // Bullet keeps points that are still slightly apart. Solid pairs accept a gap up to
            // kContactOffset, while triggers need touching or overlap: a trigger point at distance
            // 0.001 is dropped.
            if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            // The lower id becomes a, whichever way round Bullet stored the bodies. With c0 id 9
            // and c1 id 4, a is 4 and b is 9; Bullet's normal points towards 9, so it is negated
            // to point towards a.
            const bool swap = c0->id > c1->id;
            PointRec r;
            r.key = PairKey(c0->id, c1->id);
            // std::sort is not stable, so this index keeps the points of one pair in gathering
            // order.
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

    // Colliders without a body, or whose body is out of the world, count as standing still.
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
        // Both lists are sorted by key, so one forward walk finds the ended pairs. With tracked
        // keys 3, 5, 8 and points for 3 and 8, only 5 gets an Exit.
        for (const PairState& prev : pairs_) {
            while (p < points_.size() && points_[p].key < prev.key) ++p;
            if (p < points_.size() && points_[p].key == prev.key && points_[p].trigger == prev.trigger) continue;
            // An Exit has an empty point range and zero relative velocity.
            events_.push_back({Kind::Exit, prev.a, prev.b, prev.trigger, 0, 0, Vector3::zero});
        }
    }
    size_t q = 0;
    for (size_t first = 0; first < points_.size();) {
        const PointRec& head = points_[first];
        // Each pair owns the half-open range first to last: sorted keys 3, 3, 7 give 0 to 2 and
        // then 2 to 3. One persisted point is enough to mark the pair as persisted.
        size_t last = first;
        bool persisted = false;
        for (; last < points_.size() && points_[last].key == head.key; ++last)
            if (points_[last].persisted) persisted = true;
        while (q < pairs_.size() && pairs_[q].key < head.key) ++q;
        bool known = q < pairs_.size() && pairs_[q].key == head.key && pairs_[q].trigger == head.trigger;
        // Just began to be heard while Bullet already had the contact: it goes on.
        if (!known && persisted && (head.a->heardFrom == gathers_ || head.b->heardFrom == gathers_)) known = true;
        // Enter uses the stored earlier velocities, because the current ones already include the
        // response to the hit; Stay uses the current ones. The value is b as seen from a: with a
        // at 2 and b at -3 along an axis it is -5, and side b later receives 5.
        const Vector3 rel = velocityOf(head.b, !known) - velocityOf(head.a, !known);
        // Triggers carry no points.
        events_.push_back(
            {known ? Kind::Stay : Kind::Enter, head.a, head.b, head.trigger, first, head.trigger ? first : last, rel});
        // Pushed in key order, which keeps pairs_ sorted for the next merge.
        nextPairs_.push_back({head.key, head.a, head.b, head.trigger});
        first = last;
    }
    // All counts go to zero before any is raised, since a collider may be in several pairs.
    // Records whose last pair just ended reach 0 here but are still needed for their Exit.
    for (const PairState& prev : pairs_) prev.a->pairs = prev.b->pairs = 0;
    for (const PairState& next : nextPairs_) {
        ++next.a->pairs;
        ++next.b->pairs;
    }
    pairs_.swap(nextPairs_);
    // Advanced before any callback runs, so a collider that starts to be heard during delivery is
    // stamped for the next gather.
    ++gathers_;

    for (auto& [joint, force] : broken) {
        if (Joint* j = joint.get()) {
            if (GameObject* go = j->gameObject())
                go->SendMessage("OnJointBreak", force, SendMessageOptions::DontRequireReceiver);
            Object::Destroy(j);
        }
    }

    // A nested run leaves the flag and the cleanup after the loop to the outer one, whose event
    // may still refer to removed records.
    const bool outer = !delivering_;
    delivering_ = true;
    for (size_t i = 0; i < events_.size(); ++i) {
        // Copied, and reached by index, because a callback that leads to another gather refills
        // events_.
        const Event e = events_[i];
        for (int side = 0; side < 2; ++side) {
            ColliderRec& self = side == 0 ? *e.a : *e.b;
            ColliderRec& other = side == 0 ? *e.b : *e.a;
            if (e.trigger) {
                const char* name = e.kind == Kind::Enter  ? "OnTriggerEnter"
                                   : e.kind == Kind::Stay ? "OnTriggerStay"
                                                          : "OnTriggerExit";
                Notify(self, name, [&](Behaviour* b) {
                    // Checked for each receiver, since an earlier callback may have removed the
                    // other collider. The handle then yields null if the object is gone.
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
                // The collision is rebuilt for each receiver, because collision_ is shared and a
                // callback may change what it describes.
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
    // A removed record no longer uses its raw pointers or listen caches; it goes through handles,
    // and Tell finds the listeners itself.
    if (self.removed) {
        first = self.objectRef.get();
        second = self.bodyObjectRef.get();
    } else {
        if (self.listen.listens) first = self.object;
        if (self.body && self.body->listen.listens) second = self.body->object;
    }
    if (first) Tell(first, what, fn);
    // With a collider on a child object, the child is told first and then the body's object. When
    // both are the same object, it is told once.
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
        // Tested again before each call, as an earlier receiver may have destroyed this one or
        // deactivated the object.
        if (!b || !b->awoken() || b->isPendingDestroy() || !go->activeInHierarchy()) continue;
        // An exception from one behaviour is logged and the others are still told. It also must
        // not escape, or the trim below and the reset of delivering_ would be skipped.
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

// Fills the one shared collision_ and returns a reference to it, so the contents last only until
// the next call.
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
        // The reported object is the body's when there is one, so a hit on a child collider names
        // the body's object while collider still names the part.
        c.gameObject = other.body ? other.body->object : other.object;
    }
    c.transform = c.gameObject ? c.gameObject->transform() : nullptr;
    c.relativeVelocity = relative;
    c.contacts.clear();
    for (size_t i = first; i < last; ++i) {
        ContactPoint q = points_[i].point;
        // Stored normals point towards a, so sign 1 keeps them for side a and -1 turns them
        // towards side b.
        q.normal = q.normal * sign;
        q.thisCollider = own;
        q.otherCollider = c.collider;
        c.contacts.push_back(q);
    }
    return c;
}

} // namespace engine::detail
