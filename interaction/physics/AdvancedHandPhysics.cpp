/*
 * Switches the hand body between kinematic with trigger colliders and physical with solid ones,
 * and drives it while it is physical. ManualFixedUpdate runs a step: it ends a touch that no
 * contact renewed, finds the body if needed, lets go of a hand pulled off its arm, and passes on
 * to UpdateRigidbody. The contact callbacks work between those calls through colliding,
 * hasCollided and the target's touchedObject. The target's collider list remembers which colliders
 * were turned into triggers, so each switch to kinematic must keep it up to date for the switch
 * back.
 */
#include "interaction/physics/AdvancedHandPhysics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/HandInteraction.h"
#include "avatar/targets/HandTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/physics/HybridPhysics.h"
#include "interaction/physics/MechanicalJoint.h"

namespace Kardel::Humanoid {

using engine::Collider;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;

VQ_DEFINE_TYPE(AdvancedHandPhysics)

void AdvancedHandPhysics::Register(engine::TypeInfo& type) {
    // The casts choose the instance overloads; the static ones share their names.
    type.Method("SetNonKinematic", static_cast<void (AdvancedHandPhysics::*)()>(&AdvancedHandPhysics::SetNonKinematic));
    type.Method("SetKinematic", static_cast<void (AdvancedHandPhysics::*)()>(&AdvancedHandPhysics::SetKinematic));
    type.Method("DeterminePhysicsMode",
                static_cast<void (AdvancedHandPhysics::*)(float)>(&AdvancedHandPhysics::DeterminePhysicsMode));
}

// ---- static switching ----

void AdvancedHandPhysics::SetNonKinematic(Rigidbody* rb, const ColliderList& colliders) {
    if (!rb || rb->gameObject()->isStatic) return;
    rb->SetIsKinematic(false);
    Target::UnsetColliderToTrigger(&colliders);
}

AdvancedHandPhysics::ColliderList AdvancedHandPhysics::SetKinematic(Rigidbody* rb) {
    if (!rb || rb->gameObject()->isStatic) return {};
    rb->SetIsKinematic(true);
    // The caller has to keep this list, since it is what SetNonKinematic needs to make the same
    // colliders solid again.
    return Target::SetColliderToTrigger(rb);
}

// Mass must exceed the limit, not just reach it: with a limit of 1 and no gravity, a mass of 1
// gives HybridKinematic and 1.5 gives NonKinematic. A static object counts as infinitely heavy and
// so comes out as NonKinematic.
AdvancedHandPhysics::PhysicsMode AdvancedHandPhysics::DeterminePhysicsMode(Rigidbody* rb, float kinematicMass) {
    if (!rb) return PhysicsMode::Kinematic;
    if (rb->useGravity() || CalculateTotalMass(rb) > kinematicMass) return PhysicsMode::NonKinematic;
    return PhysicsMode::HybridKinematic;
}

float AdvancedHandPhysics::CalculateTotalMass(Rigidbody* rb) {
    if (!rb) return 0.0f;
    if (rb->gameObject()->isStatic) return std::numeric_limits<float>::infinity();
    return rb->mass();
}

// ---- instance switching ----

void AdvancedHandPhysics::SetNonKinematic() {
    Rigidbody* rb = handRigidbody.get();
    if (!rb) return;
    rb->SetIsKinematic(false);
    if (HandTarget* h = handTarget_.get()) Target::UnsetColliderToTrigger(&h->colliders);
}

void AdvancedHandPhysics::SetKinematic() {
    HandTarget* h = handTarget_.get();
    Rigidbody* rb = handRigidbody.get();
    if (!rb) {
        // Without a body there is nothing to switch back, so no old collider may stay listed.
        if (h) h->colliders.clear();
        return;
    }
    rb->SetIsKinematic(true);
    if (!h) return;
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>()) {
        Rigidbody* owner = c->attachedRigidbody();
        // A collider that is already a trigger is left unlisted here, or it would turn solid later
        // although this call did not switch it. Colliders of another body below the hand are not
        // the hand's to change.
        if (c->isTrigger() || (owner && owner != rb)) continue;
        c->SetIsTrigger(true);
        if (std::find(h->colliders.begin(), h->colliders.end(), engine::Ref<Collider>(c)) == h->colliders.end())
            h->colliders.emplace_back(c);
    }
}

// Replaces the target's list with the colliders switched now plus those still triggers from
// before. With A still a trigger and B solid, the switch reports B and the loop adds A; storing
// the report alone would leave A a trigger for good.
void AdvancedHandPhysics::ToKinematic() {
    HandTarget* h = handTarget_.get();
    ColliderList switched = SetKinematic(handRigidbody.get());
    if (!h) return;
    // Colliders switched earlier and still triggers stay listed, so that the
    // next switch to solid finds every one of them.
    for (const auto& c : h->colliders)
        if (c && c->isTrigger() && std::find(switched.begin(), switched.end(), c) == switched.end())
            switched.push_back(c);
    h->colliders = std::move(switched);
}

// Overwrites a mode set earlier, including the velocity modes, which this choice does not return.
void AdvancedHandPhysics::DeterminePhysicsMode(float kinematicMass) {
    mode_ = DeterminePhysicsMode(handRigidbody.get(), kinematicMass);
}

bool AdvancedHandPhysics::HasJoint() const {
    Rigidbody* rb = handRigidbody.get();
    return rb && rb->gameObject()->GetComponent<engine::Joint>() != nullptr;
}

// ---- steps ----

void AdvancedHandPhysics::Initialize() {
    HandTarget* h = handTarget_.get();
    // ManualFixedUpdate calls again each step while no body is known, so leaving early here only
    // puts the setup off.
    if (!h || !enabled()) return;
    handRigidbody = gameObject()->GetComponent<Rigidbody>();
    Rigidbody* rb = handRigidbody.get();
    if (!rb) return;
    if (rb->useGravity() || mode_ == PhysicsMode::NonKinematic)
        SetNonKinematic(rb, h->colliders);
    else
        ToKinematic();
    rb->SetMaxAngularVelocity(kMaxAngularVelocity);
}

void AdvancedHandPhysics::FixedUpdate() {
    BasicHandPhysics::FixedUpdate();
    if (engine::Transform* bone = handBone()) {
        const float dt = engine::Time::fixedDeltaTime();
        // A zero lastPosition counts as no earlier sample, which keeps the first step from
        // reporting a jump from the origin as speed. A move of 0.02 in a step of 0.02 s gives a
        // speed of 1.
        if (lastPosition != Vector3::zero && dt > 0.0f) boneVelocity = (bone->position() - lastPosition) / dt;
        lastPosition = bone->position();
    }
}

// Must run once per physics step, because it uses up the contact flag that the callbacks set. The
// target is stored first, since Initialize and the steps after it read it.
void AdvancedHandPhysics::ManualFixedUpdate(HandTarget* h) {
    handTarget_ = h;
    if (!h) return;
    // No contact was reported since the last call, so the touch is over. Clearing touchedObject
    // also clears hasCollided below, and a light hybrid hand can then turn kinematic within this
    // same call.
    if (hasCollided && !colliding) {
        HandInteraction::OnTouchEnd(h, h->touchedObject.get());
        h->touchedObject = nullptr;
    }
    if (!h->touchedObject) hasCollided = false;
    if (!handRigidbody) Initialize();
    Rigidbody* rb = handRigidbody.get();
    engine::Transform* forearm = h->forearm.bone->transform.get();
    engine::Transform* bone = handBone();
    if (rb && !rb->isKinematic() && forearm && bone) {
        // Pulled off the arm: held back while the arm went on.
        const float excess = Vector3::Distance(bone->position(), forearm->position()) - h->forearm.bone->length;
        // With a forearm length of 0.25, a hand 0.32 away is 0.07 over and is let go, while one
        // 0.29 away is 0.04 over and stays physical.
        if (excess > kArmSlack) ToKinematic();
    }
    UpdateRigidbody();
    // Cleared last, so that contacts reported from here on count for the next call.
    colliding = false;
}

void AdvancedHandPhysics::UpdateRigidbody() {
    HandTarget* h = handTarget_.get();
    Rigidbody* rb = handRigidbody.get();
    if (!h) return;
    if (!rb) {
        UpdateMechanism(false);
        return;
    }
    if ((mode_ == PhysicsMode::NonKinematic || mode_ == PhysicsMode::NonKinematicVelocity) && rb->isKinematic())
        SetNonKinematic(rb, h->colliders);
    // Comes before the kinematic test because the velocity drive makes a kinematic body physical
    // by itself.
    if (mode_ == PhysicsMode::VelocityUpdate) {
        UpdateRigidbodyVelocity();
        return;
    }
    if (rb->isKinematic())
        UpdateKinematicRigidbody();
    else
        UpdateNonKinematicRigidbody();
}

void AdvancedHandPhysics::UpdateRigidbody2() {
    HandTarget* h = handTarget_.get();
    Rigidbody* rb = handRigidbody.get();
    if (!h) return;
    if (!rb) {
        UpdateMechanism(true);
        return;
    }
    if (mode_ == PhysicsMode::NonKinematic && rb->isKinematic()) SetNonKinematic(rb, h->colliders);
    if (rb->isKinematic())
        UpdateKinematicRigidbody();
    else
        UpdateNonKinematicRigidbody();
}

void AdvancedHandPhysics::UpdateMechanism(bool limitationsOnly) {
    // The hand hangs on a mechanism: move the mechanism as far as its joint allows.
    HandTarget* h = handTarget_.get();
    engine::Transform* bone = handBone();
    engine::Transform* target = boneTarget();
    if (!h || !bone || !target) return;
    Rigidbody* body = bone->gameObject()->GetComponentInParent<Rigidbody>();
    if (!body) return;
    MechanicalJoint* joint = limitationsOnly ? body->gameObject()->GetComponent<KinematicLimitations>()
                                             : body->gameObject()->GetComponent<MechanicalJoint>();
    if (!joint) return;
    engine::Transform* mechanism = body->transform();
    // The mechanism first moves by the whole gap between hand and target, and the joint's
    // correction is added afterwards. If the gap is 0.1 and the correction is -0.04 along it, the
    // net move is 0.06.
    mechanism->SetPosition(mechanism->position() + (target->position() - bone->position()));
    mechanism->SetPosition(mechanism->position() + joint->GetCorrectionVector());
    // The turn that takes the hand bone's target rotation to the wanted one; applied from the
    // left, it turns the mechanism about world axes.
    const Quaternion turn = target->rotation() * Quaternion::Inverse(h->hand.bone->targetRotation());
    if (limitationsOnly) {
        mechanism->SetRotation(turn * mechanism->rotation());
        mechanism->SetRotation(joint->GetCorrectionAxisRotation() * mechanism->rotation());
    } else {
        mechanism->SetRotation(turn * mechanism->rotation());
        // Multiplied from the right, the correction acts about the mechanism's own axes; in the
        // branch above it acts about world axes.
        mechanism->SetRotation(mechanism->rotation() * joint->GetCorrectionAxisRotation());
    }
}

// Applies no force; it decides whether the body has to become physical. After a switch it returns,
// so the force drive starts with the next step. The body must exist, which both callers check
// first.
void AdvancedHandPhysics::UpdateKinematicRigidbody() {
    Rigidbody* rb = handRigidbody.get();
    if (mode_ == PhysicsMode::NonKinematic) {
        SetNonKinematic();
        return;
    }
    // The mirror of the test that ends UpdateNonKinematicRigidbody. The two must agree, or a heavy
    // or jointed hand would flip between the states from step to step.
    if (mode_ == PhysicsMode::HybridKinematic && (rb->mass() > HybridPhysics::kinematicMass || HasJoint())) {
        SetNonKinematic();
        return;
    }
    // Nothing pulls on a kinematic hand, so values from its last physical step must not linger.
    force = Vector3::zero;
    torque = Vector3::zero;
}

void AdvancedHandPhysics::UpdateNonKinematicRigidbody() {
    HandTarget* h = handTarget_.get();
    Rigidbody* rb = handRigidbody.get();
    if (!h || !rb) return;
    if (mode_ == PhysicsMode::NonKinematicVelocity) {
        force = Vector3::zero;
        torque = Vector3::zero;
        return;
    }
    DriveTowardTarget(torque, force);
    const float strength = force.magnitude();
    // Pulls of 5 or less stay silent; a force of 10 vibrates at 0.4.
    if (h->humanoid && h->humanoid->haptics && strength > 5.0f) h->Vibrate(strength / 25.0f);
    if (!hasCollided && !rb->useGravity() && rb->mass() <= HybridPhysics::kinematicMass &&
        mode_ != PhysicsMode::NonKinematic && mode_ != PhysicsMode::NonKinematicVelocity && !HasJoint() &&
        !rb->isKinematic())
        ToKinematic();
}

void AdvancedHandPhysics::UpdateRigidbodyVelocity() {
    Rigidbody* rb = handRigidbody.get();
    HandTarget* h = handTarget_.get();
    engine::Transform* target = boneTarget();
    if (!rb || !h || !target) return;
    if (rb->isKinematic()) SetNonKinematic();
    const float dt = engine::Time::fixedDeltaTime();
    if (dt <= 0.0f) return;
    const Vector3 p = rb->position();
    // The body's rotation expressed in the target's frame, so that it can be compared with the
    // target's rotation.
    const Quaternion r = rb->rotation() * h->hand.bone->toTargetRotation;

    // VelocityMagic / (dt / ExpectedDeltaTime) * dt: 66.6 whatever the step.
    const Vector3 v = (target->position() - p) * (VelocityMagic / (dt / ExpectedDeltaTime)) * dt;
    // The change per step is capped at 10. From rest, a gap of 0.1 asks for 6.66 and gets it at
    // once, while a gap of 0.3 asks for 19.98 and gets 10 in the first step.
    if (!std::isnan(v.x)) rb->SetVelocity(Vector3::MoveTowards(rb->velocity(), v, MaxVelocityChange));

    float angle = 0.0f;
    Vector3 axis;
    (target->rotation() * Quaternion::Inverse(r)).ToAngleAxis(angle, axis);
    // Takes the short way round: 350 degrees becomes -10.
    if (angle > 180.0f) angle -= 360.0f;
    if (angle == 0.0f) return;
    Vector3 w = axis * angle; // degrees, as the drive has always written them
    if (std::isnan(w.x)) return;
    // The step cancels out here too, leaving 50 * 0.0111 = 0.555, so an error of 10 asks for 5.55.
    w = w * ((AngularVelocityMagic / (dt / ExpectedDeltaTime)) * dt);
    rb->SetAngularVelocity(Vector3::MoveTowards(rb->angularVelocity(), w, MaxAngularVelocityChange));
}

// ---- contacts ----

void AdvancedHandPhysics::OnTriggerEnter(Collider* other) {
    HandTarget* h = handTarget_.get();
    Rigidbody* rb = handRigidbody.get();
    if (!h || !other) return;
    Rigidbody* otherBody = other->attachedRigidbody();
    const bool hand = otherBody && otherBody->gameObject()->GetComponentInParent<AdvancedHandPhysics>();
    const bool humanoid = otherBody && otherBody->gameObject()->GetComponent<HumanoidControl>();
    // Another hand counts even when its collider is a trigger, since a kinematic hand has trigger
    // colliders. A body carrying HumanoidControl is left out, so an avatar's own body does not
    // make the hand solid.
    if (mode_ == PhysicsMode::HybridKinematic && rb && rb->isKinematic() && (!other->isTrigger() || hand) &&
        !humanoid) {
        // Set here as well as in the collision callbacks, so that the next ManualFixedUpdate does
        // not end the touch before the first solid contact is reported.
        colliding = true;
        hasCollided = true;
        h->touchedObject = ObjectOf(other);
        SetNonKinematic(rb, h->colliders);
    }
    if (hasCollided) HandInteraction::GrabCheck(h, ObjectOf(other));
}

void AdvancedHandPhysics::OnCollisionEnter(const engine::Collision& collision) {
    HandTarget* h = handTarget_.get();
    if (!h) return;
    // Contact with the held object is no touch; counting it would keep the touch alive for as long
    // as the object is held.
    if (collision.rigidbody && h->grabbedObject && collision.rigidbody->gameObject() == h->grabbedObject.get()) return;
    colliding = true;
    if (collision.contactCount() > 0) contactPoint = collision.contacts[0].point;
    BasicHandPhysics::OnCollisionEnter(collision);
    if (h->grabbedRigidbody) ForwardContact(collision, true);
}

// Renews colliding in each step that a contact lasts, since the entry is reported once and
// ManualFixedUpdate clears the flag.
void AdvancedHandPhysics::OnCollisionStay(const engine::Collision& collision) {
    HandTarget* h = handTarget_.get();
    if (!h) return;
    if (collision.rigidbody && h->grabbedObject && collision.rigidbody->gameObject() == h->grabbedObject.get()) return;
    colliding = true;
    if (collision.contactCount() > 0) contactPoint = collision.contacts[0].point;
}

void AdvancedHandPhysics::OnCollisionExit(const engine::Collision& collision) {
    HandTarget* h = handTarget_.get();
    if (!h) return;
    Rigidbody* rb = handRigidbody.get();
    if (rb && !rb->useGravity()) {
        // The touch goes on while something lies between the hand and its target.
        engine::RaycastHit hit;
        // The sweep runs from the body toward the hand target. If it hits something, the hand is
        // still being held back, and ending the touch would turn it kinematic and let it pass
        // through.
        if (!rb->SweepTest(h->transform()->position() - rb->position(), hit)) {
            HandInteraction::OnTouchEnd(h, h->touchedObject.get());
            hasCollided = false;
            contactPoint = Vector3::zero;
            h->touchedObject = nullptr;
        }
    }
    if (h->grabbedRigidbody) ForwardContact(collision, false);
}

void AdvancedHandPhysics::ForwardContact(const engine::Collision& collision, bool begin) {
    // The held object hears the hand's contact as its own; nobody needs to listen.
    HandTarget* h = handTarget_.get();
    engine::GameObject* held = h ? h->grabbedObject.get() : nullptr;
    if (!held || !held->activeInHierarchy()) return;
    // The components are collected first, because a handler may add or remove some while the
    // contact is passed on.
    std::vector<engine::Ref<engine::Component>> receivers;
    for (const auto& c : held->components()) receivers.emplace_back(c.get());
    for (const auto& ref : receivers) {
        engine::Component* c = ref.get();
        engine::Behaviour* b = c ? c->AsBehaviour() : nullptr;
        // Skipping this object stops the hand from sending the contact to itself again and again.
        if (!b || b == this || !b->awoken()) continue;
        if (begin)
            b->OnCollisionEnter(collision);
        else
            b->OnCollisionExit(collision);
    }
}

// Turning the hand's colliders solid ends their trigger overlaps, which looks like letting go. It
// counts as a continued touch when the other collider is solid, the body is physical and none of
// the body's own colliders is still a trigger.
bool AdvancedHandPhysics::TouchGoesOn(Collider* other) const {
    Rigidbody* rb = handRigidbody.get();
    if (!other || other->isTrigger() || !rb || rb->isKinematic()) return false;
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>())
        if (c->attachedRigidbody() == rb && c->isTrigger()) return false;
    return true;
}

void AdvancedHandPhysics::ProcessFirstCollision(Rigidbody*, Collider*) {}

} // namespace Kardel::Humanoid
