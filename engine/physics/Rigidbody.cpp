/*
 * Carries a body's settings and motion between game code and its Bullet body. Awake registers the
 * component with the world and OnDestroy takes it out; while rec_ is null, setters just store
 * their value in the component. With a record, settings reach the simulation by a direct write to
 * it or through BodyChanged, and velocities, forces and wake-ups go straight to the Bullet body.
 * MovePosition and MoveRotation leave their target pending in the record, while SetPosition and
 * SetRotation write the transform at once.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

VQ_DEFINE_TYPE(Rigidbody)

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

// Copies the settings only. The record and the initial velocities are left out, so a copy does not
// share the original's simulated body or inherit its motion.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o), mass_(o.mass_), drag_(o.drag_), angularDrag_(o.angularDrag_), useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_), interpolation_(o.interpolation_), detection_(o.detection_),
      constraints_(o.constraints_), maxAngularVelocity_(o.maxAngularVelocity_),
      customCenterOfMass_(o.customCenterOfMass_), centerOfMass_(o.centerOfMass_) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::Register(TypeInfo& type) {
    type.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass);
    type.Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag);
    type.Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
    type.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
    type.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic);
    type.Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints);
    type.Property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity);
    type.Property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::SetAngularVelocity);
    type.Method("WakeUp", &Rigidbody::WakeUp);
}

void Rigidbody::Awake() { PhysicsWorld::Get().AddBody(this); }

void Rigidbody::OnDestroy() {
    // Existing rather than Get: a component destroyed after the world is gone must not bring a new
    // one into being.
    if (auto* w = PhysicsWorld::Existing()) w->RemoveBody(this);
}

namespace {
btRigidBody* BodyOf(detail::BodyRec* rec) { return rec ? rec->body.get() : nullptr; }

// A NaN or infinity given to one body spreads through its contacts to others.
bool Usable(const Rigidbody& rb, const char* what, std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) {
            Debug::LogError(std::string("Rigidbody.") + what + " on '" + rb.GetName() +
                            "' refused: value is not finite");
            return false;
        }
    return true;
}
bool Usable(const Rigidbody& rb, const char* what, const Vector3& v) { return Usable(rb, what, {v.x, v.y, v.z}); }
} // namespace

void Rigidbody::SetMass(float kilograms) {
    // Bullet treats a mass of zero as a static body, so zero and negative values become 1e-7. NaN
    // does too, as std::max keeps its first argument when the comparison fails.
    mass_ = std::max(1e-7f, kilograms);
    if (auto* w = PhysicsWorld::Existing(); w && rec_) w->BodyChanged(this, false);
}

void Rigidbody::SetDrag(float value) {
    drag_ = std::max(0.0f, value);
    // The record keeps its own copy of the drag, so it is updated directly with no BodyChanged.
    if (rec_) rec_->drag = drag_;
}
void Rigidbody::SetAngularDrag(float value) {
    angularDrag_ = std::max(0.0f, value);
    if (rec_) rec_->angularDrag = angularDrag_;
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity_ == value) return;
    useGravity_ = value;
    if (auto* w = PhysicsWorld::Existing(); w && rec_) w->BodyChanged(this, false);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    // The flag is true here and in the centre of mass setters, but false for mass, gravity,
    // detection mode and constraints.
    if (auto* w = PhysicsWorld::Existing(); w && rec_) w->BodyChanged(this, true);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode value) {
    detection_ = value;
    if (auto* w = PhysicsWorld::Existing(); w && rec_) w->BodyChanged(this, false);
}

void Rigidbody::SetConstraints(int flags) {
    constraints_ = flags & kFreezeAll;
    if (auto* w = PhysicsWorld::Existing(); w && rec_) w->BodyChanged(this, false);
}

Vector3 Rigidbody::centerOfMass() const {
    if (customCenterOfMass_ || !rec_) return centerOfMass_;
    if (auto* w = PhysicsWorld::Existing()) w->SyncIfStale();
    if (!rec_) return centerOfMass_;
    // Kept in the object's unscaled frame; report it in the object's local space.
    Vector3 s = transform()->lossyScale();
    // Divides out the scale per axis: 2 under a scale of 4 reads as 0.5. An axis scaled to 0 keeps
    // the stored number instead of dividing by zero.
    auto safe = [](float v, float k) { return k == 0 ? v : v / k; };
    return Vector3(safe(rec_->com.x, s.x), safe(rec_->com.y, s.y), safe(rec_->com.z, s.z));
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    if (auto* w = PhysicsWorld::Existing(); w && rec_) w->BodyChanged(this, true);
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    centerOfMass_ = Vector3::zero;
    if (auto* w = PhysicsWorld::Existing(); w && rec_) w->BodyChanged(this, true);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!rec_) return transform()->TransformPoint(centerOfMass_);
    if (auto* w = PhysicsWorld::Existing()) w->SyncIfStale();
    if (!rec_) return transform()->position();
    return FromBt(rec_->body->getCenterOfMassPosition());
}

Vector3 Rigidbody::velocity() const {
    btRigidBody* b = BodyOf(rec_);
    return b ? FromBt(b->getLinearVelocity()) : initialVelocity_;
}

void Rigidbody::SetVelocity(const Vector3& value) {
    if (!Usable(*this, "SetVelocity", value)) return;
    if (btRigidBody* b = BodyOf(rec_)) {
        if (isKinematic_) return; // a kinematic body's velocity comes from its moves
        b->setLinearVelocity(ToBt(value));
        // Setting a velocity does not itself wake a sleeping Bullet body, so it is activated
        // explicitly.
        b->activate(true);
    } else {
        initialVelocity_ = value;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* b = BodyOf(rec_);
    return b ? FromBt(b->getAngularVelocity()) : initialAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (!Usable(*this, "SetAngularVelocity", value)) return;
    Vector3 w = value;
    // Too fast a spin keeps its axis and is cut to the limit: with a limit of 7, (0, 10, 0)
    // becomes (0, 7, 0). Done before the branch, so a value held until there is a body is clamped
    // too.
    if (w.magnitude() > maxAngularVelocity_) w = w.normalized() * maxAngularVelocity_;
    if (btRigidBody* b = BodyOf(rec_)) {
        if (isKinematic_) return;
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    } else {
        initialAngularVelocity_ = w;
    }
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = std::max(0.0f, radiansPerSecond);
    if (rec_) rec_->maxAngularVelocity = maxAngularVelocity_;
}

Vector3 Rigidbody::position() const {
    // A pending move already counts as the position, so code that adds to position() before the
    // move is carried out builds on the last target.
    if (rec_ && rec_->movePos) return *rec_->movePos;
    return transform()->position();
}

void Rigidbody::SetPosition(const Vector3& value) {
    transform()->SetPosition(value);
    if (auto* w = PhysicsWorld::Existing()) w->Touch();
}

Quaternion Rigidbody::rotation() const {
    if (rec_ && rec_->moveRot) return *rec_->moveRot;
    return transform()->rotation();
}

void Rigidbody::SetRotation(const Quaternion& value) {
    transform()->SetRotation(value);
    if (auto* w = PhysicsWorld::Existing()) w->Touch();
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!Usable(*this, "MovePosition", position)) return;
    if (!rec_) {
        transform()->SetPosition(position);
        return;
    }
    // Only the target is recorded; a second call before it is used replaces the first.
    rec_->movePos = position;
    PhysicsWorld::Get().Touch();
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!Usable(*this, "MoveRotation", {rotation.x, rotation.y, rotation.z, rotation.w})) return;
    if (!rec_) {
        transform()->SetRotation(rotation);
        return;
    }
    rec_->moveRot = rotation.normalized();
    PhysicsWorld::Get().Touch();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    btRigidBody* b = BodyOf(rec_);
    // Kinematic bodies ignore forces, and without a body they are lost: unlike a velocity, a force
    // is not kept for later.
    if (!b || isKinematic_ || !Usable(*this, "AddForce", force)) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        b->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides a force by the mass, so multiplying first cancels it: an acceleration of
        // 3 on mass 2 is a force of 6.
        b->applyCentralForce(f * mass_);
        break;
    case ForceMode::Impulse:
        b->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // Bullet's force and impulse calls apply the linear factor themselves, but
        // setLinearVelocity does not; without the product a frozen axis would start to move.
        b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
        break;
    }
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    btRigidBody* b = BodyOf(rec_);
    if (!b || isKinematic_ ||
        !Usable(*this, "AddForceAtPosition", {force.x, force.y, force.z, position.x, position.y, position.z}))
        return;
    // The offset below is taken from the centre of mass, so stale poses are synced first.
    if (auto* w = PhysicsWorld::Existing()) w->SyncIfStale();
    const btVector3 rel = ToBt(position) - b->getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        b->applyForce(f, rel);
        break;
    case ForceMode::Acceleration:
        b->applyForce(f * mass_, rel);
        break;
    case ForceMode::Impulse:
        b->applyImpulse(f, rel);
        break;
    case ForceMode::VelocityChange:
        // Velocity times mass is the impulse that changes the centre's velocity by f; applied off
        // the centre it also adds spin.
        b->applyImpulse(f * mass_, rel);
        break;
    }
    b->activate(true);
}

bool Rigidbody::SweepTest(const Vector3& direction, RaycastHit& hit, float maxDistance, QueryTriggerInteraction query) {
    auto& w = PhysicsWorld::Get();
    w.SyncIfStale();
    if (!rec_ || direction.sqrMagnitude() < 1e-12f) return false;
    const Vector3 dir = direction.normalized();
    detail::QueryFilter f;
    f.layerMask = Physics::kAllLayers;
    f.triggers = query == QueryTriggerInteraction::Collide ||
                 (query == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
    // The body's own colliders must not be found by its own sweep.
    f.skipBody = rec_;
    std::vector<RaycastHit> hits;
    for (detail::ColliderRec* c : rec_->solids) {
        // Bullet sweeps convex shapes only, and the cast below relies on this check; concave
        // meshes and colliders with no place in the compound are skipped.
        if (c->child < 0 || !c->shape || !c->shape->isConvex()) continue;
        btTransform from = rec_->body->getWorldTransform() * rec_->compound->getChildTransform(c->child);
        float length = w.ClipLength(from.getOrigin(), ToBt(dir), maxDistance, 0);
        // The sweep of each collider starts where the collider is.
        std::vector<RaycastHit> one;
        f.ignoreWith = c;
        w.Sweep(*static_cast<const btConvexShape*>(c->shape.get()), from, dir, length, f, false, false, one);
        for (auto& h : one) hits.push_back(h);
    }
    if (hits.empty()) return false;
    // The nearest hit over the body's colliders; at equal distances the one found by the earlier
    // collider in solids wins.
    hit = *std::min_element(hits.begin(), hits.end(),
                            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return true;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = BodyOf(rec_)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = BodyOf(rec_);
    // Without a body the answer is false.
    return b && !b->isActive();
}

} // namespace engine
