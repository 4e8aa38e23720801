/*
 * Lets a humanoid's hand touch, grab, pinch and release objects, and places hands on handles.
 * Avatar code enters through the installed Service, which forwards to the static methods. The
 * Networked methods for grab and pinch test the refusal rules, announce, act locally and withdraw
 * the announcement if the action fails. A hold is a handle in a socket, a joint to the hand, or a
 * body parked under it. What is held is recorded in the HandTarget, and the let-go methods read
 * that record to choose what to undo, so it is written after a successful hold and cleared near
 * the end of the release.
 */
#include "interaction/HandInteraction.h"

#include <memory>
#include <sstream>
#include <string>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/IHumanoidNetworking.h"
#include "avatar/neighbours/SensorComponent.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerWorld.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "interaction/DestroyedJoints.h"
#include "interaction/HandSocket.h"
#include "interaction/Handle.h"
#include "interaction/NetworkSyncSwitch.h"
#include "interaction/PinchInteraction.h"
#include "interaction/RigidbodyDisabled.h"
#include "interaction/Socket.h"
#include "interaction/physics/AdvancedHandPhysics.h"
#include "interaction/physics/HybridPhysics.h"
#include "interaction/pointers/InteractionModule.h"

namespace Kardel {

using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Transform;
using engine::Vector3;
using Humanoid::HandTarget;
using Humanoid::HumanoidControl;

namespace {

engine::Value ObjectValue(engine::Object* obj) { return engine::Value(engine::Ref<engine::Object>(obj)); }

// "10" for 10, as the limit reads in the log.
std::string Text(float value) {
    // Stream output drops trailing zeros: 10.0f gives "10", where std::to_string would give
    // "10.000000".
    std::ostringstream out;
    out << value;
    return out.str();
}

// Null at any missing link: no hand, no bone record or no bone transform. The methods below use
// that null as their test for a hand that cannot be worked with.
Transform* HandBone(HandTarget* hand) { return hand && hand->hand.bone ? hand->hand.bone->transform.get() : nullptr; }

// The cast gives null both for an unset socket and for a component of another type, so callers
// need one null test. The hand itself is not tested here and must exist.
HandSocket* GrabSocketOf(HandTarget* hand) { return dynamic_cast<HandSocket*>(hand->grabSocket.get()); }
Socket* PinchSocketOf(HandTarget* hand) { return dynamic_cast<Socket*>(hand->pinchSocket.get()); }

bool IsRemote(HandTarget* hand) { return hand->humanoid && hand->humanoid->isRemote; }
bool AvatarPhysics(HandTarget* hand) { return hand->humanoid && hand->humanoid->physics; }
Humanoid::IHumanoidNetworking* Networking(HandTarget* hand) {
    return hand->humanoid ? hand->humanoid->humanoidNetworking : nullptr;
}
// Only a local avatar's grabs are told to the others: a remote one does what it was told.
Humanoid::IHumanoidNetworking* Announcer(HandTarget* hand) { return IsRemote(hand) ? nullptr : Networking(hand); }

Handle::Hand SideOf(HandTarget* hand) { return hand->isLeft ? Handle::Hand::Left : Handle::Hand::Right; }

// The hand target's own grab kind, kept in step with every grab, pinch and let-go.
void SetGrabType(HandTarget* hand, HandTarget::GrabType type) { hand->grabType = type; }

// GetComponent still finds a joint destroyed in this frame. The marker makes such an object count
// as free of joints, so it can be parked under the hand again at once instead of being held by a
// new joint.
bool Jointed(GameObject* obj) { return obj->GetComponent<engine::Joint>() && !obj->GetComponent<DestroyedJoints>(); }

// The socket's own rules, asked before anything is announced; a handle in
// another socket is taken out of it first, so that does not count.
bool SocketRefuses(Socket* socket, Handle* handle, bool rangeCheck) {
    // A missing socket counts as a refusal, so a hand that has nowhere to put the handle never
    // announces a grab.
    if (!socket) return true;
    const Socket::Refusal refusal = socket->CheckAttach(handle, rangeCheck, true);
    socket->LogRefusal(refusal, handle);
    return refusal != Socket::Refusal::None;
}

// The hand whose grab socket holds the handle as that hand's own hold, or none.
HandTarget* HandHolding(Socket* socket, Handle* handle) {
    // Null for a handle in a plain socket, and also for one in a hand's socket when that hand's
    // record names another handle. In those cases there is no hand record to end and emptying the
    // socket is enough.
    auto* handSocket = dynamic_cast<HandSocket*>(socket);
    HandTarget* h = handSocket ? handSocket->handTarget.get() : nullptr;
    return h && h->grabSocket.get() == socket && h->grabbedHandle.get() == handle ? h : nullptr;
}

// Takes the handle out of the socket holding it. From another hand it is a
// hand-over: that hand lets go of its own hold, so its record ends with it.
void TakeOutOfSocket(Handle* handle, bool log) {
    Socket* holder = handle->socket.get();
    if (!holder) return;
    if (log) engine::Debug::Log("Grab from socket: " + holder->ToString());
    // Looked up before anything is released, because the answer depends on the socket and the
    // hand's record still agreeing. A sticky handle does not go through the hand's LetGo; its
    // socket is just asked to release it.
    HandTarget* from = HandHolding(holder, handle);
    if (from && !handle->sticky)
        HandInteraction::LetGo(from);
    else
        holder->Release(false);
}

Handle* ClosestHandle(HandTarget* hand, GameObject* obj) {
    return Handle::GetClosestHandle(obj->transform(), hand->transform()->position(), SideOf(hand));
}

Rigidbody* RigidbodyAbove(GameObject* obj) { return obj ? obj->GetComponentInParent<Rigidbody>() : nullptr; }

template <typename T>
T* Find(GameObject* obj) {
    return obj ? dynamic_cast<T*>(obj->GetComponent<T>()) : nullptr;
}

template <typename T>
T* FindInterface(GameObject* obj) {
    // Each component is tested by a cast, so T can be a plain interface that is not a component
    // type itself. The first match is returned; a second listener on the same object is not
    // reached.
    if (!obj) return nullptr;
    for (engine::Component* c : obj->GetComponents())
        if (auto* i = dynamic_cast<T*>(c)) return i;
    return nullptr;
}

// Adapter between the avatar code's interface and the static methods. It holds no state of its
// own; the two Received methods are the ones that add a decision.
class Service : public Humanoid::IHandInteraction {
public:
    void CheckLetGo(HandTarget* h) override { HandInteraction::CheckLetGo(h); }
    void Grab(HandTarget* h, GameObject* obj, bool rangeCheck) override { HandInteraction::Grab(h, obj, rangeCheck); }
    void LetGo(HandTarget* h) override { HandInteraction::LetGo(h); }
    engine::Component* CreateGrabSocket(HandTarget* h) override { return HandInteraction::CreateGrabSocket(h); }
    engine::Component* CreatePinchSocket(HandTarget* h) override { return HandInteraction::CreatePinchSocket(h); }
    void DeterminePalmPosition(HandTarget* h) override { HandInteraction::DeterminePalmPosition(h); }
    void StartInteraction(HandTarget* h) override { HandInteraction::StartInteraction(h); }
    void OnTouchStart(HandTarget* h, GameObject* obj) override { HandInteraction::OnTouchStart(h, obj); }
    void OnTouchEnd(HandTarget* h, GameObject* obj) override { HandInteraction::OnTouchEnd(h, obj); }
    void GrabCheck(HandTarget* h, GameObject* obj) override { HandInteraction::GrabCheck(h, obj); }
    void ReceivedGrab(HandTarget* h, GameObject* obj, bool rangeCheck,
                      Humanoid::HandInteraction::GrabType type) override {
        // A grab told by another client uses the same Networked methods as a local one. It is not
        // sent round again for a remote avatar, because Announcer returns null for its hand.
        if (!h || !HandInteraction::CanBeGrabbed(h, obj)) return;
        if (type == Humanoid::HandInteraction::GrabType::Pinch)
            HandInteraction::NetworkedPinch(h, obj, rangeCheck);
        else
            HandInteraction::NetworkedGrab(h, obj, rangeCheck);
    }
    void ReceivedLetGo(HandTarget* h) override {
        if (!h) return;
        // The message does not say which kind of hold ends, so the pinch socket decides: if
        // something is attached there the pinch is released, otherwise the grab.
        Socket* pinch = PinchSocketOf(h);
        if (pinch && pinch->attachedTransform)
            HandInteraction::NetworkedLetGoPinch(h);
        else
            HandInteraction::NetworkedLetGo(h);
    }
};

} // namespace

// The re-entry flags live per world, so a check running in one world does not block the hands of
// another.
HandInteraction::Checks& HandInteraction::checks() { return engine::PerWorld<Checks>(); }

void HandInteraction::Install() { Humanoid::HandInteraction::Install(std::make_shared<Service>()); }

// ---- set-up ----

void HandInteraction::StartInteraction(HandTarget* hand) {
    // Remote avatars get no input module: their hands follow what they are told.
    if (!hand || IsRemote(hand) || !hand->humanoid) return;
    GameObject* avatar = hand->humanoid->gameObject();
    // Three sources in order: the avatar's own module, a module found in the scene, and a new one
    // on the avatar. The new one is also the way out when the scene's module is rejected below.
    InteractionModule* module = avatar->GetComponent<InteractionModule>();
    if (!module) {
        module = engine::FindObjectOfType<InteractionModule>();
        // A scene module whose finger slots another avatar uses is not shared:
        // taking it would move that avatar's finger input to this one.
        if (module && module->FingersOfAnotherAvatar(hand->humanoid.get())) module = nullptr;
    }
    if (!module) module = avatar->AddComponent<InteractionModule>();
    hand->inputModule = module;
    module->EnableTouchInput(hand->humanoid.get(), hand->isLeft, 0.0f);
}

HandSocket* HandInteraction::CreateGrabSocket(HandTarget* hand) {
    Transform* bone = HandBone(hand);
    if (!bone) return nullptr;
    // An existing socket under the bone is used again, even an inactive one (the true argument),
    // so repeated calls do not pile up sockets.
    if (auto* found = bone->gameObject()->GetComponentInChildren<HandSocket>(true)) return found;
    GameObject* socketObj = GameObject::Create("Grab Socket");
    // Parented before it is placed: false keeps the local values, which would move the object with
    // the bone, and MoveToPalm then sets the final world pose.
    socketObj->transform()->SetParent(bone, false);
    MoveToPalm(hand, socketObj->transform());
    auto* socket = socketObj->AddComponent<HandSocket>();
    socket->handTarget = hand;
    return socket;
}

Socket* HandInteraction::CreatePinchSocket(HandTarget* hand) {
    Transform* bone = HandBone(hand);
    if (!bone) return nullptr;
    GameObject* socketObj = GameObject::Create("Pinch Socket");
    Transform* t = socketObj->transform();
    t->SetParent(bone, false);
    // Based on the bone's target rotation rather than its raw transform rotation, so the angles do
    // not depend on how a particular rig orients its hand bone.
    t->SetRotation(hand->hand.bone->targetRotation() * Quaternion::Euler(355.0f, 190.0f, 155.0f));
    Transform* target = hand->hand.target ? hand->hand.target->transform.get() : nullptr;
    // Mirrored in x for the two hands: -0.1 on the left, 0.1 on the right. The point is read in
    // the space of the hand target, or of the bone if there is no target.
    const Vector3 local(hand->isLeft ? -0.1f : 0.1f, -0.035f, 0.03f);
    t->SetPosition(target ? target->TransformPoint(local) : bone->TransformPoint(local));
    return socketObj->AddComponent<Socket>();
}

void HandInteraction::DeterminePalmPosition(HandTarget* hand) {
    Transform* bone = HandBone(hand);
    if (!bone) return;
    // A palm left under the bone by an earlier call is found by its name and used again. Its pose
    // is computed afresh below either way, so a change of rig or fingers is picked up.
    if (!hand->handPalm) {
        Transform* palm = bone->Find("Hand Palm");
        if (!palm) {
            palm = GameObject::Create("Hand Palm")->transform();
            palm->SetParent(bone, false);
        }
        hand->handPalm = palm;
    }
    MoveToPalm(hand, hand->handPalm.get());
}

// Works in world space, in four steps that build on each other: move towards the knuckle, look
// along the hand, turn the palm, then shift in the turned frame. Changing the order changes the
// result.
void HandInteraction::MoveToPalm(HandTarget* hand, Transform* t) {
    Transform* bone = HandBone(hand);
    if (!bone || !t) return;
    auto boneOf = [](auto& phalanx) -> Transform* { return phalanx.bone ? phalanx.bone->transform.get() : nullptr; };
    Transform* reference = boneOf(hand->fingers.index.proximal);
    if (!reference) reference = boneOf(hand->fingers.middle.proximal);
    // Stops at nine tenths of the way to the knuckle. With the bone at the origin and the knuckle
    // at (0.1, 0, 0), the offset is (0.09, 0, 0). The rest matters: standing on the knuckle
    // itself, LookAt below would have no direction.
    const Vector3 offset = reference ? (reference->position() - bone->position()) * 0.9f : Vector3(0.1f, 0.0f, 0.0f);
    t->SetPosition(bone->position() + offset);
    const Vector3 up = hand->hand.bone->targetRotation() * Vector3::up;
    if (reference) {
        t->LookAt(reference->position(), up);
    } else {
        // Without finger bones the direction comes from the avatar's right axis, or the world's x
        // axis without a rig. The left hand looks the opposite way.
        Vector3 right = Vector3(1.0f, 0.0f, 0.0f);
        if (hand->humanoid && hand->humanoid->avatarRig) right = hand->humanoid->avatarRig->transform()->right();
        t->LookAt(hand->isLeft ? t->position() - right : t->position() + right, up);
    }
    t->SetRotation(t->rotation() *
                   (hand->isLeft ? Quaternion::Euler(0.0f, -45.0f, -90.0f) : Quaternion::Euler(0.0f, 45.0f, 90.0f)));
    // The shift is rotated by the new rotation, so it is 0.02 along the palm's own axes, with x
    // mirrored between the hands.
    t->SetPosition(t->position() +
                   t->rotation() * (hand->isLeft ? Vector3(0.02f, -0.02f, 0.0f) : Vector3(-0.02f, -0.02f, 0.0f)));
}

// ---- touches ----

void HandInteraction::OnTouchStart(HandTarget* hand, GameObject* obj) {
    if (!hand) return;
    // The grab is tried first, so the finger input and the touch listeners below already see its
    // outcome in the hand.
    GrabCheck(hand, obj);
    if (auto* module = dynamic_cast<InteractionModule*>(hand->inputModule.get()))
        module->OnFingerTouchStart(hand->isLeft, obj);
    if (auto* events = FindInterface<IHandTouchEvents>(obj)) events->OnHandTouchStart(hand);
}

void HandInteraction::OnTouchEnd(HandTarget* hand, GameObject* obj) {
    if (!hand) return;
    // The finger touch ends only if the object left is the one recorded as touched; leaving a
    // different object must not cancel a touch that goes on. Listeners on the object are told in
    // either case.
    if (auto* module = dynamic_cast<InteractionModule*>(hand->inputModule.get()))
        if (obj == hand->touchedObject.get()) module->OnFingerTouchEnd(hand->isLeft);
    if (auto* events = FindInterface<IHandTouchEvents>(obj)) events->OnHandTouchEnd(hand);
}

void HandInteraction::GrabCheck(HandTarget* hand, GameObject* obj) {
    Checks& c = checks();
    // The flag stops a touch raised during a running check from starting a second grab inside the
    // first. A hand that already holds something, or is not set to grab, is left alone too.
    if (!hand || !hand->grabbing || c.grabChecking || hand->grabbedObject || IsRemote(hand)) return;
    c.grabChecking = true;
    if (CanBeGrabbed(hand, obj)) {
        // The curl is tested first, so a closed hand that would also count as pinching makes a
        // full grab. Both paths check the range, because a touch alone does not prove the handle
        // is near the palm.
        if (hand->HandCurl() > grabCurl)
            NetworkedGrab(hand, obj, true);
        else if (PinchInteraction::IsPinching(hand))
            NetworkedPinch(hand, obj, true);
    }
    c.grabChecking = false;
}

// Keeps the hand from taking its own avatar, character body or head target, and anything laid out
// as UI. The comparison is with those exact objects, so their children are not excluded here.
bool HandInteraction::CanBeGrabbed(HandTarget* hand, GameObject* obj) {
    if (!obj) return false;
    HumanoidControl* humanoid = hand->humanoid.get();
    if (humanoid) {
        if (obj == humanoid->gameObject()) return false;
        if (humanoid->characterRigidbody && obj == humanoid->characterRigidbody->gameObject()) return false;
        if (humanoid->headTarget && obj == humanoid->headTarget->gameObject()) return false;
    }
    return obj->GetComponent<engine::RectTransform>() == nullptr;
}

// ---- grab ----

bool HandInteraction::GrabRefused(HandTarget* hand, GameObject* obj, bool rangeCheck) {
    // Dry run of Grab with the same branches, so that a grab known to fail is never announced. It
    // must change nothing, and a new rule in Grab that can refuse belongs here as well.
    if (!hand || !obj || obj->GetComponent<NoGrab>()) return true;
    // For a second hand the handle must sit on or under a Rigidbody, as Grab2 needs one. The range
    // is not checked, matching the false that Grab2 passes on.
    if (AlreadyGrabbedWithOtherHand(hand, obj)) {
        Handle* handle = ClosestHandle(hand, obj);
        if (!handle || handle->grabType == Handle::GrabType::NoGrab || !RigidbodyAbove(handle->gameObject()))
            return true;
        return SocketRefuses(GrabSocketOf(hand), handle, false);
    }
    Handle* handle = ClosestHandle(hand, obj);
    Rigidbody* body = obj->GetComponent<Rigidbody>();
    if (handle) {
        if (handle->grabType == Handle::GrabType::NoGrab) return true;
        return SocketRefuses(GrabSocketOf(hand), handle, rangeCheck);
    }
    // Without a handle there must be a Rigidbody on the object itself; one on a parent is not
    // looked for.
    return !body || BareGrabRefused(body);
}

// A bare body: too heavy, or parked by the parenting grab while another component needs it.
bool HandInteraction::BareGrabRefused(Rigidbody* body) {
    // A mass exactly equal to the limit is accepted.
    if (body->mass() > maxGrabbingMass) {
        engine::Debug::Log("Object is too heavy, mass > " + Text(maxGrabbingMass));
        return true;
    }
    GameObject* obj = body->gameObject();
    // Mirrors the choice in GrabRigidbodyWithoutHandle: only a body without joints and constraints
    // gets parked, and only parking removes the component. The two conditions have to change
    // together.
    const bool parks = !Jointed(obj) && body->constraints() == engine::kConstraintsNone;
    if (parks && !obj->CanRemoveComponent(body)) {
        engine::Debug::Log("Parenting failed");
        return true;
    }
    return false;
}

void HandInteraction::NetworkedGrab(HandTarget* hand, GameObject* obj, bool rangeCheck) {
    if (GrabRefused(hand, obj, rangeCheck)) return;
    // Null for a remote hand or an avatar without networking; the grab then runs the same way,
    // just unannounced.
    auto* networking = Announcer(hand);
    if (networking) networking->Grab(hand, obj, rangeCheck, GrabType::HandGrab);
    // The others have been told already, so a failed local grab is followed by a let-go; otherwise
    // they would go on showing a hold that does not exist.
    if (!Grab(hand, obj, rangeCheck) && networking) networking->LetGo(hand);
}

bool HandInteraction::Grab(HandTarget* hand, GameObject* obj, bool rangeCheck) {
    // Asked again although NetworkedGrab has just asked, because this method can also be entered
    // directly, for instance through the Service.
    if (GrabRefused(hand, obj, rangeCheck)) return false;
    if (AlreadyGrabbedWithOtherHand(hand, obj)) {
        if (!Grab2(hand, obj)) return false;
    } else {
        Handle* handle = ClosestHandle(hand, obj);
        Rigidbody* body = obj->GetComponent<Rigidbody>();
        if (handle) {
            if (!GrabHandle(hand, body, handle, rangeCheck)) return false;
        } else if (!body || !GrabRigidbodyWithoutHandle(hand, body)) {
            return false;
        }
    }
    SetGrabType(hand, HandTarget::GrabType::Palm);

    // What is borrowed here is given back in LetGo, which looks for the same components on the
    // recorded object.
    if (auto* tracked = obj->GetComponent<TrackedRigidbody>(); tracked && tracked->target) {
        if (auto* sensor = tracked->target->gameObject()->GetComponent<SensorComponent>())
            hand->AddSensorComponent(sensor);
        hand->AddTrackedRigidbody(tracked);
    }

    // The hand's colliders are made non-kinematic before the mode is chosen, and only when a body
    // is held; a hold on a fixed handle leaves them as GrabHandle set them.
    if (AvatarPhysics(hand) && hand->grabbedRigidbody) {
        Humanoid::AdvancedHandPhysics::SetNonKinematic(hand->handRigidbody.get(), hand->colliders);
        SetPhysicsMode(hand);
    }

    if (engine::Application::isPlaying()) {
        // Read from the record, not from obj: with a handle the held object is the one carrying
        // the body, which may sit above the object that was touched.
        GameObject* held = hand->grabbedObject.get();
        hand->gameObject()->SendMessage("OnGrabbing", ObjectValue(held),
                                        engine::SendMessageOptions::DontRequireReceiver);
        if (auto* events = FindInterface<IHandGrabEvents>(held)) events->OnHandGrabbed(hand);
    }
    return true;
}

void HandInteraction::GrabOrLetGo(HandTarget* hand, GameObject* obj, bool rangeCheck) {
    if (!hand) return;
    if (hand->grabbedObject)
        NetworkedLetGo(hand);
    else
        NetworkedGrab(hand, obj, rangeCheck);
}

bool HandInteraction::AlreadyGrabbedWithOtherHand(HandTarget* hand, GameObject* obj) {
    HandTarget* other = hand->otherHand();
    Transform* otherBone = HandBone(other);
    if (!otherBone) return false;
    // Climbs from body to body until it meets the other hand's bone. Take a cup with a parked
    // body, whose next Rigidbody above is on that bone's object: the cup is not the bone but is
    // parked, the climb moves up to the bone, and the answer is true.
    for (GameObject* current = obj; current;) {
        if (current == otherBone->gameObject()) return true;
        Rigidbody* body = current->GetComponent<Rigidbody>();
        // A body parked by the parenting grab holds as a kinematic one would.
        const bool parked = !body && current->GetComponent<RigidbodyDisabled>();
        // A non-kinematic body moves by itself, so being below the other hand in the hierarchy
        // does not mean being held by it. An object with no body at all, parked or present, ends
        // the climb too.
        if (!parked && (!body || !body->isKinematic())) return false;
        Transform* parent = current->transform()->parent();
        if (!parent) return false;
        Rigidbody* above = parent->gameObject()->GetComponentInParent<Rigidbody>();
        if (!above) return false;
        current = above->gameObject();
    }
    return false;
}

bool HandInteraction::Grab2(HandTarget* hand, GameObject* obj) {
    Handle* handle = ClosestHandle(hand, obj);
    if (!handle) return false;
    Rigidbody* body = RigidbodyAbove(handle->gameObject());
    if (!body) return false;
    // The hand-over test that follows has to come before GrabHandle, which empties the other
    // hand's socket and so wipes out the evidence.
    HandTarget* other = hand->otherHand();
    // The very handle the other hand holds is handed over, not held by two hands.
    const bool handOver = other && handle->socket && handle->socket.get() == other->grabSocket.get();
    if (!GrabHandle(hand, body, handle, false)) return false;
    if (other && !handOver) {
        other->twoHandedGrab = true;
        // Stored in the space of the first hand's target, so the point stays valid while that
        // target moves and turns.
        other->targetToSecondaryHandle = other->hand.target->transform->InverseTransformPoint(handle->worldPosition());
    }
    return true;
}

bool HandInteraction::GrabHandle(HandTarget* hand, Rigidbody* body, Handle* handle, bool rangeCheck) {
    if (handle->grabType == Handle::GrabType::NoGrab) return false;
    HandSocket* socket = GrabSocketOf(hand);
    if (!socket) return false;
    // A handle sits in one socket at a time, so it leaves its present one before the attach, even
    // if the attach then fails.
    if (handle->socket) {
        TakeOutOfSocket(handle, true);
        // The holder's release re-created a parked body: hold that one.
        body = RigidbodyAbove(handle->gameObject());
    }
    // With a body the whole object counts as held; without one, as with a handle on something
    // fixed, only the handle's own object does.
    GameObject* held = body ? body->gameObject() : handle->gameObject();
    if (body && body->isKinematic())
        Humanoid::AdvancedHandPhysics::SetNonKinematic(hand->handRigidbody.get(), hand->colliders);
    // Holding something without a body turns the hand's colliders into triggers, so the hand does
    // not push against the thing it holds. The returned list is kept, as it is needed to switch
    // them back.
    if (!body && hand->handRigidbody) hand->colliders = Target::SetColliderToTrigger(hand->handRigidbody.get());
    hand->targetToHandle = hand->hand.target->transform->InverseTransformPoint(socket->transform()->position());
    // Parking the body during the attach destroys it: read it first.
    const bool kinematic = body && body->isKinematic();
    if (!socket->Attach(handle, rangeCheck)) {
        // Nothing is held: undo the collider switch and record no grab.
        if (!body && AvatarPhysics(hand)) Target::UnsetColliderToTrigger(&hand->colliders);
        ClearGrab(hand);
        return false;
    }
    // The record starts only after the attach has succeeded. From here on body may point at a
    // destroyed component: it is compared with null but no longer read.
    hand->grabbedObject = held;
    hand->grabbedHandle = handle;
    hand->grabbedRigidbody = body != nullptr;
    if (body) hand->grabbedKinematicRigidbody = kinematic;
    handle->handTarget = hand;
    return true;
}

bool HandInteraction::GrabRigidbody(HandTarget* hand, Rigidbody* body, bool rangeCheck) {
    if (!hand || !body) return false;
    if (body->mass() > maxGrabbingMass) {
        engine::Debug::Log("Object is too heavy, mass > " + Text(maxGrabbingMass));
        return false;
    }
    if (body->isKinematic()) Humanoid::AdvancedHandPhysics::SetNonKinematic(hand->handRigidbody.get(), hand->colliders);
    // Takes the first handle that suits this hand, not the nearest. Its result is final: if that
    // handle is refused, the bare-body grab below is not tried.
    for (Handle* handle : body->gameObject()->GetComponentsInChildren<Handle>())
        if (Handle::CheckHand(handle, SideOf(hand))) return GrabRigidbodyHandle(hand, body, handle, rangeCheck);
    // The parenting grab destroys the body: read it first.
    const bool kinematic = body->isKinematic();
    GameObject* obj = body->gameObject();
    if (!GrabRigidbodyWithoutHandle(hand, body)) return false;
    hand->grabbedObject = obj;
    hand->grabbedRigidbody = true;
    hand->grabbedKinematicRigidbody = kinematic;
    SetGrabType(hand, HandTarget::GrabType::Palm);
    return true;
}

bool HandInteraction::GrabRigidbodyHandle(HandTarget* hand, Rigidbody* body, Handle* handle, bool rangeCheck) {
    if (!hand || !body || !handle) return false;
    HandSocket* socket = GrabSocketOf(hand);
    if (!socket) return false;
    if (handle->socket) {
        // Taking the handle out can re-create its body, so the pointer passed in may be stale and
        // is fetched again. If there is no body afterwards, the grab ends here.
        TakeOutOfSocket(handle, false);
        body = RigidbodyAbove(handle->gameObject());
        if (!body) return false;
    }
    GameObject* held = body->gameObject();
    // Read before the attach for the same reason as in GrabHandle: the body may not survive it.
    const bool kinematic = body->isKinematic();
    // The chosen handle itself: the first under its body may be another one.
    if (!socket->Attach(handle, rangeCheck)) {
        ClearGrab(hand);
        return false;
    }
    // The body's object and the handle, as the let-go needs them to end the hold.
    hand->grabbedObject = held;
    hand->grabbedHandle = handle;
    hand->grabbedRigidbody = true;
    hand->grabbedKinematicRigidbody = kinematic;
    handle->handTarget = hand;
    if (handle->pose) hand->SetPose1(handle->pose.get());
    SetGrabType(hand, HandTarget::GrabType::Palm);
    return true;
}

bool HandInteraction::GrabRigidbodyWithoutHandle(HandTarget* hand, Rigidbody* body) {
    if (BareGrabRefused(body)) return false;
    const bool kinematic = body->isKinematic();
    // Parking destroys the Rigidbody, and with it the constraints and the footing of any joints.
    // Such a body is therefore kept and tied to the hand with a joint; only a free one is parked.
    if (Jointed(body->gameObject()) || body->constraints() != engine::kConstraintsNone)
        GrabRigidbodyJoint(hand, body);
    else if (!GrabRigidbodyParenting(hand, body))
        return false;
    hand->grabbedRigidbody = true;
    hand->grabbedKinematicRigidbody = kinematic;
    return true;
}

void HandInteraction::GrabRigidbodyJoint(HandTarget* hand, Rigidbody* body) {
    using M = engine::ConfigurableJointMotion;
    Rigidbody* handBody = hand->handRigidbody.get();
    // LetGoRigidbodyJoint finds the joint by this same choice of owner, so the two must stay
    // alike.
    GameObject* owner = handBody ? handBody->gameObject() : HandBone(hand)->gameObject();
    auto* joint = owner->AddComponent<engine::ConfigurableJoint>();
    // With the six motions locked the object can neither slide nor turn in the hand. Projection
    // then pulls it back when the solver lets it drift past the small limits below.
    joint->SetXMotion(M::Locked), joint->SetYMotion(M::Locked), joint->SetZMotion(M::Locked);
    joint->SetAngularXMotion(M::Locked), joint->SetAngularYMotion(M::Locked), joint->SetAngularZMotion(M::Locked);
    joint->projectionMode = engine::JointProjectionMode::PositionAndRotation;
    joint->projectionDistance = 0.01f;
    joint->projectionAngle = 1.0f;
    if (auto* collider = body->gameObject()->GetComponentInChildren<engine::Collider>())
        joint->SetConnectedBody(collider->attachedRigidbody());
    hand->grabbedObject = body->gameObject();
}

bool HandInteraction::GrabRigidbodyParenting(HandTarget* hand, Rigidbody* body) {
    GameObject* obj = body->gameObject();
    Rigidbody* handBody = hand->handRigidbody.get();
    // Parked under the hand's Rigidbody if it has one, otherwise straight under the bone. After
    // success the body pointer is no longer valid, which is why obj was read first.
    const bool parked = handBody ? RigidbodyDisabled::ParentRigidbody(handBody, body)
                                 : RigidbodyDisabled::ParentRigidbody(HandBone(hand), body);
    if (!parked) {
        // Holding an unparked body would leave it to fall through the hand.
        engine::Debug::Log("Parenting failed");
        return false;
    }
    // While parked, the object travels with the hand, so its own sync is switched off.
    // LetGoWithoutHandle switches it on again under the same condition; the two calls have to stay
    // paired.
    if (Networking(hand) && !IsRemote(hand)) NetworkSyncSwitch::DisableNetworkSync(obj, true);
    hand->grabbedObject = obj;
    return true;
}

void HandInteraction::SetPhysicsMode(HandTarget* hand) {
    auto* physics = dynamic_cast<Humanoid::AdvancedHandPhysics*>(hand->handPhysicsComponent.get());
    if (!physics) return;
    using Mode = Humanoid::IAdvancedHandPhysics::PhysicsMode;
    // The hybrid mode is worked out anew from the hand's body and kinematicMass each time, so this
    // runs after a grab and after a let-go. Other modes are applied as configured.
    if (hand->physicsMode == Mode::HybridKinematic)
        physics->SetMode(Humanoid::AdvancedHandPhysics::DeterminePhysicsMode(hand->handRigidbody.get(), kinematicMass));
    else
        physics->SetMode(hand->physicsMode);
}

// Undoes the record after a failed attach. It does not touch the handle's link to the hand, since
// that is set only once an attach has succeeded.
void HandInteraction::ClearGrab(HandTarget* hand) {
    hand->grabbedObject = nullptr;
    hand->grabbedHandle = nullptr;
    hand->grabbedRigidbody = false;
    hand->grabbedKinematicRigidbody = false;
    SetGrabType(hand, HandTarget::GrabType::None);
}

// ---- pinch ----

bool HandInteraction::PinchRefused(HandTarget* hand, GameObject* obj) {
    // Unlike a grab, a pinch needs an empty hand: there is no two-handed pinch.
    if (!hand || !obj || hand->grabbedObject || obj->GetComponent<NoGrab>()) return true;
    Rigidbody* body = obj->GetComponent<Rigidbody>();
    // A parked object has no Rigidbody to ask, so its mass is read from the marker that replaced
    // it. An object with neither cannot be pinched.
    auto* parked = obj->GetComponent<RigidbodyDisabled>();
    if (!body && !parked) return true;
    if ((body && body->mass() > maxGrabbingMass) || (parked && parked->mass > maxGrabbingMass)) {
        engine::Debug::Log("Object is too heavy, mass > " + Text(maxGrabbingMass));
        return true;
    }
    Socket* socket = PinchSocketOf(hand);
    if (!socket) return true;
    // The handle the pinch socket will take: the body's, else the object's own.
    Handle* handle = body ? body->gameObject()->GetComponentInChildren<Handle>() : nullptr;
    if (!handle) handle = obj->GetComponentInChildren<Handle>();
    // The range is always checked here, just as PinchWithSocket does when it attaches; with a
    // looser test a pinch could be announced and then fail.
    return !handle || SocketRefuses(socket, handle, true);
}

void HandInteraction::NetworkedPinch(HandTarget* hand, GameObject* obj, bool rangeCheck) {
    if (PinchRefused(hand, obj)) return;
    auto* networking = Announcer(hand);
    if (networking) networking->Grab(hand, obj, rangeCheck, GrabType::Pinch);
    if (!LocalPinch(hand, obj, false) && networking) networking->LetGo(hand);
}

// The last argument has no name because it is ignored: the range check is fixed in
// PinchWithSocket.
bool HandInteraction::LocalPinch(HandTarget* hand, GameObject* obj, bool) { return PinchWithSocket(hand, obj); }

bool HandInteraction::PinchWithSocket(HandTarget* hand, GameObject* obj) {
    if (PinchRefused(hand, obj)) return false;
    Socket* socket = PinchSocketOf(hand);
    // The handle leaves its present holder first. If that is another hand's grab, that hand lets
    // go completely and its record ends too.
    if (Handle* handle = obj->GetComponentInChildren<Handle>(); handle && handle->socket)
        TakeOutOfSocket(handle, false);
    // The pinch socket always checks the range, whoever asked.
    if (!socket->Attach(obj->transform(), true)) return false;
    // Only the object and the kind are recorded, no handle or body flag. LetGoPinch therefore
    // works from the pinch socket and never reaches the handle steps of LetGo.
    hand->grabbedObject = obj;
    SetGrabType(hand, HandTarget::GrabType::Pinch);
    return true;
}

// ---- let go ----

void HandInteraction::CheckLetGo(HandTarget* hand) {
    Checks& c = checks();
    if (!hand || c.letGoChecking || !hand->grabbedObject) return;
    // Set for the whole check, so that a let-go which leads back here returns at once rather than
    // releasing twice.
    c.letGoChecking = true;
    const bool loose = PulledLoose(hand);
    Socket* pinch = PinchSocketOf(hand);
    // The content of the socket, not the recorded grab type, tells a pinch from a grab. A hand
    // pulled loose ends either kind, whatever the fingers do.
    if (pinch && pinch->attachedTransform) {
        if (loose || PinchInteraction::IsNotPinching(hand)) NetworkedLetGoPinch(hand);
    } else if (hand->HandCurl() < keepCurl || loose) {
        NetworkedLetGo(hand);
    }
    c.letGoChecking = false;
}

bool HandInteraction::PulledLoose(HandTarget* hand) {
    // A remote hand is released when its owner says so, never by this distance. Without a forearm
    // bone there is no length to compare with.
    if (IsRemote(hand) || !hand->hand.bone || !hand->forearm.bone) return false;
    Transform* bone = hand->hand.bone->transform.get();
    Transform* forearm = hand->forearm.bone->transform.get();
    if (!bone || !forearm) return false;
    // How far the hand has been dragged past its natural reach: with a forearm length of 0.25 and
    // 0.40 between the bones, beyond is 0.15. Exactly at the limit the hand still holds.
    const float beyond = Vector3::Distance(bone->position(), forearm->position()) - hand->forearm.bone->length;
    if (beyond <= pulledLooseDistance) return false;
    engine::Debug::Log("Pulled loose 1");
    return true;
}

void HandInteraction::NetworkedLetGo(HandTarget* hand) {
    // Announced while the grab record is still intact, since LetGo wipes it.
    if (auto* networking = Announcer(hand)) networking->LetGo(hand);
    LetGo(hand);
}

void HandInteraction::NetworkedLetGoPinch(HandTarget* hand) {
    if (auto* networking = Announcer(hand)) networking->LetGo(hand);
    LetGoPinch(hand);
}

void HandInteraction::LetGo(HandTarget* hand) {
    if (!HandBone(hand) || !hand->grabbedObject) return;
    GameObject* released = hand->grabbedObject.get();
    HandSocket* socket = GrabSocketOf(hand);
    // The hold ends before the body is looked up below: releasing can re-create a parked
    // Rigidbody, and an earlier lookup would find none and skip its velocities.
    if (socket && socket->attachedHandle)
        socket->Release(false);
    else
        LetGoWithoutHandle(hand);

    // The flag, not the lookup, decides. If the body is missing after all, LetGoRigidbody still
    // gets the call and clears the flag.
    if (hand->grabbedRigidbody)
        LetGoRigidbody(hand, released ? released->GetComponent<Rigidbody>() : nullptr);
    else if (auto* handle = dynamic_cast<Handle*>(hand->grabbedHandle.get()))
        LetGoHandle(hand, handle);

    // The tracked bodies and sensors borrowed at the grab go with it.
    if (auto* tracked = released ? released->GetComponent<TrackedRigidbody>() : nullptr) {
        if (tracked->target)
            if (auto* sensor = tracked->target->gameObject()->GetComponent<SensorComponent>())
                hand->RemoveSensorComponent(sensor);
        hand->RemoveTrackedRigidbody(tracked);
    }

    if (AvatarPhysics(hand)) {
        // First the triggers from the grab are undone using the stored list; then the list is
        // replaced by what SetKinematic returns. The other way round, the stored list would be
        // lost.
        Target::UnsetColliderToTrigger(&hand->colliders);
        hand->colliders = Humanoid::AdvancedHandPhysics::SetKinematic(hand->handRigidbody.get());
    }
    // The object still overlaps the fingers at this moment; without the pause the hand would knock
    // it away as it leaves.
    HandTarget::TmpDisableCollisions(hand, letGoCollisionPause);
    SetPhysicsMode(hand);

    if (engine::Application::isPlaying() && released) {
        hand->gameObject()->SendMessage("OnLettingGo", engine::SendMessageOptions::DontRequireReceiver);
        released->SendMessage("OnLetGo", ObjectValue(hand), engine::SendMessageOptions::DontRequireReceiver);
        if (auto* events = FindInterface<IHandGrabEvents>(released)) events->OnHandLetGo(hand);
    }
    // Cleared only now because the helpers above read grabbedObject and listeners may want it
    // during their events.
    hand->grabbedObject = nullptr;
    SetGrabType(hand, HandTarget::GrabType::None);
    hand->twoHandedGrab = false;
    // Either hand letting go ends the two-handed hold, so the flag drops on both.
    if (HandTarget* other = hand->otherHand()) other->twoHandedGrab = false;
}

void HandInteraction::LetGoPinch(HandTarget* hand) {
    // No early return for an empty record: the socket is emptied even if the object is gone, and
    // only the message to that object is skipped.
    if (!hand) return;
    GameObject* released = hand->grabbedObject.get();
    if (Socket* socket = PinchSocketOf(hand)) socket->Release(false);
    if (AvatarPhysics(hand)) Target::UnsetColliderToTrigger(&hand->colliders);
    if (engine::Application::isPlaying()) {
        hand->gameObject()->SendMessage("OnLettingGo", engine::SendMessageOptions::DontRequireReceiver);
        if (released)
            released->SendMessage("OnLetGo", ObjectValue(hand), engine::SendMessageOptions::DontRequireReceiver);
    }
    hand->grabbedObject = nullptr;
    SetGrabType(hand, HandTarget::GrabType::None);
}

void HandInteraction::LetGoWithoutHandle(HandTarget* hand) {
    GameObject* obj = hand->grabbedObject.get();
    if (!obj) return;
    // A body parked under another holder is that holder's to give back.
    Transform* bone = HandBone(hand);
    // Happens when the other hand has taken the object over. Un-parking it here would pull it out
    // of that hand, so nothing is changed.
    if (obj->GetComponent<RigidbodyDisabled>() && !obj->transform()->IsChildOf(bone)) return;
    if (obj->GetComponent<RigidbodyDisabled>()) {
        RigidbodyDisabled::UnparentRigidbody(hand->handPalm.get(), obj->transform());
        if (Networking(hand) && !IsRemote(hand)) NetworkSyncSwitch::ReenableNetworkSync(obj, true);
    } else {
        LetGoRigidbodyJoint(hand);
    }
    Rigidbody* handBody = hand->handRigidbody.get();
    // Fetched after the un-parking, which is what brings the Rigidbody back. The object takes over
    // the hand's motion instead of dropping straight down.
    if (Rigidbody* body = obj->GetComponent<Rigidbody>(); body && handBody) {
        body->SetVelocity(handBody->velocity());
        body->SetAngularVelocity(handBody->angularVelocity());
    }
}

void HandInteraction::LetGoRigidbody(HandTarget* hand, Rigidbody* body) {
    if (body) {
        GameObject* held = hand->grabbedObject.get();
        Rigidbody* handBody = hand->handRigidbody.get();
        // Only joints that connect the held object to this hand are destroyed; a hinge to a door
        // frame, for example, stays.
        if (held && handBody)
            for (engine::Joint* joint : held->GetComponents<engine::Joint>())
                if (joint->connectedBody() == handBody) engine::Object::Destroy(joint);
        // The tracked velocity of the hand replaces what LetGoWithoutHandle may have set from the
        // hand's Rigidbody, so a throw follows the real movement of the hand.
        body->SetVelocity(hand->hand.velocity);
        body->SetAngularVelocity(hand->hand.angularVelocity);
        if (auto* handle = dynamic_cast<Handle*>(hand->grabbedHandle.get())) LetGoHandle(hand, handle);
    }
    hand->grabbedRigidbody = false;
}

void HandInteraction::LetGoRigidbodyJoint(HandTarget* hand) {
    Rigidbody* handBody = hand->handRigidbody.get();
    GameObject* owner = handBody ? handBody->gameObject() : HandBone(hand)->gameObject();
    // Clears the joints from the object that GrabRigidbodyJoint chose as owner. Destruction takes
    // effect at the end of the frame, so they can still be found until then.
    for (engine::Joint* joint : owner->GetComponents<engine::Joint>()) engine::Object::Destroy(joint);
}

void HandInteraction::LetGoHandle(HandTarget* hand, Handle* handle) {
    if (engine::Application::isPlaying())
        handle->gameObject()->SendMessage("OnLetGo", ObjectValue(hand),
                                          engine::SendMessageOptions::DontRequireReceiver);
    // Both ends of the link are cut together, so neither the handle nor the hand keeps naming the
    // other.
    handle->handTarget = nullptr;
    hand->grabbedHandle = nullptr;
    // A hand target that was attached to the handle returns to its avatar; true keeps its world
    // pose, so it does not jump.
    if (hand->transform()->parent() == handle->transform() && hand->humanoid)
        hand->transform()->SetParent(hand->humanoid->transform(), true);
    if (handle->pose) hand->poseMixer_.Remove(handle->pose.get());
}

// ---- placing a hand on a handle ----

void HandInteraction::GetGrabPosition(HandTarget* hand, const Vector3& targetPosition, const Quaternion& targetRotation,
                                      Vector3& handPosition, Quaternion& handRotation) {
    Transform* bone = HandBone(hand);
    Transform* palm = hand->handPalm.get();
    if (!bone || !palm || !hand->hand.target) {
        // Without a bone, palm or target the offset is unknown, and the hand is simply put where
        // the handle is.
        handPosition = targetPosition, handRotation = targetRotation;
        return;
    }
    // Undoes the palm's rotation relative to the bone, then converts from bone to target
    // orientation, so that the palm and not the wrist ends up aligned with the handle.
    handRotation = targetRotation * (Quaternion::Inverse(palm->localRotation()) * hand->hand.bone->toTargetRotation);
    const Vector3 world = bone->TransformVector(palm->localPosition());
    const Vector3 v = hand->hand.target->transform->InverseTransformVector(world);
    // Steps back by the distance from bone to palm. With no rotations, scale 1, the palm at (0, 0,
    // 0.1) from the bone and the handle at (1, 1, 1), the hand goes to (1, 1, 0.9).
    handPosition = targetPosition + handRotation * (-v);
}

void HandInteraction::GetGrabPosition(HandTarget* hand, Handle* handle, Vector3& handPosition,
                                      Quaternion& handRotation) {
    GetGrabPosition(hand, handle->worldPosition(), handle->worldRotation(), handPosition, handRotation);
}

void HandInteraction::MoveHandBoneToHandle(HandTarget* hand, Handle* handle) {
    Transform* bone = HandBone(hand);
    Transform* palm = hand->handPalm.get();
    if (!bone || !palm || !handle) return;
    using G = Handle::GrabType;
    // The turn comes first: the palm hangs from the bone and moves with it, so the distance used
    // for the position below is right only after turning.
    if (handle->grabType == G::DefaultGrab || handle->grabType == G::BarGrab)
        bone->SetRotation(handle->worldRotation() * Quaternion::Inverse(palm->localRotation()));
    // A ball grab is placed but not turned, since a ball can be held from any direction. Other
    // grab kinds leave the bone where it is.
    if (handle->grabType == G::DefaultGrab || handle->grabType == G::BarGrab || handle->grabType == G::BallGrab)
        bone->SetPosition(handle->worldPosition() + (bone->position() - palm->position()));
}

void HandInteraction::MoveHandTargetToHandle(HandTarget* hand, Handle* handle) {
    if (!hand || !handle || !hand->hand.bone) return;
    // The inner product is the palm's rotation as seen from the hand; its inverse, applied to the
    // handle's rotation, gives the target rotation that lays the palm on the handle.
    const Quaternion rotation =
        handle->worldRotation() *
        Quaternion::Inverse(Quaternion::Inverse(hand->hand.bone->targetRotation()) * hand->palmRotation());
    hand->transform()->SetRotation(rotation);
    // The palm offset is turned by the new rotation, not the old one, before it is subtracted,
    // which brings the palm onto the handle's position.
    hand->transform()->SetPosition(handle->worldPosition() - rotation * hand->localPalmPosition());
}

void HandInteraction::MoveAndGrabHandle(HandTarget* hand, Handle* handle) {
    if (!hand || !handle) return;
    // Moved first, because the grab measures targetToHandle from where the hand target stands at
    // that moment.
    MoveHandTargetToHandle(hand, handle);
    GrabHandle(hand, handle);
}

// Writes the record on both sides and sets the pose, without a socket attach, an announcement or
// events. Both arguments must exist; MoveAndGrabHandle has tested them.
void HandInteraction::GrabHandle(HandTarget* hand, Handle* handle) {
    hand->grabbedHandle = handle;
    hand->targetToHandle = hand->transform()->InverseTransformPoint(handle->worldPosition());
    hand->grabbedObject = handle->gameObject();
    handle->handTarget = hand;
    if (handle->pose) hand->SetPose1(handle->pose.get());
}

} // namespace Kardel
