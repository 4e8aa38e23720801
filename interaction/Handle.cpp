/*
 * Describes a place where an object can be held: how it is gripped, by which hand, and which
 * events it carries. Scene data fills the fields through Register, the closest-handle searches
 * pick a handle for a hand, and the Create functions make one on an object at run time. The socket
 * reference is the source for whether the handle is held; UpdateGrabbed turns it into isHeld and
 * the grab event. HandleView offers the same data to code that knows only the interface.
 */
#include "interaction/Handle.h"

#include <limits>

#include "avatar/events/EventReader.h"
#include "avatar/pawn/PawnHand.h"
#include "avatar/poses/Pose.h"
#include "avatar/targets/HandTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/Socket.h"

namespace Kardel {

using engine::Quaternion;
using engine::Vector3;

VQ_DEFINE_TYPE(Handle)
VQ_DEFINE_TYPE(NoGrab)
VQ_DEFINE_TYPE(BallHandle)
VQ_DEFINE_TYPE(BarHandle)

void Handle::Register(engine::TypeInfo& type) {
    type.EnumField("grabType", &Handle::grabType,
                   {"DefaultGrab", "BarGrab", "BallGrab", "RailGrab", "AnyGrab", "NoGrab"});
    type.Field("sticky", &Handle::sticky);
    type.Field("range", &Handle::range);
    // Both event fields go through reader methods, which get the scene links along with the JSON.
    type.JsonField("inputEvents", &Handle::ReadInputEvents);
    type.EnumField("hand", &Handle::hand, {"Both", "Left", "Right"});
    type.Asset("pose", &Handle::pose);
    type.JsonField("grabbedEvent", &Handle::ReadGrabbedEvent);
    type.Method("ReleaseFromSocket", &Handle::ReleaseFromSocket);
}

bool Handle::ReadInputEvents(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadControllerLists(json, inputEvents, links, this);
}

bool Handle::ReadGrabbedEvent(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadEvents(json, grabbedEvent, links, this);
}

Handle::Handle() {
    static const char* const labels[10] = {"Vertical", "Horizontal", "Stick Button", "Button 1",  "Button 2",
                                           "Button 3", "Button 4",   "Trigger 1",    "Trigger 2", "Option"};
    // A handler's number equals its place in the array, so the order of the labels decides which
    // input each entry is shown as.
    for (int i = 0; i < 10; ++i) inputEvents[i] = ControllerEventHandlers(i, labels[i]);
    grabbedEvent.label = "Grab Event";
    grabbedEvent.tooltip = "Call functions using the grabbing status\nParameter: the grabbed object";
    grabbedEvent.eventTypeLabels = {"Nothing",           "On Grab Start",  "On Let Go", "While Holding",
                                    "While Not Holding", "On Grab Change", "Always"};
}

// Copies only the configured fields. The socket, handTarget and isHeld are left out, so a copy
// starts unheld even when its source is in a hand. A new configurable field has to be added to
// this list or copies lose it.
Handle::Handle(const Handle& other)
    : engine::Behaviour(other), grabType(other.grabType), sticky(other.sticky), range(other.range),
      inputEvents(other.inputEvents), hand(other.hand), pose(other.pose), grabbedEvent(other.grabbedEvent) {}

// The unchecked cast is valid only because the view is a base of Handle; a HandleView that is not
// part of a Handle would make it undefined behaviour.
Handle* HandleView::self() { return static_cast<Handle*>(this); }
const Handle* HandleView::self() const { return static_cast<const Handle*>(this); }
engine::Component* HandleView::component() { return self(); }
bool HandleView::sticky() const { return self()->sticky; }
std::array<ControllerEventHandlers, 10>& HandleView::inputEvents() { return self()->inputEvents; }
ISocket* HandleView::socket() const {
    Socket* s = self()->socket.get();
    return s ? s->asInterface() : nullptr;
}
Humanoid::Pose* HandleView::pose() const { return self()->pose.get(); }

// Gives null both for a null interface and for one whose component is not a Handle.
Handle* Handle::From(IHandle* handle) { return handle ? dynamic_cast<Handle*>(handle->component()) : nullptr; }

Vector3 Handle::worldPosition() const { return transform()->position(); }
Quaternion Handle::worldRotation() const { return transform()->rotation(); }
Vector3 Handle::TranslationTo(const Vector3& position) const { return position - worldPosition(); }
// The result is applied from the left: multiplied with the handle's rotation it gives orientation.
// From 30 to 90 degrees about one axis it is a turn of 60.
Quaternion Handle::RotationTo(const Quaternion& orientation) const {
    return orientation * Quaternion::Inverse(worldRotation());
}

namespace {
// Compares squared distances, which keeps the order without a square root: 2 and 3 compare as 4
// and 9. Returns null when the list is empty or no handle fits the hand.
Handle* Closest(const std::vector<Handle*>& handles, const Vector3& position, bool anyHand, Handle::Hand hand) {
    Handle* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Handle* h : handles) {
        if (!anyHand && !Handle::CheckHand(h, hand)) continue;
        const float d = (h->worldPosition() - position).sqrMagnitude();
        if (d < bestDistance) { // equal distances keep the first
            best = h;
            bestDistance = d;
        }
    }
    return best;
}
} // namespace

Handle* Handle::GetClosestHandle(engine::Transform* transform, const Vector3& position) {
    if (!transform) return nullptr;
    return Closest(transform->gameObject()->GetComponentsInChildren<Handle>(), position, true, Hand::Both);
}

// A fitting handle below the transform wins even if one on a parent is nearer; the parents are
// searched only when nothing below fits.
Handle* Handle::GetClosestHandle(engine::Transform* transform, const Vector3& position, Hand hand) {
    if (!transform) return nullptr;
    if (Handle* below = GetClosestHandle(transform->gameObject()->GetComponentsInChildren<Handle>(), position, hand))
        return below;
    return GetClosestHandle(transform->gameObject()->GetComponentsInParent<Handle>(), position, hand);
}

Handle* Handle::GetClosestHandle(const std::vector<Handle*>& handles, const Vector3& position, Hand hand) {
    return Closest(handles, position, false, hand);
}

// The match is not symmetric. A handle marked Both fits either hand, but asking with Hand::Both
// finds only handles marked Both and not a Left one, which is why the search for any hand skips
// this check.
bool Handle::CheckHand(const Handle* handle, Hand hand) {
    return handle && (handle->hand == hand || handle->hand == Hand::Both);
}

// Passes false for releaseSticky, so a sticky handle can stay in its socket after this call.
void Handle::ReleaseFromSocket() {
    if (Socket* holder = socket.get()) holder->Release(false);
}

namespace {
// A handle tied to a hand target speaks for that hand's body. If that hand has none the result is
// null, with no fallback to the parents.
engine::Rigidbody* KinematicBodyOf(const Handle* handle) {
    if (handle->handTarget) return handle->handTarget->handRigidbody.get();
    return handle->gameObject()->GetComponentInParent<engine::Rigidbody>();
}
} // namespace

// False also when there is no body at all, so false does not prove a moving body.
bool Handle::rigidbodyIsKinematic() const {
    engine::Rigidbody* body = KinematicBodyOf(this);
    return body && body->isKinematic();
}

void Handle::SetRigidbodyIsKinematic(bool value) {
    if (engine::Rigidbody* body = KinematicBodyOf(this)) body->SetIsKinematic(value);
}

Handle* Handle::Create(engine::GameObject* obj, const Vector3& handPosition, const Quaternion& handRotation) {
    auto* child = engine::GameObject::Create("Handle");
    child->transform()->SetParent(obj->transform(), false);
    child->transform()->SetLocalRotation(handRotation * obj->transform()->rotation());
    // The hand position is in world space and is converted to the parent's space: for an
    // unrotated, unscaled object at x = 2 and a hand at 2.5, the local x is 0.5.
    child->transform()->SetLocalPosition(obj->transform()->InverseTransformPoint(handPosition));
    auto* handle = child->AddComponent<Handle>();
    handle->grabType = GrabType::BarGrab;
    return handle;
}

Handle* Handle::Create(engine::GameObject* obj, Humanoid::HandTarget* handTarget) {
    if (!obj || !handTarget) return nullptr;
    Handle* handle = Create(obj, handTarget->palmPosition(), handTarget->palmRotation());
    // From here on the kinematic calls act on this hand's body instead of a body among the
    // parents.
    handle->handTarget = handTarget;
    return handle;
}

// Leaves handTarget unset, so the kinematic calls use the body found among the parents.
Handle* Handle::Create(engine::GameObject* obj, Pawn::PawnHand* hand) {
    if (!obj || !hand) return nullptr;
    return Create(obj, hand->transform()->position(), hand->transform()->rotation());
}

// Takes the state from the socket at the moment of the call. The event's value is the holder's
// object, or null when nothing holds the handle.
void Handle::UpdateGrabbed() {
    Socket* holder = socket.get();
    isHeld = holder != nullptr;
    grabbedEvent.SetValue(holder ? holder->gameObject() : nullptr);
}

} // namespace Kardel
