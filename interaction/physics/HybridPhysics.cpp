/*
 * Awake puts the body in its starting state, and each physics step then moves it by MovePosition
 * or by force and torque, depending on whether it is kinematic at that moment. A solid trigger
 * overlap makes a kinematic body physical and sets `hasCollided`, which holds it there until a
 * collision exit lets the step code switch it back. `colliders` records which colliders were
 * turned into triggers, so that just those become solid again. The static helpers do the same
 * switching for callers that keep their own list.
 */
#include "interaction/physics/HybridPhysics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "avatar/pawn/PawnControl.h"
#include "avatar/tracking_data/EngineAngles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/physics/MechanicalJoint.h"

namespace Kardel {

using engine::Collider;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;

VQ_DEFINE_TYPE(HybridPhysics)
VQ_DEFINE_TYPE(TrackedRigidbody)

float HybridPhysics::kinematicMass = 1.0f;

void HybridPhysics::Register(engine::TypeInfo& type) {
    type.Field("target", &HybridPhysics::target);
    type.EnumField("mode", &HybridPhysics::mode, {"Kinematic", "NonKinematic", "HybridKinematic"});
    type.Field("strength", &HybridPhysics::strength);
    type.Method("DeterminePhysicsMode", &HybridPhysics::DeterminePhysicsMode);
    type.Method("SetNonKinematic", static_cast<void (HybridPhysics::*)()>(&HybridPhysics::SetNonKinematic));
    type.Method("SetHybridKinematic", static_cast<void (HybridPhysics::*)()>(&HybridPhysics::SetHybridKinematic));
    type.Method("SetKinematic", static_cast<void (HybridPhysics::*)()>(&HybridPhysics::SetKinematic));
}

void HybridPhysics::Awake() {
    thisRigidbody = gameObject()->GetComponent<Rigidbody>();
    Rigidbody* rb = thisRigidbody.get();
    if (!rb) return;
    // Gravity overrides the mode here, since a kinematic body would not fall.
    if (rb->useGravity()) {
        SetNonKinematic();
        return;
    }
    switch (mode) {
    case PhysicsMode::HybridKinematic:
        SetHybridKinematic();
        break;
    case PhysicsMode::NonKinematic:
        SetNonKinematic();
        break;
    case PhysicsMode::Kinematic:
        SetKinematic();
        break;
    }
}

void HybridPhysics::FixedUpdate() {
    if (!thisRigidbody)
        UpdateWithoutRigidbody();
    else
        UpdateRigidbody();
    // Lasts one step at most: a contact handler has to set it again.
    colliding = false;
}

void HybridPhysics::UpdateWithoutRigidbody() {
    // The body is looked up again each step, so one added later takes over from the following
    // step.
    thisRigidbody = gameObject()->GetComponent<Rigidbody>();
    if (thisRigidbody) return;
    engine::Transform* up = transform()->parent();
    Rigidbody* body = up ? up->gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
    if (!body || !target) return;
    auto* limitations = body->gameObject()->GetComponent<KinematicLimitations>();
    if (!limitations) return;
    engine::Transform* mechanism = body->transform();
    mechanism->SetPosition(mechanism->position() + (target->position() - transform()->position()));
    // Asked for after the full move, so the correction is added to the mechanism's new position,
    // not to the one it had before.
    mechanism->SetPosition(mechanism->position() + limitations->GetCorrectionVector());
}

void HybridPhysics::UpdateRigidbody() {
    if (!target) return;
    if (thisRigidbody->isKinematic())
        UpdateKinematicRigidbody();
    else
        UpdateNonKinematicRigidbody();
}

bool HybridPhysics::HasJoint() const { return gameObject()->GetComponent<engine::Joint>() != nullptr; }

void HybridPhysics::UpdateKinematicRigidbody() {
    Rigidbody* rb = thisRigidbody.get();
    // A follower in mode Kinematic stays kinematic whatever its mass or joints.
    const bool light = rb->mass() <= kinematicMass && !HasJoint();
    // At the default limit of 1, a HybridKinematic follower of mass 1 without a joint is moved
    // straight to the target; one of mass 1.5, or with a joint, becomes physical. NonKinematic
    // mode goes physical at any mass.
    if (mode == PhysicsMode::Kinematic || (mode != PhysicsMode::NonKinematic && light)) {
        force = Vector3::zero;
        torque = Vector3::zero;
        rb->MovePosition(target->position());
        rb->MoveRotation(target->rotation());
    } else {
        SetNonKinematic();
    }
}

void HybridPhysics::UpdateNonKinematicRigidbody() {
    if (mode == PhysicsMode::Kinematic) {
        SetKinematic();
        return;
    }
    Rigidbody* rb = thisRigidbody.get();
    torque = CalculateTorque();
    ApplyTorqueAtPosition(torque, transform()->position());
    force = CalculateForce();
    ApplyForceAtPosition(force, transform()->position());
    // The way back to trigger colliders needs every condition: with `hasCollided` ignored, the
    // follower would turn kinematic while still pressed against an obstacle and pass into it.
    if (!hasCollided && !rb->useGravity() && rb->mass() <= kinematicMass && mode != PhysicsMode::NonKinematic &&
        !HasJoint())
        SetHybridKinematic();
}

void HybridPhysics::OnTriggerEnter(Collider* other) {
    Rigidbody* rb = thisRigidbody.get();
    if (!rb || !rb->isKinematic() || !other || other->isTrigger()) return;
    Rigidbody* otherBody = other->attachedRigidbody();
    // Touching a pawn's own body does not make the follower physical.
    if (otherBody && otherBody->gameObject()->GetComponent<Pawn::PawnControl>()) return;
    colliding = true;
    // Keeps UpdateNonKinematicRigidbody from switching back on the next step, before the contact
    // has ended.
    hasCollided = true;
    SetNonKinematic();
}

void HybridPhysics::OnCollisionEnter(const engine::Collision&) { colliding = true; }

void HybridPhysics::OnCollisionStay(const engine::Collision& collision) {
    // A contact with a part of this very object does not count.
    Rigidbody* other = collision.collider ? collision.collider->attachedRigidbody() : nullptr;
    engine::Transform* up = other ? other->transform()->parent() : nullptr;
    Rigidbody* owner = up ? up->gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
    // A part is recognised by its parents: when the nearest body above the other one is this body,
    // the contact is ignored. A collider without a body has no owner and counts.
    colliding = !(owner && owner == thisRigidbody.get());
}

void HybridPhysics::OnCollisionExit(const engine::Collision&) {
    if (thisRigidbody) hasCollided = false;
}

Vector3 HybridPhysics::CalculateForce() {
    if (!target) return Vector3::zero;
    Rigidbody* rb = thisRigidbody.get();
    Vector3 result = (target->position() - rb->position()) * strength;
    const Vector3 d = rb->position() - target->position();
    const float now = engine::Time::fixedTime();
    const float dt = now - lastDistanceTime;
    // No damper on the first use, after a pause, or twice in one step.
    if (dt > 0.0f && dt < 0.1f) {
        // `rate` is body velocity minus target velocity, so velocity minus `rate` carries the
        // target's own speed forward. With a still target 0.1 m ahead, strength 100 and a body
        // closing at 1 m/s, the spring gives 10, the damper -30 and the last term 0: -20 in all, a
        // braking force.
        const Vector3 rate = (d - lastDistanceToTarget) / dt;
        result = result + (-damping * rate + 10.0f * (rb->velocity() - rate));
    }
    lastDistanceToTarget = d;
    lastDistanceTime = now;
    return result;
}

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

void HybridPhysics::ApplyForceAtPosition(const Vector3& f, const Vector3& position) {
    // The magnitude is tested as well because finite components can overflow when squared: 1e30
    // squared is beyond a float.
    if (!Finite(f) || !std::isfinite(f.magnitude())) return;
    thisRigidbody->AddForceAtPosition(f, position);
}

void HybridPhysics::ControlNonKinematicRotation() { thisRigidbody->SetAngularVelocity(Vector3::zero); }

Vector3 HybridPhysics::CalculateTorque() {
    // The world-space turn that takes the body's rotation to the target's.
    const Quaternion q = target->rotation() * Quaternion::Inverse(thisRigidbody->rotation());
    float angle = 0.0f;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    angle = Humanoid::Tracking::EngineAngles::Normalize(angle);
    const float previous = lastAngle;
    lastAngle = angle;
    lastAngleTime = engine::Time::fixedTime();
    // The change since the last call acts as damping and is not divided by time, so its effect
    // depends on the physics step rate. An angle of 10 degrees, down from 10.2, counts as 10 + 30
    // × -0.2 = 4 degrees; at strength 100 that is a torque of about 0.7.
    const float effective = angle + damping * (angle - previous);
    return axis.normalized() * (effective * 0.017453292f) * strength * 0.1f;
}

void HybridPhysics::ApplyTorqueAtPosition(const Vector3& t, const Vector3& position) {
    if (!Finite(t) || !std::isfinite(t.magnitude())) return;
    const Vector3 n = t.normalized();
    // The helper axis must not be parallel to the torque, or the cross product would vanish; for a
    // torque along X, Y is taken instead.
    Vector3 v{1, 0, 0};
    if ((n - Vector3{1, 0, 0}).sqrMagnitude() < std::numeric_limits<float>::min() ||
        (n - Vector3{-1, 0, 0}).sqrMagnitude() < std::numeric_limits<float>::min())
        v = Vector3{0, 1, 0};
    v = Vector3OrthoNormalize(n, v);
    // Each force supplies half the torque, and the two cancel as a push. For t = (0,0,2), v is
    // (0,1,0) and f is (-1,0,0); v × f is (0,0,1), and the opposite pair adds the same again.
    const Vector3 f = Vector3::Cross(t * 0.5f, v);
    thisRigidbody->AddForceAtPosition(f, position + v);
    thisRigidbody->AddForceAtPosition(-f, position - v);
}

void HybridPhysics::SetNonKinematic() {
    Rigidbody* rb = thisRigidbody.get();
    if (!rb) return;
    rb->SetIsKinematic(false);
    UnsetCollidersToTrigger();
}

void HybridPhysics::SetHybridKinematic() {
    Rigidbody* rb = thisRigidbody.get();
    if (!rb) {
        colliders.clear();
        return;
    }
    rb->SetIsKinematic(true);
    SetCollidersToTrigger();
}

// Unlike SetHybridKinematic, this leaves the colliders as they are, so solid ones stay solid.
void HybridPhysics::SetKinematic() {
    Rigidbody* rb = thisRigidbody.get();
    if (!rb) {
        colliders.clear();
        return;
    }
    rb->SetIsKinematic(true);
}

void HybridPhysics::SetCollidersToTrigger() {
    // The body's own colliders; those already switched stay listed.
    std::vector<Collider*> candidates = colliders;
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true))
        if (std::find(candidates.begin(), candidates.end(), c) == candidates.end()) candidates.push_back(c);
    std::vector<Collider*> switched = SetCollidersToTrigger(thisRigidbody.get(), candidates);
    // The helper skips colliders that are triggers already, including those switched by an earlier
    // call. They are put back on the list here, or UnsetCollidersToTrigger could no longer make
    // them solid.
    for (Collider* c : colliders)
        if (c->isTrigger() && std::find(switched.begin(), switched.end(), c) == switched.end()) switched.push_back(c);
    colliders = std::move(switched);
}

void HybridPhysics::UnsetCollidersToTrigger() {
    UnsetCollidersToTrigger(colliders);
    colliders.clear();
}

// Only the mode is set; the body itself changes in a later step. The limit here is one above the
// per-step limit: at the default, a mass of 1.5 gets HybridKinematic, yet UpdateKinematicRigidbody
// still makes it physical.
void HybridPhysics::DeterminePhysicsMode() {
    Rigidbody* rb = thisRigidbody.get();
    if (!rb)
        mode = PhysicsMode::Kinematic;
    else if (rb->useGravity() || CalculateTotalMass(rb) > kinematicMass + 1)
        mode = PhysicsMode::NonKinematic;
    else
        mode = PhysicsMode::HybridKinematic;
}

float HybridPhysics::CalculateTotalMass(Rigidbody* rigidbody) {
    if (!rigidbody) return 0.0f;
    // Infinity exceeds any finite limit, so such a body is classed as NonKinematic.
    if (rigidbody->gameObject()->isStatic) return std::numeric_limits<float>::infinity();
    if (rigidbody->gameObject()->GetComponent<engine::Joint>()) return std::numeric_limits<float>::infinity();
    return rigidbody->mass();
}

std::vector<Collider*> HybridPhysics::SetCollidersToTrigger(Rigidbody* rigidbody, const std::vector<Collider*>& in) {
    std::vector<Collider*> out;
    for (Collider* c : in) {
        // Colliders that were triggers from the start stay off the list, so undoing the switch
        // does not make them solid.
        if (!c || c->isTrigger()) continue;
        Rigidbody* attached = c->attachedRigidbody();
        // Colliders of another body, such as a jointed child, are left alone.
        if (attached && attached != rigidbody) continue;
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        c->SetIsTrigger(true);
        out.push_back(c);
    }
    return out;
}

void HybridPhysics::UnsetCollidersToTrigger(const std::vector<Collider*>& in) {
    for (Collider* c : in)
        if (c) c->SetIsTrigger(false);
}

// The caller has to keep the returned list and hand it to the static SetNonKinematic, as nothing
// else records what was switched.
std::vector<Collider*> HybridPhysics::SetKinematic(Rigidbody* rigidbody, const std::vector<Collider*>& in) {
    if (!rigidbody) return {};
    rigidbody->SetIsKinematic(true);
    return SetCollidersToTrigger(rigidbody, in);
}

void HybridPhysics::SetNonKinematic(Rigidbody* rigidbody, const std::vector<Collider*>& in) {
    if (!rigidbody) return;
    rigidbody->SetIsKinematic(false);
    UnsetCollidersToTrigger(in);
}

// Returns the unit vector perpendicular to both inputs, not an adjusted `b`; parallel inputs give
// no usable direction.
Vector3 HybridPhysics::Vector3OrthoNormalize(const Vector3& a, const Vector3& b) {
    return Vector3::Cross(a, b).normalized();
}

} // namespace Kardel
