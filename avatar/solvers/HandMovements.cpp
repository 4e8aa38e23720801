/*
 * Moves a hand bone between the forearm and the humanoid root, gives it a rigid body, and finds or
 * adds the physics component that drives it. Start keeps the hand target in the instance, and
 * ReattachHand and FixedUpdate work from that stored pointer, so they do nothing before it is set.
 * The detach functions are static and take the target as an argument, so they don't depend on
 * Start. They leave the body in the target's handRigidbody, which Start reads when it has to
 * choose a physics mode.
 */
#include "avatar/solvers/HandMovements.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/HandInteraction.h"
#include "avatar/neighbours/HandPhysics.h"
#include "avatar/targets/HandTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Kardel::Humanoid {

namespace {
// The library's component of that name; none while the library is not linked in.
engine::Component* AddByName(engine::GameObject* obj, const char* typeName) {
    // The registry is asked first, so an unregistered name yields null, which passes through the
    // callers' dynamic_cast as null.
    return engine::TypeRegistry::Instance().Find(typeName) ? obj->AddComponent(typeName) : nullptr;
}
} // namespace

void HandMovements::Start(HumanoidControl* humanoid, HumanoidTarget* target) {
    // Stored before the checks below, so the pointer is kept even when Start returns early; a
    // target of another kind stores null.
    handTarget = dynamic_cast<HandTarget*>(target);
    HandTarget* h = handTarget;
    if (!h || !humanoid || !humanoid->avatarRig || !h->hand.bone->transform) return;
    engine::GameObject* handObj = h->hand.bone->transform->gameObject();
    // Both switches must be on for the advanced component; with either one off the hand gets the
    // basic one.
    if (humanoid->physics && h->physics) {
        IAdvancedHandPhysics* p = IAdvancedHandPhysics::Find(handObj);
        if (!p) p = dynamic_cast<IAdvancedHandPhysics*>(AddByName(handObj, IAdvancedHandPhysics::kTypeName));
        if (!p) return;
        p->SetHandTarget(h);
        using Mode = IAdvancedHandPhysics::PhysicsMode;
        // Only HybridKinematic is resolved here, from the hand's body and the kinematic mass
        // limit; other modes pass through unchanged.
        p->SetMode(
            h->physicsMode == Mode::HybridKinematic
                ? IAdvancedHandPhysics::DeterminePhysicsMode(h->handRigidbody.get(), IHandInteraction::kinematicMass)
                : h->physicsMode);
    } else {
        IBasicHandPhysics* p = IBasicHandPhysics::Find(handObj);
        if (!p) p = dynamic_cast<IBasicHandPhysics*>(AddByName(handObj, IBasicHandPhysics::kTypeName));
        if (p) p->SetHandTarget(h);
    }
}

void HandMovements::DetachHand(HandTarget* h) { DetachHand(h, engine::LayerMask::NameToLayer("Humanoid")); }

void HandMovements::DetachHand(HandTarget* h, int humanoidLayer) {
    if (!h || !h->hand.bone->transform || !h->humanoid) return;
    engine::Transform* bone = h->hand.bone->transform.get();
    bone->SetParent(h->humanoid->transform(), true);
    if (humanoidLayer > 0) bone->gameObject()->SetLayer(humanoidLayer);
    // The remembered body comes first, then one already on the bone, and only then a new one, so
    // detaching again reuses the same body.
    engine::Rigidbody* rb = h->handRigidbody.get();
    if (!rb) rb = bone->gameObject()->GetComponent<engine::Rigidbody>();
    if (!rb) rb = bone->gameObject()->AddComponent<engine::Rigidbody>();
    h->handRigidbody = rb;
    SetRigidbodySettings(h, rb);
    h->CheckStretchlessTarget();
}

void HandMovements::SetRigidbodySettings(HandTarget* h, engine::Rigidbody* rb) {
    rb->SetMass(1.0f);
    rb->SetDrag(0.0f);
    rb->SetAngularDrag(10.0f);
    rb->SetUseGravity(false);
    rb->SetIsKinematic(true);
    rb->SetInterpolation(engine::RigidbodyInterpolation::None);
    rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
    if (h->handPalm && h->hand.bone->transform)
        rb->SetCenterOfMass(h->handPalm->position() - h->hand.bone->transform->position());
}

// Undoes only the parenting: the rigid body and the layer set by DetachHand stay on the bone.
void HandMovements::ReattachHand() {
    if (!handTarget || !handTarget->hand.bone->transform || !handTarget->forearm.bone->transform) return;
    handTarget->hand.bone->transform->SetParent(handTarget->forearm.bone->transform.get(), true);
}

void HandMovements::Update(HandTarget* h) {
    if (h) h->handMovements.HandUpdate();
}

void HandMovements::FixedUpdate() {
    HandTarget* h = handTarget;
    if (!h || !h->humanoid || !h->humanoid->avatarRig || !h->hand.bone->transform) return;
    // Looked up anew at each step, so a hand without the component is simply passed over.
    if (IBasicHandPhysics* p = IBasicHandPhysics::Find(h->hand.bone->transform->gameObject())) p->ManualFixedUpdate(h);
}

void HandMovements::SetAllColliders(engine::Transform* t, bool enabled) {
    if (t) SetAllColliders(t->gameObject(), enabled);
}

void HandMovements::SetAllColliders(engine::GameObject* obj, bool enabled) {
    if (!obj) return;
    for (engine::Collider* c : obj->GetComponentsInChildren<engine::Collider>()) c->SetEnabled(enabled);
}

} // namespace Kardel::Humanoid
