/*
 * Makes a pawn's hand follow its tracked controller, and lets physics take over when it touches
 * something. A trigger contact records the touched object and makes the body non-kinematic;
 * FixedUpdate and the collision exit clear that record again. The flags colliding and hasCollided,
 * together with the hand's touchedObject, carry this state between the physics callbacks and the
 * fixed steps.
 */
#include "interaction/pawn/ControllerPhysics.h"

#include "avatar/neighbours/Sensor.h"
#include "avatar/pawn/PawnControl.h"
#include "avatar/pawn/PawnHand.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace Kardel::Pawn {

using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;

VQ_DEFINE_TYPE(ControllerPhysics)

void ControllerPhysics::Awake() {
    controllerTarget = gameObject()->GetComponent<PawnHand>();
    // The body and the target are filled in before the base class's Awake runs.
    if (PawnHand* hand = controllerTarget.get()) {
        thisRigidbody = hand->controllerRigidbody;
        if (hand->engineController) target = hand->engineController->sensorTransform;
    }
    HybridPhysics::Awake();
}

void ControllerPhysics::FixedUpdate() {
    PawnHand* hand = controllerTarget.get();
    // A touch with no contact flagged since the last step is dropped. The next line then clears
    // hasCollided, also when touchedObject was emptied elsewhere.
    if (hand && hasCollided && !colliding) hand->touchedObject = nullptr;
    if (hand && !hand->touchedObject) hasCollided = false;
    if (!thisRigidbody)
        UpdateWithoutRigidbody();
    else
        UpdateRigidbody();
    // Must stay last: contacts reported after this step raise the flag again for the next one.
    colliding = false;
}

void ControllerPhysics::UpdateKinematicRigidbody() {
    Rigidbody* rb = thisRigidbody.get();
    // A body heavier than kinematicMass is not placed directly but handed to the non-kinematic
    // mode.
    if (mode == PhysicsMode::NonKinematic || rb->mass() > kinematicMass) {
        SetNonKinematic();
        return;
    }
    force = Vector3::zero;
    torque = Vector3::zero;
    rb->MovePosition(target->position());
    PawnHand* hand = controllerTarget.get();
    PawnHand* other = hand && hand->twoHandedGrab ? hand->otherController() : nullptr;
    ISocket* otherSocket = other ? other->grabSocket() : nullptr;
    IHandle* held = otherSocket ? otherSocket->attachedHandle() : nullptr;
    if (other && other->engineController && other->engineController->sensorTransform && held) {
        // The point where the other hand's socket belongs according to its sensor, not where
        // physics has left that hand.
        const Vector3 s = other->engineController->sensorTransform->TransformPoint(
            otherSocket->component()->transform()->localPosition());
        // Both f and the forward axis must be read before the rotation is changed below. q keeps
        // the angle between the direction to the held handle and our forward axis, and is applied
        // after aiming at the other hand.
        const Vector3 f = held->worldPosition() - transform()->position();
        const Quaternion q = Quaternion::FromToRotation(f, transform()->forward());
        transform()->SetRotation(Quaternion::LookRotation(s - transform()->position(), target->up()));
        transform()->SetRotation(transform()->rotation() * q);
        rb->MoveRotation(transform()->rotation());
    } else {
        rb->MoveRotation(target->rotation());
    }
}

void ControllerPhysics::OnTriggerEnter(engine::Collider* other) {
    Rigidbody* rb = thisRigidbody.get();
    // Once the body is non-kinematic further triggers are ignored, so the first touched object
    // stays recorded.
    if (!rb || !rb->isKinematic() || !other) return;
    if (other->gameObject()->GetComponent<PawnControl>() || other->isTrigger()) return;
    colliding = true;
    hasCollided = true;
    if (PawnHand* hand = controllerTarget.get()) {
        // A collider that is part of a larger body reports the body's object, not its own.
        Rigidbody* body = other->attachedRigidbody();
        hand->touchedObject = body ? body->gameObject() : other->gameObject();
    }
    SetNonKinematic();
}

void ControllerPhysics::OnCollisionStay(const engine::Collision& collision) {
    HybridPhysics::OnCollisionStay(collision);
}

void ControllerPhysics::OnCollisionExit(const engine::Collision&) {
    Rigidbody* rb = thisRigidbody.get();
    if (!rb || !target) return;
    engine::RaycastHit hit;
    // Something still lies in the direction of the target, so the touch is kept; only a free sweep
    // clears it.
    if (rb->SweepTest(target->position() - rb->position(), hit)) return;
    hasCollided = false;
    if (PawnHand* hand = controllerTarget.get()) hand->touchedObject = nullptr;
}

} // namespace Kardel::Pawn
