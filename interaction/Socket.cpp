/*
 * Joins a handle to the socket in whichever physical way the bodies on both sides allow, and takes
 * that join apart again. An attach request is resolved to a handle, passes CheckAttach, and goes
 * on to AttachRigidbody or AttachStaticObject, which pick a helper that parents or joints. The
 * chosen way is not stored: Release works it out again from parked-body markers, kinematic flags
 * and the bodies it finds, so a changed attach branch needs a matching change there.
 * attachedTransform decides whether the socket counts as occupied, while attachedHandle and the
 * handle's socket field form a two-way link.
 */
#include "interaction/Socket.h"

#include <algorithm>

#include "avatar/events/EventReader.h"
#include "avatar/neighbours/HandPhysics.h"
#include "avatar/pawn/PawnControl.h"
#include "avatar/targets/HandTarget.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/DestroyedJoints.h"
#include "interaction/Handle.h"
#include "interaction/NetworkSyncSwitch.h"
#include "interaction/RigidbodyDisabled.h"
#include "interaction/physics/AdvancedHandPhysics.h"
#include "interaction/physics/HybridPhysics.h"
#include "interaction/physics/MechanicalJoint.h"

namespace Kardel {

using engine::Quaternion;
using engine::Rigidbody;
using engine::Transform;
using engine::Vector3;

VQ_DEFINE_TYPE(Socket)

bool Socket::debug = false;
const std::array<std::string, 7> Socket::attachEventTypeLabels = {
    "Never", "On Attach", "On Release", "While Attached", "While Released", "When Changed", "Always"};

void Socket::Register(engine::TypeInfo& type) {
    type.Field("socketTag", &Socket::socketTag);
    // Attach is overloaded, so the cast picks the GameObject form, which attaches without a range
    // check.
    type.Method("Attach", static_cast<void (Socket::*)(engine::GameObject*)>(&Socket::Attach));
    // A scene-bound release goes through ReleaseNonSticky, so it leaves a sticky handle where it
    // is.
    type.Method("Release", &Socket::ReleaseNonSticky);
    type.JsonField("attachEvent", &Socket::ReadAttachEvent);
}

bool Socket::ReadAttachEvent(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadEvents(json, attachEvent, links, this);
}

Socket::Socket() {
    attachEvent.label = "Hold Event";
    attachEvent.tooltip = "Call functions using what the socket holds\nParameter: the held object";
    attachEvent.eventTypeLabels = attachEventTypeLabels;
}

// Copies the settings and the saved mass values but none of the links to a held object. The
// handle's socket field still points at the source, so a copy that took over attachedHandle would
// claim something it does not hold.
Socket::Socket(const Socket& other)
    : engine::Behaviour(other), socketTag(other.socketTag), originalMass(other.originalMass),
      originalUseGravity(other.originalUseGravity), attachEvent(other.attachEvent) {}

// The static_cast relies on each SocketView being the base part of a Socket; a view created on its
// own would make it undefined behaviour.
Socket* SocketView::self() { return static_cast<Socket*>(this); }
const Socket* SocketView::self() const { return static_cast<const Socket*>(this); }
engine::Component* SocketView::component() { return self(); }
bool SocketView::Attach(Transform* transform, bool rangeCheck) { return self()->Attach(transform, rangeCheck); }
bool SocketView::Attach(IHandle* handle, bool rangeCheck) { return self()->Attach(Handle::From(handle), rangeCheck); }
void SocketView::Release(bool releaseSticky) { self()->Release(releaseSticky); }
IHandle* SocketView::attachedHandle() const {
    Handle* h = self()->attachedHandle.get();
    return h ? h->asInterface() : nullptr;
}
Transform* SocketView::attachedTransform() const { return self()->attachedTransform.get(); }

Vector3 Socket::worldPosition() const { return transform()->position(); }

// Looked up anew on each call, because parking takes bodies away and a release brings them back; a
// pointer kept across an attach could be stale.
Rigidbody* Socket::SocketRigidbody() const { return gameObject()->GetComponentInParent<Rigidbody>(); }

// A socket with no PawnControl above it counts as local.
bool Socket::HolderIsLocal() const {
    auto* pawn = gameObject()->GetComponentInParent<Pawn::PawnControl>();
    return !pawn || !pawn->isRemote;
}

// Writes both ends of the link. Some attach helpers call it and AttachRigidbody calls it again,
// which stores the same values. It leaves attachedTransform alone, so a helper has to set that
// itself for the socket to count as occupied.
void Socket::SetHeld(Handle* handle) {
    attachedHandle = handle;
    handle->socket = this;
}

// ---- attach ----

bool Socket::Attach(engine::GameObject* obj, bool rangeCheck) { return obj && Attach(obj->transform(), rangeCheck); }

// Goes up to the nearest body first and takes a handle found below it, so passing one part of an
// object also finds a handle that sits on a sibling part. The search below the given transform
// serves objects without a body, or whose body has no handle under it.
bool Socket::Attach(Transform* t, bool rangeCheck) {
    if (!t) return false;
    Handle* handle = nullptr;
    if (Rigidbody* body = t->gameObject()->GetComponentInParent<Rigidbody>())
        handle = body->gameObject()->GetComponentInChildren<Handle>();
    if (!handle) handle = t->gameObject()->GetComponentInChildren<Handle>();
    return handle && Attach(handle, rangeCheck);
}

// Mirrors the branches of AttachRigidbody and AttachStaticObject without changing anything, and
// has to stay in step with them. For example, a kinematic object on a non-kinematic socket body
// parks the socket's body, while a free, unconstrained object on any socket body is parked itself.
Rigidbody* Socket::BodyToPark(Rigidbody* objectRigidbody) const {
    Rigidbody* socketRigidbody = SocketRigidbody();
    if (!objectRigidbody) // a static handle: a kinematic socket body hangs on it
        return socketRigidbody && socketRigidbody->isKinematic() ? socketRigidbody : nullptr;
    if (HoldsAsKinematic(objectRigidbody)) {
        if (!socketRigidbody) return objectRigidbody;
        return socketRigidbody->isKinematic() ? nullptr : socketRigidbody;
    }
    engine::GameObject* obj = objectRigidbody->gameObject();
    // An object marked with DestroyedJoints counts as free of joints even if a joint component is
    // still found on it.
    const bool jointed = obj->GetComponent<engine::Joint>() && !obj->GetComponent<DestroyedJoints>();
    if (!socketRigidbody || jointed || objectRigidbody->constraints() != engine::kConstraintsNone) return nullptr;
    return objectRigidbody;
}

// Only reads, so it can be asked without attaching. The first rule that fails decides the answer,
// which means a held handle with the wrong tag reports Held.
Socket::Refusal Socket::CheckAttach(Handle* handle, bool rangeCheck, bool takenOutFirst) const {
    if (!handle) return Refusal::NoHandle;
    Socket* holder = handle->socket.get();
    // With takenOutFirst, another socket's hold is tolerated but this socket's own is not. A
    // handle held by B passes here when A asks with the flag, gives Held when A asks without it,
    // and gives Held whenever B asks.
    if (holder && !(takenOutFirst && holder != this)) return Refusal::Held;
    // A socket without a tag takes handles of any tag.
    if (!socketTag.empty() && !handle->gameObject()->CompareTag(socketTag)) return Refusal::Tag;
    Rigidbody* objectRigidbody = handle->gameObject()->GetComponentInParent<Rigidbody>();
    // What would hang on the socket (or the socket on it) must not be the socket's own object or above it.
    Transform* held = objectRigidbody ? objectRigidbody->transform() : handle->transform();
    // Parenting an object below its own descendant would close a loop in the hierarchy.
    if (transform()->IsChildOf(held)) return Refusal::OwnObject;
    // At least one side needs a body, since there is nothing to park or joint otherwise. Handles
    // without a body are settled here, so the rules below can rely on objectRigidbody being set.
    if (!objectRigidbody) return SocketRigidbody() ? Refusal::None : Refusal::StaticOnStatic;
    // A range of zero or less means no limit. With a range of 0.2, a handle 0.3 away is refused
    // and one at exactly 0.2 is accepted.
    if (rangeCheck && handle->range > 0 && Vector3::Distance(worldPosition(), handle->worldPosition()) > handle->range)
        return Refusal::Range;
    // A body parked in another holder comes back at its release and is asked then.
    if (Rigidbody* parked = BodyToPark(objectRigidbody); parked && !parked->gameObject()->CanRemoveComponent(parked))
        return Refusal::CannotPark;
    return Refusal::None;
}

void Socket::LogRefusal(Refusal refusal, Handle* handle) const {
    // Built before the switch, so a null handle has to be tolerated here although NoHandle logs
    // nothing.
    const std::string what = handle ? handle->gameObject()->name + " (" + handle->GetTypeName() + ")" : "";
    switch (refusal) {
    case Refusal::Tag:
        engine::Debug::Log(gameObject()->name + ": Attach failed. Handle " + what + " does not have the right tag");
        break;
    case Refusal::OwnObject:
        engine::Debug::Log(gameObject()->name + ": Attach failed. Handle " + what + " is on the socket's own object");
        break;
    case Refusal::CannotPark:
        engine::Debug::LogError("Rigidbody can't be destroyed");
        break;
    case Refusal::StaticOnStatic:
        engine::Debug::LogWarning("Cannot attach static handle to static socket");
        break;
    default: // no handle, already held, out of range: quietly
        break;
    }
}

bool Socket::Attach(Handle* handle, bool rangeCheck) {
    if (const Refusal refusal = CheckAttach(handle, rangeCheck); refusal != Refusal::None) {
        LogRefusal(refusal, handle);
        return false;
    }
    // The same upward lookup as in CheckAttach, so the body that was judged is the one that gets
    // attached.
    Rigidbody* objectRigidbody = handle->gameObject()->GetComponentInParent<Rigidbody>();
    if (!objectRigidbody) return AttachStaticObject(handle->transform(), handle);
    return AttachRigidbody(objectRigidbody, handle, rangeCheck);
}

// The range is checked by CheckAttach, before anything moves.
bool Socket::AttachRigidbody(Rigidbody* objectRigidbody, Handle* handle, bool) {
    Rigidbody* socketRigidbody = SocketRigidbody();
    bool attached = true;
    // Kinematic objects are held by parenting: the object is parked on the socket when the socket
    // has no body, just reparented under a kinematic one, and a non-kinematic socket body is
    // parked on the object instead. The other objects get a joint, or are parked when nothing ties
    // them.
    if (HoldsAsKinematic(objectRigidbody)) {
        if (debug)
            engine::Debug::Log("Socket body: " +
                               (socketRigidbody ? socketRigidbody->gameObject()->name : std::string("none")));
        if (!socketRigidbody)
            attached = AttachRigidbodyParenting(objectRigidbody, handle);
        else if (socketRigidbody->isKinematic())
            AttachTransformParenting(objectRigidbody->transform(), handle);
        else
            attached = AttachSocketParenting(objectRigidbody, handle, socketRigidbody);
    } else {
        engine::GameObject* obj = objectRigidbody->gameObject();
        const bool jointed = obj->GetComponent<engine::Joint>() && !obj->GetComponent<DestroyedJoints>();
        if (!socketRigidbody)
            AttachRigidbodyReverseJoint(objectRigidbody, handle);
        else if (jointed || objectRigidbody->constraints() != engine::kConstraintsNone)
            AttachRigidbodyJoint(objectRigidbody, handle);
        else
            attached = AttachRigidbodyParenting(objectRigidbody, handle);
    }
    // Only the helpers that park a body can fail. The releasing mark is cleared after this test,
    // so a refused attach leaves an earlier release's mark in place.
    if (!attached) return false;
    releasingTransform = nullptr;
    SetHeld(handle);
    return true;
}

bool Socket::AttachRigidbodyParenting(Rigidbody* objectRigidbody, Handle* handle) {
    // CheckAttach refused a park that cannot be done; this keeps a refused park from moving anything.
    if (!objectRigidbody->gameObject()->CanRemoveComponent(objectRigidbody)) return false;
    MoveHandleToSocket(transform(), objectRigidbody, handle);
    // The transform is fetched before parking because the body is taken off the object there.
    // MassRedistribution also has to come first, as it reads the body's mass and gravity.
    Transform* objectTransform = objectRigidbody->transform();
    if (Rigidbody* socketRigidbody = SocketRigidbody()) MassRedistribution(socketRigidbody, objectRigidbody);
    RigidbodyDisabled::ParentRigidbody(transform(), objectRigidbody);
    attachedTransform = objectTransform;
    // Paired with ReenableNetworkSync in ReleaseRigidbodyParenting.
    NetworkSyncSwitch::DisableNetworkSync(objectTransform->gameObject(), HolderIsLocal());
    SetHeld(handle);
    return true;
}

void Socket::AttachTransformParenting(Transform* objectTransform, Handle* handle) {
    // Remembered before SetParent overwrites it; ReleaseTransformParenting puts the object back
    // under this parent.
    attachedTransformParent = objectTransform->parent();
    Rigidbody* body = handle->gameObject()->GetComponentInParent<Rigidbody>();
    auto* limits = body ? body->gameObject()->GetComponent<KinematicLimitations>() : nullptr;
    // A kinematic body with enabled KinematicLimitations stays where it is, and the socket goes to
    // the handle instead.
    if (body && body->isKinematic() && limits && limits->enabled())
        MoveSocketToHandle(transform(), handle);
    else
        MoveHandleToSocket(transform(), handle);
    objectTransform->SetParent(transform(), true);
    attachedTransform = objectTransform;
    SetHeld(handle);
}

bool Socket::AttachSocketParenting(Rigidbody* objectRigidbody, Handle* handle, Rigidbody* socketRigidbody) {
    // Parking comes first because it can be refused; on failure the socket has not been moved and
    // no link has been set.
    if (!RigidbodyDisabled::ParentRigidbody(objectRigidbody, socketRigidbody)) return false;
    MoveSocketToHandle(transform(), handle);
    attachedTransform = objectRigidbody->transform();
    SetHeld(handle);
    return true;
}

namespace {
// Locks all six degrees of freedom, so the joint keeps the pose the two sides have when it is
// made. That is why the callers move the handle to the socket before adding the joint. Projection
// pulls the bodies back once solver drift passes 0.01 units or 1 degree.
void Lock(engine::ConfigurableJoint* joint) {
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
}
} // namespace

void Socket::AttachRigidbodyJoint(Rigidbody* objectRigidbody, Handle* handle) {
    MoveHandleToSocket(transform(), handle);
    // The joint sits on the socket's object, which is where ReleaseRigidbodyJoint looks for it.
    // The reverse joint sits on the held object and has its own release.
    auto* joint = gameObject()->AddComponent<engine::ConfigurableJoint>();
    Lock(joint);
    if (auto* collider = objectRigidbody->gameObject()->GetComponentInChildren<engine::Collider>())
        joint->SetConnectedBody(collider->attachedRigidbody());
    attachedTransform = objectRigidbody->transform();
    SetHeld(handle);
}

void Socket::AttachRigidbodyReverseJoint(Rigidbody* objectRigidbody, Handle* handle) {
    MoveHandleToSocket(transform(), handle);
    auto* joint = objectRigidbody->gameObject()->AddComponent<engine::ConfigurableJoint>();
    Lock(joint);
    // With infinite limits no load can break the joint, so the hold lasts until it is released.
    joint->SetBreakForce(engine::Mathf::Infinity);
    joint->SetBreakTorque(engine::Mathf::Infinity);
    attachedTransform = objectRigidbody->transform();
    SetHeld(handle);
}

// Lets the socket's body stand in for the parked object. The old values are saved before they are
// overwritten, for MassRestoration. The mass is replaced, not added to: a socket body of mass 1
// taking an object with a total of 5 becomes 5, and goes back to 1 at release.
void Socket::MassRedistribution(Rigidbody* socketRigidbody, Rigidbody* objectRigidbody) {
    originalMass = socketRigidbody->mass();
    socketRigidbody->SetMass(HybridPhysics::CalculateTotalMass(objectRigidbody));
    originalUseGravity = socketRigidbody->useGravity();
    // Gravity is only ever switched on here. An object that is light or ignores gravity leaves the
    // socket body's own setting as it was.
    if (objectRigidbody->useGravity() && objectRigidbody->mass() > HybridPhysics::kinematicMass)
        socketRigidbody->SetUseGravity(true);
}

bool Socket::AttachStaticObject(Transform* objectTransform, Handle* handle) {
    Rigidbody* socketRigidbody = SocketRigidbody();
    if (!socketRigidbody) {
        LogRefusal(Refusal::StaticOnStatic, handle);
        return false;
    }
    // A kinematic socket body is parked on the static object; any other keeps its body and is tied
    // by a fixed joint. ReleaseStaticObject tells the two apart by whether the body is still
    // there.
    if (socketRigidbody->isKinematic()) {
        if (!AttachSocketParenting(objectTransform, handle, socketRigidbody)) return false;
    } else {
        MoveSocketToHandle(transform(), handle);
        AttachStaticJoint(objectTransform);
    }
    // This is the handle's own transform and has no body above it, which is how Release recognises
    // a static hold.
    attachedTransform = handle->transform();
    releasingTransform = nullptr;
    SetHeld(handle);
    return true;
}

// Parks before moving, as the rigid-body overload does, but leaves attachedTransform and the
// handle link to AttachStaticObject.
bool Socket::AttachSocketParenting(Transform* objectTransform, Handle* handle, Rigidbody* socketRigidbody) {
    if (!RigidbodyDisabled::ParentRigidbody(objectTransform, socketRigidbody)) return false;
    MoveSocketToHandle(transform(), handle);
    return true;
}

// A fixed joint keeps the pose it is created in, so the socket must already be at the handle. The
// collider search goes down first, then up.
void Socket::AttachStaticJoint(Transform* objectTransform) {
    auto* joint = gameObject()->AddComponent<engine::FixedJoint>();
    auto* collider = objectTransform->gameObject()->GetComponentInChildren<engine::Collider>();
    if (!collider) collider = objectTransform->gameObject()->GetComponentInParent<engine::Collider>();
    if (collider) joint->SetConnectedBody(collider->attachedRigidbody());
}

// ---- moving ----

void Socket::MoveHandleToSocket(Transform* socketTransform, Rigidbody* handleRigidbody, Handle* handle) {
    Transform* moved = handleRigidbody ? handleRigidbody->transform() : handle->transform();
    // Rotation goes first: turning the object about its own origin shifts the handle, and
    // TranslationTo has to measure from the shifted place. With the object at x = 1, its handle at
    // 1.5 after the turn and the socket at 4, the translation is 2.5; the object goes to 3.5 and
    // the handle lands on 4.
    moved->SetRotation(handle->RotationTo(socketTransform->rotation()) * moved->rotation());
    moved->SetPosition(moved->position() + handle->TranslationTo(socketTransform->position()));
}

void Socket::MoveHandleToSocket(Transform* socketTransform, Handle* handle) {
    Rigidbody* body = handle->gameObject()->GetComponentInParent<Rigidbody>();
    auto* limits = handle->gameObject()->GetComponent<KinematicLimitations>();
    // A limited kinematic body is not pulled to the socket; the call returns with nothing moved.
    if (body && body->isKinematic() && limits && limits->enabled()) return;
    MoveHandleToSocket(socketTransform, body, handle);
}

void Socket::MoveSocketToHandle(Transform* socketTransform, Handle* handle) {
    socketTransform->SetRotation(socketTransform->rotation() *
                                 Quaternion::Inverse(handle->RotationTo(socketTransform->rotation())));
    // The same offset as in MoveHandleToSocket, subtracted because the socket is the side that
    // moves. With the socket at x = 4 and the handle at 1.5, the offset is 2.5 and the socket goes
    // to 1.5.
    socketTransform->SetPosition(socketTransform->position() - handle->TranslationTo(socketTransform->position()));
}

void Socket::MoveSocketToHandle(Transform* socketTransform, Rigidbody* socketRigidbody, Handle* handle) {
    // A child's world rotation is its parent's times its local one, so removing the local rotation
    // gives the body rotation that lines the socket up with the handle. This holds for a socket
    // directly below its body.
    socketRigidbody->SetRotation(handle->worldRotation() * Quaternion::Inverse(socketTransform->localRotation()));
    socketRigidbody->SetPosition(handle->worldPosition() + (socketRigidbody->position() - socketTransform->position()));
}

// ---- release ----

void Socket::Release(bool releaseSticky) {
    Transform* released = attachedTransform.get();
    // Also reached when the held object no longer exists; the leftover handle link is dropped.
    if (!released) {
        attachedHandle = nullptr;
        return;
    }
    Handle* handle = attachedHandle.get();
    // A sticky handle stays held unless the caller insists, and nothing has been changed by this
    // point.
    if (handle && handle->sticky && !releaseSticky) return;

    Rigidbody* socketRigidbody = SocketRigidbody();
    Rigidbody* objectRigidbody = released->gameObject()->GetComponentInParent<Rigidbody>();
    auto* objectParked = released->gameObject()->GetComponent<RigidbodyDisabled>();
    auto* socketParked = gameObject()->GetComponentInParent<RigidbodyDisabled>();
    // The order matters. A parked object has no body of its own, so the upward search may return
    // the socket's body instead; testing the marker first keeps that body from being taken for the
    // object's. With no body found at all the hold was static. The later tests then separate a
    // parked socket, plain reparenting and the joints.
    if (objectParked)
        ReleaseRigidbodyParenting(objectRigidbody);
    else if (!objectRigidbody)
        ReleaseStaticObject();
    else if (socketParked)
        ReleaseSocketParenting(objectRigidbody, socketParked->transform());
    else if (socketRigidbody && socketRigidbody->isKinematic())
        ReleaseTransformParenting();
    else if (objectRigidbody->isKinematic())
        ReleaseRigidbodyJoint();
    else if (!socketRigidbody)
        ReleaseRigidbodyReverseJoint();
    else
        ReleaseRigidbodyJoint();

    // Cleared only if the handle still names this socket, so a link to another holder survives.
    if (handle && handle->socket.get() == this) handle->socket = nullptr;
    releasingTransform = released;
    attachedHandle = nullptr;
    attachedTransform = nullptr;
    // A socket being destroyed starts no coroutine, as it will not be around to finish it.
    if (!destroying_) StartCoroutine(ClearReleasingTransform(released));
}

void Socket::OnDestroy() {
    // What is destroyed with the socket (parented to it, or it parented to
    // what it holds) goes with it: nothing to let go of.
    Transform* held = attachedTransform.get();
    if (held && held->gameObject()->isBeingDestroyed()) {
        // The handle may outlast the socket by a moment, so its link back is cleared even though
        // no body or parent is restored.
        if (Handle* handle = attachedHandle.get(); handle && handle->socket.get() == this) handle->socket = nullptr;
        attachedHandle = nullptr;
        attachedTransform = nullptr;
        return;
    }
    // Set before Release, which reads it. Passing true lets go of sticky handles too.
    destroying_ = true;
    Release(true);
}

// If A is released at 0 s and B at 0.5 s, A's clear at 1 s finds B in the field and leaves it, and
// B's own clear empties it at 1.5 s. The reference is taken by value so that it lives in the
// coroutine across the wait.
engine::Routine Socket::ClearReleasingTransform(engine::Ref<Transform> released) {
    co_yield engine::WaitForSeconds(1.0f);
    // A later release started its own clear.
    if (releasingTransform.get() == released.get()) releasingTransform = nullptr;
}

namespace {
// The listed colliders of the released object turn solid and leave the list.
template <class List>
void RestoreColliders(Transform* released, List& colliders) {
    for (auto* c : released->gameObject()->GetComponentsInChildren<engine::Collider>(true)) {
        auto it = std::find(colliders.begin(), colliders.end(), c);
        // Colliders that are not in the list keep their trigger setting, and listed ones that
        // belong to other objects stay listed.
        if (it == colliders.end()) continue;
        c->SetIsTrigger(false);
        colliders.erase(it);
    }
}
} // namespace

// Takes the body from EnableRigidbody rather than the parameter, because the object's own body
// does not exist until that call brings it back.
void Socket::ReleaseRigidbodyParenting(Rigidbody*) {
    Transform* released = attachedTransform.get();
    Rigidbody* body = RigidbodyDisabled::EnableRigidbody(released);
    Rigidbody* socketRigidbody = SocketRigidbody();
    // Runs before the null test, so the socket's body regains its mass and gravity even if no body
    // came back for the object.
    MassRestoration(socketRigidbody, body);
    if (!body) return;
    NetworkSyncSwitch::ReenableNetworkSync(released->gameObject(), HolderIsLocal());
    if (socketRigidbody) {
        // The object leaves with the socket body's motion, so letting go in mid-swing throws it
        // instead of dropping it.
        body->SetVelocity(socketRigidbody->velocity());
        body->SetAngularVelocity(socketRigidbody->angularVelocity());
    }
    // The holding hand switched the object's colliders to triggers with its own: they are solid again.
    auto* handPhysics = gameObject()->GetComponentInParent<Humanoid::AdvancedHandPhysics>();
    Humanoid::HandTarget* hand = handPhysics ? handPhysics->handTarget() : nullptr;
    if (hand)
        RestoreColliders(released, hand->colliders);
    else if (auto* follower = gameObject()->GetComponentInParent<HybridPhysics>())
        RestoreColliders(released, follower->colliders);
}

namespace {
// At once: a body parked in the same frame must not be held by a dying joint.
void DestroyJoints(engine::GameObject* obj) {
    for (auto* joint : obj->GetComponents<engine::Joint>()) engine::Object::DestroyImmediate(joint);
}
} // namespace

void Socket::ReleaseRigidbodyJoint() {
    DestroyJoints(gameObject());
    // The marker makes the jointed tests in BodyToPark and AttachRigidbody treat the object as
    // free at its next attach.
    if (Transform* released = attachedTransform.get()) released->gameObject()->AddComponent<DestroyedJoints>();
}

void Socket::ReleaseRigidbodyReverseJoint() {
    Transform* released = attachedTransform.get();
    if (!released) return;
    DestroyJoints(released->gameObject());
    released->gameObject()->AddComponent<DestroyedJoints>();
}

void Socket::ReleaseSocketParenting(Rigidbody*, Transform* socketTransform) {
    // The body returns to the object that carries the parked marker, which may be a parent of the
    // socket.
    RigidbodyDisabled::EnableRigidbody(socketTransform);
}

void Socket::ReleaseSocketParenting(Transform*) { RigidbodyDisabled::EnableRigidbody(transform()); }

void Socket::ReleaseTransformParenting() {
    // If there was no parent at attach time, the object goes back to the scene root.
    if (Transform* released = attachedTransform.get()) released->SetParent(attachedTransformParent.get(), true);
}

void Socket::MassRestoration(Rigidbody* socketRigidbody, Rigidbody*) {
    // Without a socket body, MassRedistribution was not called at attach, so there is nothing to
    // put back.
    if (!socketRigidbody) return;
    socketRigidbody->SetMass(originalMass);
    socketRigidbody->SetUseGravity(originalUseGravity);
}

void Socket::ReleaseStaticObject() {
    if (gameObject()->GetComponent<Rigidbody>())
        ReleaseStaticJoint();
    else if (gameObject()->GetComponent<RigidbodyDisabled>())
        RigidbodyDisabled::EnableRigidbody(transform());
    else
        ReleaseTransformParenting();
}

void Socket::ReleaseStaticJoint() { DestroyJoints(gameObject()); }

// Events follow the state seen here once per update, with null for an empty socket, so an attach
// undone before the next update passes unnoticed.
void Socket::Update() { attachEvent.SetValue(attachedTransform ? attachedTransform->gameObject() : nullptr); }

} // namespace Kardel
