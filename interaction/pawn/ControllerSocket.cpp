/*
 * Holds and lets go of handles on behalf of a pawn hand. With controllerTarget set, the hand is
 * what moves and carries the joints; without it, joints go on this object and a move does nothing.
 * Attach lends the handle's controller events after the base attach has succeeded, and Release
 * takes them back before the base release runs. ReleaseStaticObject chooses how to let go from
 * what the hand and this object carry.
 */
#include "interaction/pawn/ControllerSocket.h"


#include "avatar/neighbours/ControllerInputLists.h"
#include "avatar/pawn/PawnControl.h"
#include "avatar/pawn/PawnHand.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/Handle.h"
#include "interaction/RigidbodyDisabled.h"

namespace Kardel::Pawn {

using engine::Quaternion;
using engine::Rigidbody;
using engine::Transform;
using engine::Vector3;

VQ_DEFINE_TYPE(ControllerSocket)

namespace {
// Null when the hand, its pawn or the pawn's input is missing; Attach and Release then skip the
// exchange of events.
ControllerInputLists* InputOf(PawnHand* hand) {
    PawnControl* pawn = hand ? hand->pawn() : nullptr;
    return pawn ? ControllerInputLists::FindOn(pawn->gameObject()) : nullptr;
}
} // namespace

Vector3 ControllerSocket::worldPosition() const {
    PawnHand* hand = controllerTarget.get();
    ISocket* socket = hand ? hand->grabSocket() : nullptr;
    return socket ? socket->component()->transform()->position() : transform()->position();
}

// The passed transform is ignored: the hand itself is moved so that its socket meets the handle.
void ControllerSocket::MoveSocketToHandle(Transform*, Handle* handle) {
    PawnHand* hand = controllerTarget.get();
    if (!hand) return;
    engine::Debug::Log("MoveControllerToHandle");
    ISocket* socket = hand->grabSocket();
    Transform* socketTransform = socket ? socket->component()->transform() : transform();
    Transform* handTransform = hand->transform();
    // Rotation comes first, because turning the hand also shifts its socket and the offset below
    // must be measured after that. With the turned hand at (1, 0, 0), its socket at (1, 0, 0.1)
    // and the handle at (2, 0, 0), the hand goes to (2, 0, -0.1) and the socket lands on the
    // handle.
    handTransform->SetRotation(handle->worldRotation() * Quaternion::Inverse(socketTransform->localRotation()));
    handTransform->SetPosition(handle->worldPosition() + (handTransform->position() - socketTransform->position()));
}

bool ControllerSocket::Attach(Handle* handle, bool rangeCheck) {
    if (!Socket::Attach(handle, rangeCheck)) return false;
    PawnHand* hand = controllerTarget.get();
    ControllerInputLists* input = InputOf(hand);
    // The handle is already held here, so missing input still counts as success.
    if (!input) return true;
    lent_.Lend(handle->inputEvents, input->InputEvents(hand->isLeft()));
    return true;
}

void ControllerSocket::Release(bool releaseSticky) {
    Handle* handle = attachedHandle.get();
    // A sticky handle stays held, with its events still lent, unless the caller asks for it to be
    // released too.
    if (handle && handle->sticky && !releaseSticky) return;
    PawnHand* hand = controllerTarget.get();
    if (handle) {
        if (ControllerInputLists* input = InputOf(hand)) {
            lent_.TakeBack(input->InputEvents(hand->isLeft()));
        }
    }
    lent_.Clear();
    Socket::Release(releaseSticky);
}

void ControllerSocket::AttachRigidbodyJoint(Rigidbody* objectRigidbody, Handle* handle) {
    engine::Debug::Log("(ControllerSocket) AttachRigidbodyJoint " + objectRigidbody->gameObject()->name + " (" +
                       objectRigidbody->GetTypeName() + ")");
    PawnHand* hand = controllerTarget.get();
    engine::GameObject* holderObject = hand ? hand->gameObject() : gameObject();
    auto* joint = holderObject->AddComponent<engine::ConfigurableJoint>();
    using M = engine::ConfigurableJointMotion;
    joint->SetXMotion(M::Locked);
    joint->SetYMotion(M::Locked);
    joint->SetZMotion(M::Locked);
    joint->SetAngularXMotion(M::Locked);
    joint->SetAngularYMotion(M::Locked);
    joint->SetAngularZMotion(M::Locked);
    joint->projectionMode = engine::JointProjectionMode::PositionAndRotation;
    joint->projectionDistance = 0.01f;
    joint->projectionAngle = 1.0f;
    // Finite limits let the locked joint give way under a strong enough pull or twist.
    joint->SetBreakForce(100);
    joint->SetBreakTorque(100);
    if (auto* collider = objectRigidbody->gameObject()->GetComponentInChildren<engine::Collider>())
        joint->SetConnectedBody(collider->attachedRigidbody());
    attachedTransform = objectRigidbody->transform();
    SetHeld(handle);
}

void ControllerSocket::AttachStaticJoint(Transform* objectTransform) {
    PawnHand* hand = controllerTarget.get();
    engine::GameObject* holderObject = hand ? hand->gameObject() : gameObject();
    auto* joint = holderObject->AddComponent<engine::FixedJoint>();
    engine::Debug::Log(objectTransform->gameObject()->name + " (Transform)");
    auto* collider = objectTransform->gameObject()->GetComponentInChildren<engine::Collider>();
    // The object's own subtree is searched before its parents, so a part without a collider can
    // still be tied to the body it belongs to.
    if (!collider) collider = objectTransform->gameObject()->GetComponentInParent<engine::Collider>();
    if (collider) joint->SetConnectedBody(collider->attachedRigidbody());
}

void ControllerSocket::ReleaseStaticObject() {
    engine::Debug::Log("ReleaseStaticObject");
    PawnHand* hand = controllerTarget.get();
    if (hand && hand->controllerRigidbody)
        ReleaseStaticJoint();
    else if (gameObject()->GetComponent<RigidbodyDisabled>())
        RigidbodyDisabled::EnableRigidbody(transform());
    else
        ReleaseTransformParenting();
}

void ControllerSocket::ReleaseStaticJoint() {
    engine::Debug::Log("ReleaseStaticJoint");
    PawnHand* hand = controllerTarget.get();
    if (!hand || !hand->controllerRigidbody) return;
    // Removes every joint on that object, whichever call added it, and at once, so none is left
    // when this returns.
    for (auto* joint : hand->controllerRigidbody->gameObject()->GetComponents<engine::Joint>())
        engine::Object::DestroyImmediate(joint);
}

} // namespace Kardel::Pawn
