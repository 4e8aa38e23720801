/*
 * Lets a tracked hand touch, hold and release objects. StartTarget gives the hand a kinematic
 * body, colliders and a grab socket; with physics off, the trigger callbacks then note the touched
 * object that GrabTouchedObject picks up. Grab holds it by its closest handle through the socket,
 * or else by parenting its rigidbody, and Announce tells the network, the hand and the object.
 * LetGo undoes whichever way was used. A set grabbedObject is what marks the hand as holding, so
 * it is written only after a hold has succeeded and cleared last on release.
 */
#include "avatar/pawn/PawnHand.h"

#include "avatar/neighbours/ControllerInputLists.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/pawn/IHandGrabEvents.h"
#include "avatar/pawn/PawnControl.h"
#include "engine/core/Debug.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/xr/XRSettings.h"

namespace Kardel {
// Defined here because the cast needs the complete PawnHand type. Null when the sensor's target is
// something else.
Pawn::PawnHand* ControllerSensor::controllerTarget() const { return dynamic_cast<Pawn::PawnHand*>(target.get()); }
} // namespace Kardel

namespace Kardel::Pawn {

VQ_DEFINE_TYPE(PawnHand)

namespace {
// The parts are stored as plain components and cast to their interface on each use. Null when the
// reference is empty or the component lacks the interface.
template <class I>
I* As(const engine::Ref<engine::Component>& c) {
    return dynamic_cast<I*>(c.get());
}
} // namespace

void PawnHand::Register(engine::TypeInfo& type) {
    type.Field("physics", &PawnHand::physics);
    type.Method("GrabTouchedObject", &PawnHand::GrabTouchedObject);
    // The template arguments pick the overload that takes just the object, and for LetGo the one
    // without arguments.
    type.Method<PawnHand, void, engine::GameObject*>("Grab", &PawnHand::Grab);
    type.Method<PawnHand, void>("LetGo", &PawnHand::LetGo);
}

PawnHand::PawnHand() : engineController(TrackingFactories::NewEngineController()) {}

// The copy gets a controller of its own, so the two hands do not share one sensor. The grab state
// is not taken over.
PawnHand::PawnHand(const PawnHand& other)
    : Target(other), controllerRigidbody(other.controllerRigidbody), side(other.side), outward(other.outward),
      engineController(TrackingFactories::NewEngineController()), physics(other.physics), _pawn(other._pawn) {
    engineController->enabled = other.engineController->enabled;
}

PawnControl* PawnHand::pawn() const { return _pawn.get(); }
void PawnHand::SetPawn(PawnControl* pawn) { _pawn = pawn; }
ISocket* PawnHand::grabSocket() const { return As<ISocket>(grabSocket_); }
IHandle* PawnHand::grabbedHandle() const { return As<IHandle>(grabbedHandle_); }
IHybridPhysics* PawnHand::controllerPhysics() const { return As<IHybridPhysics>(controllerPhysics_); }

// Null without a pawn or when the pawn lacks that hand, so callers check it.
PawnHand* PawnHand::otherController() const {
    PawnControl* p = pawn();
    if (!p) return nullptr;
    return isLeft() ? p->rightHandTarget() : p->leftHandTarget();
}

// Places the hand beside the capsule at half its height: radius 0.3 and height 2.0 put the left
// hand at (-0.3, 1.0, 0), the same spot as without a capsule. The hand knows its pawn afterwards,
// but the pawn's own target is set separately through SetLeftHandTarget or SetRightHandTarget.
PawnHand* PawnHand::Create(PawnControl* pawn, Side side) {
    const bool left = side == Side::Left;
    engine::GameObject* go = engine::GameObject::Create(left ? "Left Hand" : "Right Hand");
    go->transform()->SetParent(pawn->transform(), false);
    if (auto* cc = pawn->GetComponent<engine::CharacterController>())
        go->transform()->SetLocalPosition({left ? -cc->radius() : cc->radius(), cc->height() * 0.5f, 0.0f});
    else
        go->transform()->SetLocalPosition({left ? -0.3f : 0.3f, 1.0f, 0.0f});
    go->transform()->SetLocalRotation(engine::Quaternion::identity);
    auto* hand = go->AddComponent<PawnHand>();
    hand->SetPawn(pawn);
    hand->side = side;
    hand->outward = left ? engine::Vector3{-1, 0, 0} : engine::Vector3{1, 0, 0};
    return hand;
}

ISocket* PawnHand::CreateGrabSocket(PawnHand* hand) {
    engine::GameObject* go = engine::GameObject::Create("Grab Socket");
    go->transform()->SetParent(hand->transform(), false);
    go->transform()->SetLocalPosition(engine::Vector3::zero);
    go->transform()->SetLocalRotation(engine::Quaternion::identity);
    return InteractionParts::AddControllerSocket(go, hand);
}

// Searches the scene for the pawn that lists this hand on its side, not the stored _pawn. If
// several do, the last one found wins.
PawnControl* PawnHand::GetPawn() const {
    PawnControl* found = nullptr;
    for (PawnControl* p : engine::FindObjectsOfType<PawnControl>())
        if ((isLeft() ? p->leftHandTarget() : p->rightHandTarget()) == this) found = p;
    return found;
}

void PawnHand::InitTarget() {
    InitSensors();
    // StartTarget makes the same test, so whichever runs first creates the socket and the other
    // keeps it.
    if (!grabSocket()) {
        ISocket* socket = CreateGrabSocket(this);
        grabSocket_ = socket ? socket->component() : nullptr;
    }
}

void PawnHand::StartTarget() {
    // Any stored value other than Left is treated as Right from here on.
    side = side == Side::Left ? Side::Left : Side::Right;
    // Without XR the hand is switched off and the rest of the set-up is skipped, so it has no body
    // from here.
    if (!engine::XRSettings::enabled()) {
        gameObject()->SetActive(false);
        return;
    }
    InitSensors();
    if (PawnControl* p = pawn()) SetShowRealObjects(p->showRealObjects);
    CheckRigidbody();
    CheckColliders();
    if (!grabSocket()) {
        ISocket* socket = CreateGrabSocket(this);
        grabSocket_ = socket ? socket->component() : nullptr;
    }
    if (physics) {
        // A physics component already on the object is reused before a new one is added.
        IHybridPhysics* found = InteractionParts::FindHybridPhysics(gameObject());
        if (!found) found = InteractionParts::AddControllerPhysics(this);
        controllerPhysics_ = dynamic_cast<engine::Component*>(found);
    }
}

void PawnHand::CheckRigidbody() {
    engine::Rigidbody* rb = GetComponent<engine::Rigidbody>();
    if (!rb) rb = gameObject()->AddComponent<engine::Rigidbody>();
    // The hand is placed by tracking, so forces and gravity must not move it. Grabbing parents
    // objects to this body, and releasing reads its velocity.
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    controllerRigidbody = rb;
}

void PawnHand::CheckColliders() {
    std::vector<engine::Collider*> colliders = GetComponentsInChildren<engine::Collider>();
    if (colliders.empty()) colliders = GenerateColliders();
    // OnTriggerStay needs triggers to notice touched objects; with physics on the colliders stay
    // as they are.
    if (!physics)
        for (engine::Collider* c : colliders) c->SetIsTrigger(true);
}

std::vector<engine::Collider*> PawnHand::GenerateColliders() {
    auto* sphere = gameObject()->AddComponent<engine::SphereCollider>();
    // The centre lies about 0.085 from the hand's origin, less than the 0.1 radius, so the origin
    // is inside the sphere.
    sphere->SetCenter({0.0f, -0.06f, -0.06f});
    sphere->SetRadius(0.1f);
    return {sphere};
}

void PawnHand::StartSensors() { engineController->Start(transform()); }
void PawnHand::UpdateSensors() { engineController->Update(); }

void PawnHand::UpdateTarget() {
    PawnControl* p = pawn();
    // A remote pawn's hands must not follow the local controller.
    if (engine::XRSettings::enabled() && p && !p->isRemote && engineController) UpdateSensors();
}

engine::Vector3 PawnHand::GetSocketPosition() const {
    engine::Transform* sensor = engineController ? engineController->sensorTransform.get() : nullptr;
    ISocket* socket = grabSocket();
    // The socket's offset is applied at the sensor when there is one, giving the place the socket
    // has on the controller even where the hand itself lags behind. Without a socket the offset is
    // zero.
    engine::Vector3 local = socket ? socket->component()->transform()->localPosition() : engine::Vector3::zero;
    return sensor ? sensor->TransformPoint(local) : transform()->TransformPoint(local);
}

void PawnHand::OnTriggerStay(engine::Collider* other) {
    if (physics || !other) return;
    // Notes the object that owns the rigidbody, not the collider's own; colliders without a body
    // are ignored. With several in reach, the last one reported counts.
    if (engine::Rigidbody* rb = other->attachedRigidbody()) touchedObject = rb->gameObject();
}

void PawnHand::OnTriggerExit(engine::Collider*) {
    // Clears whichever collider left; an object still in touch is noted again by its next
    // OnTriggerStay.
    if (!physics) touchedObject = nullptr;
}

void PawnHand::GrabTouchedObject() {
    if (touchedObject) Grab(touchedObject.get(), false);
}

void PawnHand::Grab(engine::GameObject* obj, bool rangeCheck) {
    if (!obj) return;
    engine::Debug::Log(ToString() + " grabs " + obj->ToString());
    // Tested first, because an object in the other hand must be taken by a handle and never by
    // parenting it away.
    if (AlreadyGrabbedWithOtherController(this, obj)) {
        Grab2(this, obj);
    } else {
        engine::Rigidbody* objRigidbody = obj->GetComponentInParent<engine::Rigidbody>();
        IHandle* handle = InteractionParts::GetClosestHandle(obj->transform(), transform()->position());
        if (handle)
            GrabHandle(this, objRigidbody, handle, rangeCheck);
        else if (objRigidbody)
            GrabRigidbodyWithoutHandle(this, objRigidbody);
    }
    // Each path can refuse, for example for a heavy body, and a grab that took nothing is not
    // announced.
    if (!grabbedObject) return;
    Announce(obj);
}

void PawnHand::Announce(engine::GameObject* obj) {
    PawnControl* p = pawn();
    // Only the local pawn reports its grabs; a remote one repeating them would send them round
    // again.
    if (p && !p->isRemote)
        if (IPawnNetworking* networking = p->networking()) networking->Grab(this, obj, false);
    if (physics)
        if (IHybridPhysics* hp = controllerPhysics()) hp->SetCollidersToTrigger();
    engine::GameObject* held = grabbedObject.get();
    gameObject()->SendMessage("OnGrabbing", engine::Value(engine::Ref<engine::Object>(held)),
                              engine::SendMessageOptions::DontRequireReceiver);
    if (!held) return;
    // The first component with the interface is told, and later ones on the same object are not.
    // This is the held object, which can be a parent of the obj sent to the network.
    for (engine::Component* c : held->GetComponents())
        if (auto* events = dynamic_cast<IHandGrabEvents*>(c)) {
            events->OnHandGrabbed(this);
            break;
        }
}

// Climbs from body to body. A cup parented to the other hand is kinematic, so the walk goes on to
// the body above it, finds the other hand and returns true. A body that is not kinematic, or an
// object without one, ends the walk with false.
bool PawnHand::AlreadyGrabbedWithOtherController(PawnHand* hand, engine::GameObject* obj) {
    PawnHand* other = hand->otherController();
    // The depth limit guarantees an end even for an endless chain.
    for (int depth = 0; other && obj && depth < 256; ++depth) {
        if (obj->transform() == other->transform()) return true;
        engine::Rigidbody* rb = obj->GetComponent<engine::Rigidbody>();
        if (!rb || !rb->isKinematic()) return false;
        engine::Transform* parent = rb->transform()->parent();
        if (!parent) return false;
        engine::Rigidbody* rb2 = parent->gameObject()->GetComponentInParent<engine::Rigidbody>();
        if (!rb2) return false;
        obj = rb2->gameObject();
    }
    return false;
}

void PawnHand::Grab2(PawnHand* hand, engine::GameObject* obj) {
    engine::Debug::Log("Grab2 " + obj->ToString());
    IHandle* handle = InteractionParts::GetClosestHandle(obj->transform(), hand->transform()->position());
    // A second hand needs a handle; without one the object stays with the first hand alone.
    if (!handle) return;
    engine::Rigidbody* objRigidbody = handle->component()->gameObject()->GetComponentInParent<engine::Rigidbody>();
    if (!objRigidbody) return;
    if (!GrabHandle(hand, objRigidbody, handle, false)) return;
    // The flag goes on the hand that held the object first, and only once this hand has its
    // handle.
    if (PawnHand* other = hand->otherController()) other->twoHandedGrab = true;
}

bool PawnHand::GrabHandle(PawnHand* hand, engine::Rigidbody* objRigidbody, IHandle* handle, bool rangeCheck) {
    engine::Debug::Log("GrabHandle " + handle->component()->ToString());
    // The whole rigid object counts as held, not just the part with the handle; a handle without a
    // body counts by itself.
    engine::GameObject* target = objRigidbody ? objRigidbody->gameObject() : handle->component()->gameObject();
    if (objRigidbody && objRigidbody->isKinematic()) {
        engine::Debug::Log("Grab Kinematic Rigidbody Handle");
        // LetGo brings the hand's physics back with SetHybridKinematic.
        if (IHybridPhysics* hp = hand->controllerPhysics()) hp->SetNonKinematic();
    }
    if (ISocket* from = handle->socket()) {
        engine::Debug::Log("Grab from socket");
        // The handle has to leave its present socket, such as the other hand's, before this one
        // can take it.
        from->Release(false);
    }
    ISocket* socket = hand->grabSocket();
    // Only a held handle is recorded: a refused attach leaves the hand free.
    if (!socket || !socket->Attach(handle->component()->transform(), rangeCheck)) {
        engine::Debug::LogWarning(hand->ToString() + ": the grab socket did not take " +
                                  handle->component()->ToString() + "; nothing is held");
        return false;
    }
    hand->grabbedObject = target;
    hand->grabbedHandle_ = handle->component();
    return true;
}

void PawnHand::GrabRigidbodyWithoutHandle(PawnHand* hand, engine::Rigidbody* objRigidbody) {
    // A mass of exactly maxGrabbingMass is still accepted.
    if (objRigidbody->mass() > maxGrabbingMass) {
        char text[64];
        // %g prints 10 as "10", where std::to_string would give "10.000000".
        std::snprintf(text, sizeof text, "%g", maxGrabbingMass);
        engine::Debug::Log(std::string("Object is too heavy, mass > ") + text);
        return;
    }
    // The flag tells LetGo that a body was parented, so it stays unset after a refusal.
    if (GrabRigidbodyParenting(hand, objRigidbody)) hand->grabbedRigidbody = true;
}

bool PawnHand::GrabRigidbodyParenting(PawnHand* hand, engine::Rigidbody* objRigidbody) {
    engine::Debug::Log("GrabRigidbodyParenting " + objRigidbody->ToString());
    engine::GameObject* obj = objRigidbody->gameObject();
    if (!InteractionParts::ParentRigidbody(hand->controllerRigidbody.get(), objRigidbody)) {
        engine::Debug::LogWarning(hand->ToString() + ": " + obj->ToString() +
                                  " could not be parented; nothing is held");
        return false;
    }
    hand->grabbedObject = obj;
    return true;
}

void PawnHand::LetGo(PawnHand* hand) {
    if (!hand->grabbedObject) return;
    PawnControl* p = hand->pawn();
    // Sent while grabbedObject and the hold are still in place.
    if (p && !p->isRemote)
        if (IPawnNetworking* networking = p->networking()) networking->LetGo(hand);
    ISocket* socket = hand->grabSocket();
    // An attached handle shows that the hold went through the socket; otherwise the object was
    // parented and needs its body restored.
    if (socket && socket->attachedHandle())
        socket->Release(false);
    else
        LetGoWithoutHandle(hand);
    if (hand->grabbedRigidbody) LetGoRigidbody(hand);
    if (hand->physics)
        if (IHybridPhysics* hp = hand->controllerPhysics()) {
            hp->UnsetCollidersToTrigger();
            hp->SetHybridKinematic();
        }
    // Both messages go out before the fields are cleared, so receivers can still see what the hand
    // held.
    engine::GameObject* held = hand->grabbedObject.get();
    hand->gameObject()->SendMessage("OnLettingGo", engine::SendMessageOptions::DontRequireReceiver);
    if (held)
        held->SendMessage("OnLetGo", engine::Value(engine::Ref<engine::Object>(hand)),
                          engine::SendMessageOptions::DontRequireReceiver);
    hand->twoHandedGrab = false;
    hand->grabbedObject = nullptr;
    hand->grabbedHandle_ = nullptr;
    // Either hand letting go ends the two-handed grab, so both flags are cleared.
    if (PawnHand* other = hand->otherController()) other->twoHandedGrab = false;
}

void PawnHand::LetGoWithoutHandle(PawnHand* hand) {
    // Reads grabbedObject, so it must run before LetGo clears it.
    engine::Rigidbody* restored = InteractionParts::EnableRigidbody(hand->grabbedObject->transform());
    if (hand->controllerRigidbody && restored) {
        // The object takes on the hand's motion, which is what makes throwing work; if no body
        // comes back there is nothing to set.
        restored->SetVelocity(hand->controllerRigidbody->velocity());
        restored->SetAngularVelocity(hand->controllerRigidbody->angularVelocity());
    }
}

// Only drops the mark; the body itself was already restored by LetGoWithoutHandle.
void PawnHand::LetGoRigidbody(PawnHand* hand) {
    engine::Debug::Log("LetGoRigidbody");
    hand->grabbedRigidbody = false;
}

// Redirects the hand's links to its pawn, body, socket and physics into the copied tree.
void PawnHand::RemapReferences(const engine::ObjectRemap& remap) {
    remap(_pawn);
    remap(controllerRigidbody);
    remap(grabSocket_);
    remap(controllerPhysics_);
}

} // namespace Kardel::Pawn
