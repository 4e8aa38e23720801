/*
 * Pulls a physical hand body toward its target with a damped spring and a torque, and turns
 * overlaps into touches, grab checks and trigger events. ManualFixedUpdate stores the target and
 * runs the drive, which does nothing to a kinematic body. For overlaps, FixedUpdate empties
 * currentTriggers, OnTriggerStay fills it and announces newcomers, and Update announces the end of
 * those missing from it. entered_ holds what has been announced, so each overlap gets one enter
 * and one exit.
 */
#include "interaction/physics/BasicHandPhysics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "avatar/neighbours/HandInteraction.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/tracking_data/EngineAngles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/physics/AdvancedHandPhysics.h"
#include "interaction/physics/IHandTriggerEvents.h"

namespace Kardel::Humanoid {

using engine::Collider;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;

VQ_DEFINE_TYPE(BasicHandPhysics)

namespace {

bool Finite(const Vector3& v) {
    // The magnitude is tested as well, because finite parts can still overflow when squared: 1e30
    // fits a float, its square does not.
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.magnitude());
}

// Compares plain pointers, so a null would match a reference whose collider is gone; callers rule
// out null first.
template <class List>
bool Holds(const List& list, const Collider* c) {
    return std::any_of(list.begin(), list.end(), [c](const auto& ref) { return ref.get() == c; });
}

} // namespace

void BasicHandPhysics::Register(engine::TypeInfo& type) { type.Method("Initialize", &BasicHandPhysics::Initialize); }

HandTarget* BasicHandPhysics::handTarget() const { return handTarget_.get(); }
void BasicHandPhysics::SetHandTarget(HandTarget* h) { handTarget_ = h; }

engine::Transform* BasicHandPhysics::handBone() const {
    HandTarget* h = handTarget_.get();
    return h ? h->hand.bone->transform.get() : nullptr;
}

engine::Transform* BasicHandPhysics::boneTarget() const {
    HandTarget* h = handTarget_.get();
    return h ? h->hand.target->transform.get() : nullptr;
}

// Colliders that share a body give the body's object, so an object built of several colliders is
// touched as one.
engine::GameObject* BasicHandPhysics::ObjectOf(Collider* collider) {
    if (!collider) return nullptr;
    Rigidbody* rb = collider->attachedRigidbody();
    return rb ? rb->gameObject() : collider->gameObject();
}

engine::GameObject* BasicHandPhysics::ObjectOf(const engine::Collision& collision) { return collision.gameObject; }

void BasicHandPhysics::Start() {
    HandTarget* h = handTarget_.get();
    if (!h || h->physics) return;
    // A target without physics gets a hand that overlaps things but does not push them.
    AdvancedHandPhysics::SetKinematic(gameObject()->GetComponent<Rigidbody>());
}

void BasicHandPhysics::Initialize() {
    if (handTarget_) handRigidbody = gameObject()->GetComponent<Rigidbody>();
}

void BasicHandPhysics::ManualFixedUpdate(HandTarget* h) {
    handTarget_ = h;
    // Tried again each step until a body turns up on this object.
    if (!handRigidbody) Initialize();
    Rigidbody* rb = handRigidbody.get();
    if (rb && !rb->isKinematic()) UpdateNonKinematicRigidbody();
}

void BasicHandPhysics::FixedUpdate() {
    // Swapped, so both lists keep their room from step to step.
    lastTriggers.swap(currentTriggers);
    currentTriggers.clear();
}

// Frames with no physics step in between find currentTriggers unchanged and end nothing. The index
// stays put after an erase, because the next entry has moved into its place.
void BasicHandPhysics::Update() {
    // Overlaps announced that the last physics step no longer saw.
    for (size_t i = 0; i < entered_.size();) {
        Collider* c = entered_[i].get();
        if (c && Holds(currentTriggers, c)) {
            ++i;
            continue;
        }
        entered_.erase(entered_.begin() + static_cast<std::ptrdiff_t>(i));
        if (c) SendTriggerEvent(c, false);
    }
}

void BasicHandPhysics::UpdateNonKinematicRigidbody() {
    Vector3 t, f;
    DriveTowardTarget(t, f);
}

// Meant for one call per step, since CalculateForce stores the sample its damper compares with
// next time. Both pushes act at the palm, or at the body's position without one.
void BasicHandPhysics::DriveTowardTarget(Vector3& t, Vector3& f) {
    HandTarget* h = handTarget_.get();
    if (!h || !handRigidbody) {
        t = f = Vector3::zero;
        return;
    }
    engine::Transform* palm = h->handPalm.get();
    const Vector3 at = palm ? palm->position() : handRigidbody->position();
    t = CalculateTorque();
    ApplyTorqueAtPosition(t, at);
    // The wrist torque is always zero.
    f = CalculateForce();
    ApplyForceAtPosition(f, at);
}

Vector3 BasicHandPhysics::CalculateForce() {
    HandTarget* h = handTarget_.get();
    Rigidbody* rb = handRigidbody.get();
    engine::Transform* bone = handBone();
    engine::Transform* target = boneTarget();
    if (!h || !rb || !bone || !target) return Vector3::zero;
    // The spring part: with a strength of 500, a gap of 0.1 pulls with 50.
    Vector3 result = (h->transform()->position() - rb->position()) * h->strength;
    const Vector3 d = bone->position() - target->position();
    const float now = engine::Time::fixedTime();
    const float dt = now - lastDistanceTime;
    // No damper on the first use, after a pause, or twice in one step.
    if (dt > 0.0f && dt < 0.1f) {
        const Vector3 rate = (d - lastDistanceToTarget) / dt;
        // The rate is the bone's velocity less the target's, so the last term comes to about ten
        // times the target's own velocity and helps the hand keep up. With the body at 1 and the
        // target at 3, the rate is -2 and the term is (1 + 2) * 10 = 30.
        result = result + (-damping * rate) + (rb->velocity() - rate) * 10.0f;
    }
    // Stored even when the damper was skipped, so that the next step has a fresh sample.
    lastDistanceToTarget = d;
    lastDistanceTime = now;
    return result;
}

Vector3 BasicHandPhysics::CalculateTorque() {
    HandTarget* h = handTarget_.get();
    engine::Transform* bone = handBone();
    engine::Transform* target = boneTarget();
    if (!h || !bone || !target) return Vector3::zero;
    // The turn still missing, in world axes: the wanted bone rotation times the inverse of the
    // present one.
    const Quaternion q = target->rotation() * h->hand.target->toBoneRotation * Quaternion::Inverse(bone->rotation());
    float angle = 0.0f;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    angle = Tracking::EngineAngles::Normalize(angle);
    // The factor turns degrees into radians: 90 degrees is about 1.571, which at a strength of 500
    // gives a torque of about 78.5.
    return axis.normalized() * (angle * 0.017453292f) * h->strength * 0.1f;
}

void BasicHandPhysics::ApplyForceAtPosition(const Vector3& f, const Vector3& position) {
    // A NaN or infinite force would spoil the body's motion from then on, so it is dropped.
    if (!Finite(f) || !handRigidbody) return;
    handRigidbody->AddForceAtPosition(f, position);
}

void BasicHandPhysics::ApplyForce(const Vector3& f) {
    if (!Finite(f) || !handRigidbody) return;
    handRigidbody->AddForce(f);
}

// Makes the torque from two opposite forces one unit to either side of the position, so the body
// is turned but not pushed. For a torque of (0, 0, 2), v becomes (0, 1, 0) and f (-1, 0, 0); each
// side adds (0, 0, 1).
void BasicHandPhysics::ApplyTorqueAtPosition(const Vector3& t, const Vector3& position) {
    HandTarget* h = handTarget_.get();
    Rigidbody* rb = h ? h->handRigidbody.get() : nullptr;
    if (!rb || !Finite(t)) return;
    const Vector3 n = t.normalized();
    Vector3 v{1, 0, 0};
    // A torque along the x axis has no cross product with it, so the y axis is used to find a
    // perpendicular.
    if ((n - Vector3{1, 0, 0}).sqrMagnitude() < std::numeric_limits<float>::min() ||
        (n - Vector3{-1, 0, 0}).sqrMagnitude() < std::numeric_limits<float>::min())
        v = Vector3{0, 1, 0};
    v = Vector3OrthoNormalize(n, v);
    const Vector3 f = Vector3::Cross(t * 0.5f, v);
    rb->AddForceAtPosition(f, position + v);
    rb->AddForceAtPosition(-f, position - v);
}

void BasicHandPhysics::ApplyTorque(const Vector3& t) {
    if (engine::Transform* bone = handBone()) ApplyTorqueAtPosition(t, bone->position());
}

// The result is a unit vector perpendicular to both arguments; parallel ones have none, which the
// caller avoids by its choice of axis.
Vector3 BasicHandPhysics::Vector3OrthoNormalize(const Vector3& a, const Vector3& b) {
    return Vector3::Cross(a.normalized(), b).normalized();
}

// ---- touches ----

void BasicHandPhysics::OnCollisionEnter(const engine::Collision& collision) {
    HandInteraction::OnTouchStart(handTarget_.get(), ObjectOf(collision));
}

void BasicHandPhysics::OnCollisionExit(const engine::Collision& collision) {
    HandInteraction::OnTouchEnd(handTarget_.get(), ObjectOf(collision));
}

void BasicHandPhysics::OnTriggerEnter(Collider* other) {
    HandTarget* h = handTarget_.get();
    if (!h || !other || other->isTrigger()) return;
    h->touchedObject = ObjectOf(other);
    HandInteraction::OnTouchStart(h, h->touchedObject.get());
}

void BasicHandPhysics::OnTriggerStay(Collider* other) {
    if (!other) return;
    // The enter event goes out for trigger colliders too; the touch and the grab check below are
    // for solid ones.
    if (!Holds(entered_, other)) {
        entered_.emplace_back(other);
        SendTriggerEvent(other, true);
    }
    currentTriggers.emplace_back(other);
    HandTarget* h = handTarget_.get();
    if (!h || other->isTrigger()) return;
    h->touchedObject = ObjectOf(other);
    HandInteraction::GrabCheck(h, h->touchedObject.get());
}

void BasicHandPhysics::OnTriggerExit(Collider* other) {
    HandTarget* h = handTarget_.get();
    // A derived hand may have ended the overlap itself by turning solid, and then touchedObject
    // has to survive.
    if (!h || TouchGoesOn(other)) return;
    HandInteraction::OnTouchEnd(h, ObjectOf(other));
    h->touchedObject = nullptr;
}

bool BasicHandPhysics::TouchGoesOn(Collider*) const { return false; }

void BasicHandPhysics::SendTriggerEvent(Collider* collider, bool enter) {
    // A destroyed collider reads as none and is told nothing.
    engine::GameObject* obj = collider ? ObjectOf(collider) : nullptr;
    if (!obj) return;
    // The receiver is looked for on the body's object, so a collider on a child part reports to
    // the whole.
    auto* receiver = obj->GetComponent<IHandTriggerEvents>();
    if (!receiver) return;
    if (enter)
        receiver->OnHandTriggerEnter(handTarget_.get(), collider);
    else
        receiver->OnHandTriggerExit(handTarget_.get(), collider);
}

} // namespace Kardel::Humanoid
