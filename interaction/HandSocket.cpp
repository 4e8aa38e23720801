/*
 * Holds a handle in an avatar's hand by acting on the hand's rigidbody and bone, and falls back to
 * the plain socket's way when the hand has no usable body. Attach and Release wrap the Socket
 * versions and add the loan of controller events, while the other overrides supply the hand's own
 * steps for moving, joining and parenting. What an attach saves (the bone's parent, the hand's
 * mass, the lent events) is what the matching release puts back, so the two have to come in pairs.
 */
#include "interaction/HandSocket.h"


#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/ControllerInputLists.h"
#include "avatar/targets/HandTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/DestroyedJoints.h"
#include "interaction/Handle.h"
#include "interaction/RigidbodyDisabled.h"

namespace Kardel {

using engine::Quaternion;
using engine::Rigidbody;
using engine::Transform;
using engine::Vector3;

VQ_DEFINE_TYPE(HandSocket)

namespace {
// Null when the hand, its humanoid or the input component is absent; Attach and Release then skip
// the event loan and still do the rest.
ControllerInputLists* InputOf(Humanoid::HandTarget* hand) {
    Humanoid::HumanoidControl* humanoid = hand ? hand->humanoid.get() : nullptr;
    return humanoid ? ControllerInputLists::FindOn(humanoid->gameObject()) : nullptr;
}

// Takes every joint on the object, whoever added it, and removes it at once rather than at the
// frame's end.
void DestroyJoints(engine::GameObject* obj) {
    for (auto* joint : obj->GetComponents<engine::Joint>()) engine::Object::DestroyImmediate(joint);
}
} // namespace

Rigidbody* HandSocket::HandRigidbody() const {
    Rigidbody* body = handTarget ? handTarget->handRigidbody.get() : nullptr;
    // A parked body is gone even while its removal waits for the frame's end.
    return body && !body->gameObject()->GetComponent<RigidbodyDisabled>() ? body : nullptr;
}

Rigidbody* HandSocket::SocketRigidbody() const { return HandRigidbody(); }

Transform* HandSocket::HandBone() const {
    Humanoid::HandTarget* hand = handTarget.get();
    return hand && hand->hand.bone ? hand->hand.bone->transform.get() : nullptr;
}

// Adds the socket's present offset from the bone to the hand target's position. With the bone at x
// = 1, the socket at 1.1 and the target at 3, the result is 3.1. Without a bone it is simply the
// socket's own position.
Vector3 HandSocket::worldPosition() const {
    Transform* bone = HandBone();
    if (!bone) return transform()->position();
    return handTarget->transform()->position() + (transform()->position() - bone->position());
}

// Takes the bone's current target rotation off the socket's rotation, which leaves the socket's
// turn relative to the hand, and applies that to the hand target's rotation.
Quaternion HandSocket::worldRotation() const {
    if (!HandBone()) return transform()->rotation();
    return handTarget->transform()->rotation() *
           (Quaternion::Inverse(handTarget->hand.bone->targetRotation()) * transform()->rotation());
}

void HandSocket::MoveHandleToSocket(Transform* socketTransform, Handle* handle) {
    // Never skipped for kinematic limits: the hand leads.
    MoveHandleToSocket(socketTransform, handle->gameObject()->GetComponentInParent<Rigidbody>(), handle);
}

// Moves the hand bone, not the socket, so that the socket ends up on the handle. The rotation is
// set before the position, because turning the bone swings the socket and the offset between them
// has to be read afterwards.
void HandSocket::MoveSocketToHandle(Transform*, Handle* handle) {
    Transform* bone = HandBone();
    if (!bone) return;
    Transform* socket = transform();
    Transform* handleTransform = handle->transform();
    if (handle->grabType == Handle::GrabType::RailGrab) {
        Vector3 a = handleTransform->up();
        Vector3 b = socket->up();
        // A rail can be held either way round, so the nearer direction is used: an angle of 150
        // degrees becomes 30 and the hand is not turned over.
        if (Vector3::Angle(a, b) > 90.0f) b = -b;
        bone->SetRotation(Quaternion::FromToRotation(b, a) * socket->rotation() *
                          Quaternion::Inverse(socket->localRotation()));
        // Only the part of the offset along the rail counts, so the hand grabs where it already
        // is. It is cut off at the rail's ends: with a y scale of 2 the half height is 1, and an
        // offset of 1.5 becomes 1. The length test also avoids dividing by zero.
        Vector3 v = Vector3::Project(socket->position() - handleTransform->position(), a);
        const float halfHeight = 0.5f * handleTransform->lossyScale().y;
        const float length = v.magnitude();
        if (length > halfHeight && length > 0) v = v * (halfHeight / length);
        bone->SetPosition(handleTransform->position() + v + (bone->position() - socket->position()));
        return;
    }
    bone->SetRotation(handle->worldRotation() * Quaternion::Inverse(socket->localRotation()));
    bone->SetPosition(handle->worldPosition() + (bone->position() - socket->position()));
}

// The bone's parent is read before the base attach, which may reparent the bone, and is stored
// only on success, so a refused attach leaves the saved parent and the current loan untouched.
bool HandSocket::Attach(Handle* handle, bool rangeCheck) {
    Transform* bone = HandBone();
    engine::Ref<Transform> boneParent = bone ? bone->parent() : nullptr;
    if (!Socket::Attach(handle, rangeCheck)) return false;
    handBoneParent_ = boneParent;
    lent_.Clear();
    Humanoid::HandTarget* hand = handTarget.get();
    if (ControllerInputLists* input = InputOf(hand)) lent_.Lend(handle->inputEvents, input->InputEvents(hand->isLeft));
    return true;
}

// A sticky handle that is still attached stays unless releaseSticky is set. That return comes
// before the loan is ended, otherwise a handle still in the hand would lose its controller events.
void HandSocket::Release(bool releaseSticky) {
    Handle* handle = attachedHandle.get();
    if (handle && handle->sticky && !releaseSticky && attachedTransform) return;
    Humanoid::HandTarget* hand = handTarget.get();
    if (ControllerInputLists* input = InputOf(hand)) lent_.TakeBack(input->InputEvents(hand->isLeft));
    lent_.Clear();
    Socket::Release(releaseSticky);
}

bool HandSocket::HoldsAsKinematic(Rigidbody* objectRigidbody) const {
    // The other hand's body counts as kinematic while that hand has hand physics.
    Humanoid::HandTarget* other = handTarget ? handTarget->otherHand() : nullptr;
    const bool otherHand =
        other && other->handPhysics() && other->handRigidbody && other->handRigidbody.get() == objectRigidbody;
    return objectRigidbody->isKinematic() || otherHand;
}

void HandSocket::AttachRigidbodyJoint(Rigidbody* objectRigidbody, Handle* handle) {
    Rigidbody* handRigidbody = HandRigidbody();
    if (!handRigidbody) return Socket::AttachRigidbodyJoint(objectRigidbody, handle);
    // The handle goes to the socket before the joint exists, since the locked joint keeps the two
    // bodies in the pose they have when connected.
    MoveHandleToSocket(transform(), handle);
    auto* joint = handRigidbody->gameObject()->AddComponent<engine::ConfigurableJoint>();
    using M = engine::ConfigurableJointMotion;
    joint->SetXMotion(M::Locked);
    joint->SetYMotion(M::Locked);
    joint->SetZMotion(M::Locked);
    joint->SetAngularXMotion(M::Locked);
    joint->SetAngularYMotion(M::Locked);
    joint->SetAngularZMotion(M::Locked);
    // Projection pulls the bodies back together when the solver lets them drift beyond these
    // limits.
    joint->projectionMode = engine::JointProjectionMode::PositionAndRotation;
    joint->projectionDistance = 0.01f;
    joint->projectionAngle = 1.0f;
    if (auto* collider = objectRigidbody->gameObject()->GetComponentInChildren<engine::Collider>())
        joint->SetConnectedBody(collider->attachedRigidbody());
    attachedTransform = objectRigidbody->transform();
    SetHeld(handle);
}

// MassRestoration relies on originalMass. A hand of mass 1 holding an object of mass 4 weighs 4
// until it gets its 1 back; a second call in between would save 4 as the original.
void HandSocket::MassRedistribution(Rigidbody* socketRigidbody, Rigidbody* objectRigidbody) {
    // The hand takes the object's own mass; gravity stays as it is.
    originalMass = socketRigidbody->mass();
    socketRigidbody->SetMass(objectRigidbody->mass());
}

void HandSocket::MassRestoration(Rigidbody* socketRigidbody, Rigidbody*) {
    if (socketRigidbody) socketRigidbody->SetMass(originalMass);
}

void HandSocket::AttachStaticJoint(Transform* objectTransform) {
    Rigidbody* handRigidbody = HandRigidbody();
    engine::GameObject* holder = handRigidbody ? handRigidbody->gameObject() : gameObject();
    auto* joint = holder->AddComponent<engine::FixedJoint>();
    auto* collider = objectTransform->gameObject()->GetComponentInChildren<engine::Collider>();
    // Colliders below the object are preferred; the parents are searched only when there are none.
    if (!collider) collider = objectTransform->gameObject()->GetComponentInParent<engine::Collider>();
    if (collider) joint->SetConnectedBody(collider->attachedRigidbody());
}

// Needs attachedTransform to be still set, because the released object is marked with
// DestroyedJoints through it.
void HandSocket::ReleaseRigidbodyJoint() {
    Rigidbody* handRigidbody = HandRigidbody();
    if (!handRigidbody) return Socket::ReleaseRigidbodyJoint();
    DestroyJoints(handRigidbody->gameObject());
    if (Transform* released = attachedTransform.get()) released->gameObject()->AddComponent<DestroyedJoints>();
}

void HandSocket::ReleaseSocketParenting(Rigidbody*, Transform* socketTransform) {
    Rigidbody* body = RigidbodyDisabled::UnparentRigidbody(static_cast<Transform*>(nullptr), socketTransform);
    // The hand target has to point at the body handed back here, as HandRigidbody reads it from
    // there.
    if (handTarget) handTarget->handRigidbody = body;
}

void HandSocket::ReleaseStaticObject() {
    // A kinematic hand parked on a static handle: its body and place come back.
    Transform* bone = HandBone();
    // Tested first, because HandRigidbody returns null for a parked hand and the steps further
    // down would treat it as a hand without a body.
    if (bone && bone->gameObject()->GetComponent<RigidbodyDisabled>()) {
        Rigidbody* body = RigidbodyDisabled::EnableRigidbody(bone);
        if (handTarget) handTarget->handRigidbody = body;
        // The bone returns to the parent saved by Attach and keeps its world pose.
        bone->SetParent(handBoneParent_.get(), true);
        return;
    }
    // With a live hand body the hold is a joint. Without one, a RigidbodyDisabled on the socket's
    // object tells a parked body from plain transform parenting.
    if (HandRigidbody()) return ReleaseStaticJoint();
    if (gameObject()->GetComponent<RigidbodyDisabled>())
        ReleaseSocketParenting(static_cast<Transform*>(nullptr));
    else
        ReleaseTransformParenting();
}

void HandSocket::ReleaseStaticJoint() {
    if (Rigidbody* handRigidbody = HandRigidbody()) DestroyJoints(handRigidbody->gameObject());
}

} // namespace Kardel
