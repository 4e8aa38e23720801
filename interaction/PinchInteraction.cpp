/*
 * Decides from finger bones and hand curl whether a hand pinches, and acts on it in each physics
 * step. Start finds the hand and its pinch socket, and without either of them FixedUpdate does
 * nothing. A step then takes one of two paths: an object held in the pinch socket is tested for
 * release, or a touched object is tested for pinching by an empty hand. Hands of remote avatars
 * are skipped.
 */
#include "interaction/PinchInteraction.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "interaction/HandInteraction.h"
#include "interaction/Socket.h"

namespace Kardel {

VQ_DEFINE_TYPE(PinchInteraction)

using engine::Transform;
using engine::Vector3;
using Humanoid::HandTarget;

namespace {

Transform* DistalBone(Humanoid::FingersTarget::TargetedFinger& finger) {
    return finger.distal.bone ? finger.distal.bone->transform.get() : nullptr;
}

// The tip is estimated as a point tipLength (0.02) beyond the distal bone, along the hand's
// outward axis turned by the bone's target rotation. The bone is not tested here, so callers check
// HasPinchBones first.
Vector3 Tip(HandTarget* hand, Humanoid::FingersTarget::TargetedFinger& finger) {
    return DistalBone(finger)->position() +
           finger.distal.bone->targetRotation() * hand->outward * PinchInteraction::tipLength;
}

} // namespace

bool PinchInteraction::HasPinchBones(HandTarget* hand) {
    return hand && DistalBone(hand->fingers.thumb) && DistalBone(hand->fingers.index);
}

float PinchInteraction::GetPinchDistance(HandTarget* hand) {
    if (!HasPinchBones(hand)) return 0.0f;
    return Vector3::Distance(Tip(hand, hand->fingers.thumb), Tip(hand, hand->fingers.index));
}

bool PinchInteraction::IsPinching(HandTarget* hand) {
    // Without the tip bones the distance reads 0, which is no pinch.
    return HasPinchBones(hand) && hand->HandCurl() <= maxPinchCurl && GetPinchDistance(hand) < pinchDistance;
}

// The looser limit keeps a held object from flickering. A pinch starts below 0.04 and ends above
// 0.06, so at 0.05 neither test is true: a held object stays and a new pinch does not begin. Curl
// is left out, so closing the hand further does not end a pinch.
bool PinchInteraction::IsNotPinching(HandTarget* hand) {
    return !HasPinchBones(hand) || GetPinchDistance(hand) > pinchDistance + dropMargin;
}

bool PinchInteraction::IsPinchDropping(HandTarget* hand) { return IsNotPinching(hand); }

// Measures how far the hand bone has moved beyond the forearm's length: a distance of 0.30 with a
// length of 0.25 gives 0.05 to compare with the limit. An empty socket counts as loose, while
// missing arm bones count as not loose. The hand must not be null.
bool PinchInteraction::PulledLoose(HandTarget* hand, Socket* socket) {
    if (!socket || !socket->attachedTransform) return true;
    if (!hand->hand.bone || !hand->forearm.bone) return false;
    Transform* bone = hand->hand.bone->transform.get();
    Transform* forearm = hand->forearm.bone->transform.get();
    if (!bone || !forearm) return false;
    return Vector3::Distance(bone->position(), forearm->position()) - hand->forearm.bone->length >
           HandInteraction::pulledLooseDistance;
}

void PinchInteraction::Start() {
    if (!handTarget) handTarget = gameObject()->GetComponent<HandTarget>();
    if (!handTarget || (handTarget->humanoid && handTarget->humanoid->isRemote)) return;
    SocketCheck();
}

void PinchInteraction::SocketCheck() {
    HandTarget* hand = handTarget.get();
    if (!hand) return;
    // The hand's own pinch socket, never its grab socket.
    if (!hand->pinchSocket) hand->pinchSocket = HandInteraction::CreatePinchSocket(hand);
    // Null when the hand's socket is of another type, and FixedUpdate then stays idle.
    pinchSocket = dynamic_cast<Socket*>(hand->pinchSocket.get());
}

void PinchInteraction::FixedUpdate() {
    HandTarget* hand = handTarget.get();
    if (!hand || !pinchSocket || (hand->humanoid && hand->humanoid->isRemote)) return;
    pinching = IsPinching(hand);
    if (hand->grabbedObject && pinchSocket->attachedTransform) {
        if (IsPinchDropping(hand) || PulledLoose(hand, pinchSocket.get())) HandInteraction::NetworkedLetGoPinch(hand);
        // Returns even after a release, so letting go and pinching again never share a step.
        return;
    }
    if (hand->touchedObject && !hand->grabbedObject && !pinchChecking) {
        // Set for the length of the call, so a nested step cannot start a second check.
        pinchChecking = true;
        PinchCheck(hand, hand->touchedObject.get());
        pinchChecking = false;
    }
}

void PinchInteraction::PinchCheck(HandTarget* hand, engine::GameObject* obj) {
    if (IsPinching(hand) && HandInteraction::CanBeGrabbed(hand, obj)) HandInteraction::NetworkedPinch(hand, obj, true);
}

} // namespace Kardel
