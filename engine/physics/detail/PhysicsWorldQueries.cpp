// Queries (rays, sweeps, overlaps, penetration) and the mouse's clicks on colliders.
#include "engine/physics/detail/PhysicsWorldParts.h"

namespace engine::detail {

using namespace world_parts;

// ---- queries ----

template <class F>
void PhysicsWorld::ForEachChild(const btCollisionObject* obj, F&& f) const {
    // Calls f with the collider record, shape and world pose of each marked shape the object
    // holds. An object whose shape is no compound counts as its own single child.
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
        // A child without this engine's marker has no record to report.
        if (!rec) continue;
        f(*rec, *shape, base * compound->getChildTransform(i));
    }
}

// The per-collider filter of the ray, sweep and overlap queries. OnLayers has by then only sorted
// out whole objects.
bool PhysicsWorld::Accept(const ColliderRec& c, const QueryFilter& f) const {
    if (!LayerMask::Contains(f.layerMask, c.layer)) return false;
    if (c.trigger && !f.triggers) return false;
    // The first test matters: a collider without a body has a null body and would otherwise match
    // an unset skipBody.
    if (f.skipBody && c.body == f.skipBody) return false;
    if (f.skipCollider == &c) return false;
    if (f.ignoreWith && !Collides(*f.ignoreWith, c)) return false;
    return true;
}

namespace {

// Objects on none of the query's layers are passed over here, before their
// colliders are looked at: an object's broadphase group holds its colliders'
// layers (LayerGroup).
inline bool OnLayers(const btBroadphaseProxy* proxy, int layerMask) {
    // A coarse test, since the group is the union of the colliders' layers. A body with colliders
    // on layers 0 and 3 has group 9 and passes mask 8; Accept then turns down the one on layer 0.
    return (proxy->m_collisionFilterGroup & layerMask) != 0;
}

// Hands a proxy's object to `fn` when it is one of ours and on the query's layers.
template <class F>
void VisitProxy(const btBroadphaseProxy* proxy, int layerMask, F& fn) {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj && obj->getUserIndex() != 0 && OnLayers(proxy, layerMask)) fn(obj);
}

// Adapts the broadphase's ray walk to a callable. The constructor must fill in the inverse
// direction, signs and length, because the tree's box test reads them from the base class. Only a
// reference to the callable is kept, so it must outlive the walk.
template <class F>
struct RayProxies final : btBroadphaseRayCallback {
    RayProxies(const btVector3& from, const btVector3& to, int layers, F& f) : layerMask(layers), fn(f) {
        btVector3 dir = (to - from);
        float len = dir.length();
        // A ray of zero length has no direction; a made-up one avoids dividing by zero, and the
        // length of 0 below keeps the walk at the origin.
        dir = len > 0 ? dir / len : btVector3(0, 0, 1);
        for (int i = 0; i < 3; ++i) {
            // A component of zero gets a huge inverse in place of a division by zero.
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // The direction has unit length, so the largest ray parameter is the length itself.
        m_lambda_max = len;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        VisitProxy(proxy, layerMask, fn);
        return true;
    }
    int layerMask;
    F& fn;
};

// The same adapter for box queries, where the base class needs no setup.
template <class F>
struct AabbProxies final : btBroadphaseAabbCallback {
    AabbProxies(int layers, F& f) : layerMask(layers), fn(f) {}
    bool process(const btBroadphaseProxy* proxy) override {
        VisitProxy(proxy, layerMask, fn);
        return true;
    }
    int layerMask;
    F& fn;
};

// Holds the nearest ray hit on one child shape, filled either by RayPrimitive or by Bullet's own
// test. The caller sets m_closestHitFraction beforehand to the farthest fraction still of
// interest.
struct ChildRayResult final : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    // Must be set to the shape's world basis before the test; it turns normals reported in local
    // space into world space.
    btMatrix3x3 basis;
    bool hit = false;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Only farther hits are refused. One at exactly the limit still counts, which Ray needs
        // for its tie rule.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : basis * r.m_hitNormalLocal;
        hit = true;
        // The returned fraction tells Bullet to drop whatever lies farther away.
        return r.m_hitFraction;
    }
};

// The sweep's counterpart. Normal and point are taken as world-space values, so no basis is
// needed.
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

// Keeps the contact point with the smallest distance, where negative values mean overlap. The
// normal is turned to point towards the object given to the constructor, whichever side Bullet
// puts it on.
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
    // The return value says whether the shape was handled here, not whether it was hit: a miss
    // also returns true, and r.hit tells them apart. d must have unit length.
    float t = 0;
    btVector3 normal;
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const float radius = static_cast<const btSphereShape&>(shape).getRadius();
        const btVector3 m = o - wt.getOrigin();
        const float b = m.dot(d);
        const float c = m.length2() - radius * radius;
        if (c <= 0) return true; // inside
        // Solves t*t + 2*b*t + c = 0. From 5 units away, aimed at the centre of a sphere of radius
        // 1, b is -5, c is 24 and disc is 1, so t is 5 - 1 = 4.
        const float disc = b * b - c;
        // The origin is outside here, so b above zero means the sphere lies behind; a negative
        // disc means the ray passes it by.
        if (b > 0 || disc < 0) return true;
        t = -b - std::sqrt(disc);
        normal = (o + d * t - wt.getOrigin()) / radius;
    } else if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        const btMatrix3x3& basis = wt.getBasis();
        const btVector3 lo = (o - wt.getOrigin()) * basis; // basis transposed times the vector
        const btVector3 ld = d * basis;
        // The ray is inside the box where its spans between the three pairs of faces overlap. tmin
        // is the last entry, tmax the first exit.
        float tmin = -BT_LARGE_FLOAT, tmax = BT_LARGE_FLOAT;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            // Parallel to this pair of faces: the ray either misses for good or is not limited by
            // them, and dividing would blow up.
            if (std::fabs(ld[i]) < 1e-12f) {
                if (lo[i] < -half[i] || lo[i] > half[i]) return true;
                continue;
            }
            // With half extent 1, local origin -4 and direction 1 this gives 3 and 5. For
            // direction -1 the two come out in reverse order, hence the swap.
            float t1 = (-half[i] - lo[i]) / ld[i];
            float t2 = (half[i] - lo[i]) / ld[i];
            if (t1 > t2) std::swap(t1, t2);
            // The axis entered last is the face that is hit, so it also decides the normal.
            if (t1 > tmin) {
                tmin = t1;
                axis = i;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return true;
        }
        // Starting exactly on a face gives tmin 0 and counts as a hit, while the sphere test above
        // treats its surface as inside.
        if (axis < 0 || tmin < 0) return true; // inside, or behind
        t = tmin;
        btVector3 n(0, 0, 0);
        // The face that is hit looks against the ray along its axis.
        n[axis] = ld[axis] > 0 ? -1.0f : 1.0f;
        normal = basis * n;
    } else {
        return false;
    }
    // Also guards the division below against a length of zero.
    if (length <= 0 || t > length) return true;
    const float fraction = t / length;
    // r comes in with the caller's reach, so hits beyond it are left out; an equal fraction
    // passes.
    if (fraction > r.m_closestHitFraction) return true;
    r.m_closestHitFraction = fraction;
    r.normal = normal;
    r.hit = true;
    return true;
}

} // namespace

// Shortens a query to the part that can still meet the scene. inflate widens the scene's box, for
// queries that have a size of their own.
float PhysicsWorld::ClipLength(const btVector3& origin, const btVector3& dir, float maxDistance, float inflate) {
    float length = std::isfinite(maxDistance) ? std::min(maxDistance, kLongestQuery) : kLongestQuery;
    if (length <= 0) return 0;
    // Must come before the broadphase's bounds are read below.
    EnsureAabbs();
    btVector3 mn, mx;
    broadphase_->getBroadphaseAabb(mn, mx);
    if (mn.x() > mx.x()) return 0; // nothing in the scene
    // The extra unit keeps colliders at the very edge of the scene within reach.
    btVector3 pad(inflate + 1, inflate + 1, inflate + 1);
    mn -= pad;
    mx += pad;
    // Leave the scene's box: the last slab exit along the ray.
    float exit = length;
    // Only exits are computed, and a direction component of zero sets no bound. With a scene from
    // -10 to 10 and inflate 0 the box ends at 11, so an endless ray from 0 along +x is cut to 11.
    for (int i = 0; i < 3; ++i) {
        if (dir[i] > 0)
            exit = std::min(exit, (mx[i] - origin[i]) / dir[i]);
        else if (dir[i] < 0)
            exit = std::min(exit, (mn[i] - origin[i]) / dir[i]);
    }
    // A ray that starts past the box and points away gets a negative exit: from 20 along +x it is
    // 11 - 20 = -9, which becomes 0.
    return std::max(0.0f, std::min(length, exit));
}

// The path shared by RayAll, Ray and RayNearest: broadphase, then child shapes, then Accept, then
// the exact test. onHit gets at most one hit per child shape, in tree order. reach is a reference
// so that onHit can lower it and shorten the tests that follow. dir must have unit length, or the
// distances come out wrong.
template <class OnHit>
void PhysicsWorld::RayHits(const Vector3& origin, const Vector3& dir, float length, const QueryFilter& f, float& reach,
                           OnHit&& onHit) {
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + ToBt(dir) * length;
    const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    auto visit = [&](const btCollisionObject* obj) {
        ForEachChild(obj, [&](ColliderRec& c, const btCollisionShape& shape, const btTransform& wt) {
            if (!Accept(c, f)) return;
            ChildRayResult r;
            r.m_closestHitFraction = reach;
            // Triangles hit from behind are ignored, in line with RayPrimitive, which reports no
            // hit from inside.
            r.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
            r.basis = wt.getBasis();
            // Bullet's slower general test runs only for shapes that RayPrimitive does not handle.
            if (!RayPrimitive(shape, wt, from, ToBt(dir), length, r))
                btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(obj), &shape, wt, r);
            if (!r.hit) return;
            RaycastHit h;
            h.collider = c.collider;
            h.distance = r.m_closestHitFraction * length;
            h.point = origin + dir * h.distance;
            h.normal = FromBt(r.normal.safeNormalize());
            onHit(c, r.m_closestHitFraction, h);
        });
    };
    // The callback refers to visit, so both have to stay alive until rayTest returns.
    RayProxies<decltype(visit)> cb(from, to, f.layerMask, visit);
    EnsureAabbs();
    broadphase_->rayTest(from, to, cb);
}

void PhysicsWorld::RayAll(const Vector3& origin, const Vector3& dir, float length, const QueryFilter& f,
                          std::vector<RaycastHit>& out) {
    // Stays at 1, so no hit shortens the search. Hits are added to out unsorted, and what out
    // already held is kept.
    float reach = 1.0f;
    RayHits(origin, dir, length, f, reach, [&](const ColliderRec&, float, const RaycastHit& h) { out.push_back(h); });
}

bool PhysicsWorld::Ray(const Vector3& origin, const Vector3& dir, float length, const QueryFilter& f,
                       RaycastHit& closest) {
    // Hits beyond the nearest so far are not looked for; at the same
    // distance the older collider wins, whatever order the tree gives.
    float best = 1.0f;
    // best doubles as the reach of RayHits, so each closer hit narrows the tests after it. closest
    // is written only when something is found.
    bool found = false;
    RayHits(origin, dir, length, f, best, [&](const ColliderRec& c, float fraction, const RaycastHit& h) {
        if (!found || fraction < best || (fraction == best && c.id < closest.collider->GetInstanceID())) {
            best = fraction;
            closest = h;
            found = true;
        }
    });
    return found;
}

bool PhysicsWorld::RayNearest(const Vector3& origin, const Vector3& dir, float length, const QueryFilter& f,
                              const Rigidbody* skipBody, const Transform* skipTransform, RaycastHit& nearest) {
    // Every hit is looked at, as RayAll does: a nearer fraction can round to
    // the same distance, where the newer collider wins.
    float reach = 1.0f;
    // reach is never lowered here, unlike in Ray.
    bool found = false;
    int nearestId = 0;
    RayHits(origin, dir, length, f, reach, [&](const ColliderRec& c, float, const RaycastHit& h) {
        // At equal distance the lower id gives way, so the higher id wins, which is the reverse of
        // Ray's rule.
        if (found && (h.distance > nearest.distance || (h.distance == nearest.distance && c.id < nearestId))) return;
        // Only a hit that would be the nearest is asked for its body.
        if (skipBody || skipTransform) {
            Rigidbody* rb = c.collider->attachedRigidbody();
            // Skipped hits leave before nearest is written, so they cannot hide a hit farther
            // along.
            if (skipBody && rb == skipBody) return;
            // A collider with a body is compared by the body's transform, one without by its own.
            if (skipTransform && (rb ? rb->transform() : c.collider->transform()) == skipTransform) return;
        }
        nearest = h;
        nearestId = c.id;
        found = true;
    });
    return found;
}

// Moves a convex shape along dir without turning it. Colliders overlapped at the start are handled
// apart from those met on the way. With all unset only the closest of the latter is kept, yet
// reported starting overlaps are still added.
void PhysicsWorld::Sweep(const btConvexShape& shape, const btTransform& from, const Vector3& dir, float length,
                         const QueryFilter& f, bool all, bool reportInitial, std::vector<RaycastHit>& out) {
    btTransform to = from;
    to.setOrigin(from.getOrigin() + ToBt(dir) * length);
    // Without the position, the box is relative to the shape's origin. The broadphase ray at the
    // end needs it in that form to widen the ray to the shape's size.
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
                    // There is no surface met on the way, so the normal simply opposes the motion.
                    h.normal = -dir;
                    out.push_back(h);
                }
                // A collider overlapped at the start is never also swept against, even when
                // reportInitial is off.
                return;
            }
            // A sweep without length reports starting overlaps only.
            if (length <= 0) return;
            ChildSweepResult r;
            // For the closest hit, the best fraction so far cuts the work on later shapes.
            r.m_closestHitFraction = all ? 1.0f : best;
            btCollisionWorld::objectQuerySingle(&shape, from, to, const_cast<btCollisionObject*>(obj), &child, wt, r,
                                                0.0f);
            if (!r.hit) return;
            RaycastHit h;
            h.collider = c.collider;
            h.distance = r.m_closestHitFraction * length;
            h.point = FromBt(r.point);
            Vector3 n = FromBt(r.normal.safeNormalize());
            // Makes the normal face against the motion whichever way Bullet reported it.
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
    RayProxies<decltype(visit)> cb(from.getOrigin(), to.getOrigin(), f.layerMask, visit);
    EnsureAabbs();
    broadphase_->rayTest(from.getOrigin(), to.getOrigin(), cb, mn, mx);
    if (!all && found) out.push_back(closest);
}

void PhysicsWorld::Overlap(const btCollisionShape& shape, const btTransform& at, const QueryFilter& f,
                           std::vector<ColliderRec*>& out, bool firstOnly, std::vector<Contact>* contacts) {
    btVector3 mn, mx;
    shape.getAabb(at, mn, mx);
    // The broadphase walk cannot be stopped from here, so once firstOnly is satisfied the
    // remaining visits return at once.
    bool done = false;
    auto visit = [&](const btCollisionObject* obj) {
        if (done) return;
        ForEachChild(obj, [&](ColliderRec& c, const btCollisionShape& child, const btTransform& wt) {
            if (done || !Accept(c, f)) return;
            btVector3 cmn, cmx;
            child.getAabb(wt, cmn, cmx);
            // The object's broadphase box covers all of its colliders, so a cheap box test per
            // child comes before the costly contact test.
            if (!TestAabbAgainstAabb2(mn, mx, cmn, cmx)) return;
            auto contact = Penetration(shape, at, child, wt);
            // Shapes that merely touch, at distance 0, do not overlap.
            if (!contact || contact->distance >= 0) return;
            out.push_back(&c);
            if (contacts) contacts->push_back(*contact);
            if (firstOnly) done = true;
        });
    };
    AabbProxies<decltype(visit)> cb(f.layerMask, visit);
    EnsureAabbs();
    broadphase_->aabbTest(mn, mx, cb);
    // contacts[i] belongs to out[i], and sorting out alone would break the pairing. Without
    // contacts, sorting by id makes the order independent of the tree.
    if (contacts) return; // kept in step with out
    std::sort(out.begin(), out.end(), [](const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; });
}

// Deepest contact between two shapes at given poses, with the normal pointing towards a. The
// result can have a positive distance when the shapes are only close, so callers test for a
// negative one. The two scratch objects are shared, so calls must not overlap.
std::optional<PhysicsWorld::Contact> PhysicsWorld::Penetration(const btCollisionShape& a, const btTransform& ta,
                                                               const btCollisionShape& b, const btTransform& tb) {
    scratchA_.setCollisionShape(const_cast<btCollisionShape*>(&a));
    scratchA_.setWorldTransform(ta);
    scratchB_.setCollisionShape(const_cast<btCollisionShape*>(&b));
    scratchB_.setWorldTransform(tb);
    DeepestContact cb(&scratchA_);
    world_->contactPairTest(&scratchA_, &scratchB_, cb);
    // The shapes belong to the caller and may be gone after the call, so the scratch objects let
    // go of them.
    scratchA_.setCollisionShape(nullptr);
    scratchB_.setCollisionShape(nullptr);
    if (!cb.any) return std::nullopt;
    return Contact{cb.distance, cb.normal};
}

bool PhysicsWorld::BoundsOf(const ColliderRec& c, btVector3& min, btVector3& max) {
    // Without a shape, min and max are left untouched.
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
    // Without a source the function still runs while something is hovered, pressed or held, so the
    // closing exit and up messages are sent first.
    if (!source && !mouseOver_ && !mousePressed_ && !mouseHeld_) return;
    std::optional<Physics::MouseSample> sample;
    if (source) sample = source();
    Collider* hit = nullptr;
    if (sample) {
        RaycastHit h;
        if (Physics::Raycast(sample->ray, h, sample->maxDistance, sample->layerMask)) hit = h.collider;
    }
    // No sample counts as a released button.
    const bool held = sample && sample->buttonHeld;
    auto send = [](Collider* c, void (Behaviour::*fn)(), const char* what) {
        if (!c || !c->gameObject()) return;
        GameObject* go = c->gameObject();
        // Handlers may add or destroy components, so the loop runs over a copy of references
        // instead of the live list.
        std::vector<Ref<Component>> comps;
        for (const auto& k : go->components()) comps.emplace_back(k.get());
        for (auto& ref : comps) {
            auto* b = dynamic_cast<Behaviour*>(ref.get());
            // Checked right before each call, because an earlier handler may have switched this
            // behaviour off.
            if (!b || !b->isActiveAndEnabled() || !b->awoken()) continue;
            try {
                (b->*fn)();
            } catch (const std::exception& e) {
                // An exception is logged and the remaining behaviours still get the message.
                Debug::LogException(b->GetTypeName() + "." + what, e.what());
            } catch (...) {
                Debug::LogException(b->GetTypeName() + "." + what, "unknown error");
            }
        }
    };
    Ref<Collider> over(hit);
    // Hover changes go out before button messages: exit for the old collider, then enter for the
    // new one.
    if (mouseOver_.get() != hit) {
        if (Collider* old = mouseOver_.get()) send(old, &Behaviour::OnMouseExit, "OnMouseExit");
        if (hit) send(hit, &Behaviour::OnMouseEnter, "OnMouseEnter");
        mouseOver_ = over;
    }
    if (held && !mouseHeld_) {
        // Stored even when empty, so a press over nothing that is dragged onto a collider sends it
        // no drag or up.
        mousePressed_ = over;
        if (Collider* c = over.get()) send(c, &Behaviour::OnMouseDown, "OnMouseDown");
    } else if (held && mouseHeld_) {
        // Drag follows the collider that was pressed, wherever the pointer is now. It starts the
        // frame after the press.
        if (Collider* c = mousePressed_.get()) send(c, &Behaviour::OnMouseDrag, "OnMouseDrag");
    } else if (!held && mouseHeld_) {
        // The member is cleared before the handlers run, with a local copy to work from.
        Ref<Collider> pressed = mousePressed_;
        mousePressed_.reset();
        if (Collider* c = pressed.get()) {
            send(c, &Behaviour::OnMouseUp, "OnMouseUp");
            // OnMouseUp may have destroyed the collider, so it is asked for again. Press on A,
            // move to B and release: A gets OnMouseUp but no OnMouseUpAsButton.
            if (pressed.get() && pressed.get() == over.get())
                send(pressed.get(), &Behaviour::OnMouseUpAsButton, "OnMouseUpAsButton");
        }
    }
    // Updated last, since the branches above compare this frame's button with the previous one's.
    mouseHeld_ = held;
}

} // namespace engine::detail
