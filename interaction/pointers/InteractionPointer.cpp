/*
 * Turns the forward ray of an object into a focus object, a placed focus point and UI events.
 * Awake takes a slot in the scene's InteractionModule, Start sizes the curve buffer, and Update
 * then runs one cast per frame. The cast methods write objectInFocus and move the focus point;
 * UpdateFocus compares objectInFocus with previousObjectInFocus to raise exit and enter, while
 * Click, the dwell click and ApplyForce act on whatever objectInFocus holds at that moment. UI
 * events travel with the event data of the pointer's slot, whereas focusEvent, focusPointEvent and
 * clickEvent are set without needing one.
 */
#include "interaction/pointers/InteractionPointer.h"

#include <cmath>

#include "avatar/humanoid/HumanoidControl.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "interaction/pointers/InteractionModule.h"

namespace Kardel {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
namespace EE = engine::ExecuteEvents;

VQ_DEFINE_TYPE(InteractionPointer)

void InteractionPointer::Register(engine::TypeInfo& type) {
    // The casts choose one overload of Click and of ActivateClick each; a plain member pointer
    // would be ambiguous and would not compile. Renaming a member in C++ does not change the name
    // string it is registered under.
    type.Field("active", &InteractionPointer::active)
        .Field("timedClick", &InteractionPointer::timedClick)
        .Field("focusPointObj", &InteractionPointer::focusPointObj)
        .Field("rayType", &InteractionPointer::rayType)
        .Field("maxDistance", &InteractionPointer::maxDistance)
        .Field("resolution", &InteractionPointer::resolution)
        .Field("speed", &InteractionPointer::speed)
        .Field("radius", &InteractionPointer::radius)
        .Method("Click", static_cast<void (InteractionPointer::*)(bool)>(&InteractionPointer::Click))
        .Method("Click", static_cast<void (InteractionPointer::*)()>(&InteractionPointer::Click))
        .Method("Activation", &InteractionPointer::Activation)
        .Method("ActivateClick", static_cast<void (InteractionPointer::*)(bool)>(&InteractionPointer::ActivateClick))
        .Method("LaunchRigidbody", &InteractionPointer::LaunchRigidbody)
        .Method("LaunchPrefab", &InteractionPointer::LaunchPrefab)
        .Method("ApplyForce", &InteractionPointer::ApplyForce);
}

namespace {
// Null when no HumanoidControl is found, in which case the creation methods below make a separate
// host object.
Humanoid::HumanoidControl* NearestHumanoid(const engine::Component& component) {
    return component.gameObject()->GetComponentInParent<Humanoid::HumanoidControl>(true);
}

// The rotation looking along the direction, or none when it is zero.
Quaternion Facing(const Vector3& direction, const Vector3& up = Vector3::up) {
    // A zero vector has no direction to look along, so it never reaches LookRotation.
    if (direction.sqrMagnitude() == 0.0f) return Quaternion::identity;
    return Quaternion::LookRotation(direction, up);
}
} // namespace

InteractionPointer::InteractionPointer() {
    focusEvent.label = "Focus Event";
    focusEvent.tooltip = "Call functions using the current focus\nParameter: the Object in Focus";
    focusPointEvent.label = "Focus Point Event";
    focusPointEvent.tooltip =
        "Call functions using the current focus point\nParameter: the position of the focus point";
    clickEvent.label = "Click Event";
    clickEvent.tooltip = "Call functions using the clicking status\nParameter: the Object in Focus when clicking";
}

// Copies the settings and event lists only. The slot number, module, line, curve and focus history
// keep their defaults, so the copy does not raise events through the original's slot; its own
// Awake and Start fill them in.
InteractionPointer::InteractionPointer(const InteractionPointer& other)
    : engine::Behaviour(other), active(other.active), timedClick(other.timedClick), focusPointObj(other.focusPointObj),
      rayType(other.rayType), maxDistance(other.maxDistance), resolution(other.resolution), speed(other.speed),
      radius(other.radius), focusEvent(other.focusEvent), focusPointEvent(other.focusPointEvent),
      clickEvent(other.clickEvent), activeEvent(other.activeEvent) {}

InteractionPointer::~InteractionPointer() = default;

// Points the two references at their counterparts according to the remap, after the base class has
// handled its own.
void InteractionPointer::RemapReferences(const engine::ObjectRemap& remap) {
    engine::Behaviour::RemapReferences(remap);
    remap(focusPointObj), remap(objectInFocus);
}

InteractionPointer* InteractionPointer::Add(Transform* parentTransform, PointerType pointerType) {
    GameObject* pointerObject = GameObject::Create("Interaction Pointer");
    // Inactive until the pointer has its focus point, so that its creation step sees it.
    pointerObject->SetActive(false);
    pointerObject->transform()->SetParent(parentTransform, false);
    pointerObject->transform()->SetLocalPositionAndRotation(Vector3::zero, Quaternion::identity);
    GameObject* focusPoint = GameObject::Create("FocusPoint");
    focusPoint->transform()->SetParent(pointerObject->transform(), false);
    focusPoint->transform()->SetLocalPositionAndRotation(Vector3::zero, Quaternion::identity);
    if (pointerType == PointerType::Ray) {
        auto* line = focusPoint->AddComponent<engine::LineRenderer>();
        line->startWidth = line->endWidth = 0.01f;
        line->shadowCastingMode = engine::ShadowCastingMode::Off;
        line->receiveShadows = false;
        // The line's points are read in the focus point's own frame, which is why the update
        // methods convert world positions before storing them.
        line->useWorldSpace = false;
    } else {
        GameObject* sphere = engine::CreatePrimitive(engine::PrimitiveType::Sphere);
        sphere->transform()->SetParent(focusPoint->transform(), false);
        sphere->transform()->SetLocalPositionAndRotation(Vector3::zero, Quaternion::identity);
        sphere->transform()->SetLocalScale({0.1f, 0.1f, 0.1f});
        // With a collider the sphere would sit in the path of the pointer's own casts and could be
        // hit by them. It is removed at once, not at some later time, so no cast can meet it after
        // this call.
        if (auto* collider = sphere->GetComponent<engine::Collider>()) engine::Object::DestroyImmediate(collider);
    }
    auto* pointer = pointerObject->AddComponent<InteractionPointer>();
    pointer->focusPointObj = focusPoint;
    pointer->rayType = RayType::Straight;
    pointerObject->SetActive(true);
    return pointer;
}

// ---- creation and start ----

void InteractionPointer::Awake() {
    // One module is shared by the pointers of a scene; only when none is found does this pointer
    // create one.
    InteractionModule* found = engine::FindObjectOfType<InteractionModule>();
    if (!found) found = CreateInteractionModule();
    interactionModule = found;
    engine::EventSystem* eventSystem = found ? found->GetComponent<engine::EventSystem>() : nullptr;
    // The result is -1 when the five pointer slots are taken. The pointer still casts and moves
    // its focus point then, but eventData() finds no record and no UI events are sent.
    interactionID = found ? found->CreateNewInteraction(transform(), timedClick, eventSystem) : -1;
    if (!focusPointObj) {
        GameObject* made = GameObject::Create("Focus Point");
        made->transform()->SetParent(transform(), true);
        focusPointObj = made;
        // Remembered separately from focusPointObj so that SetFocusPointObj can tell a point made
        // here from one that was supplied, and destroys only the former.
        madeFocusPoint_ = made;
    }
    TakeLine();
}

InteractionModule* InteractionPointer::CreateInteractionModule() {
    Humanoid::HumanoidControl* humanoid = NearestHumanoid(*this);
    GameObject* host = humanoid ? humanoid->gameObject() : GameObject::Create("InteractionModule");
    // A module works with the event system on its own object.
    if (!host->GetComponent<engine::EventSystem>()) host->AddComponent<engine::EventSystem>();
    return host->AddComponent<InteractionModule>();
}

engine::EventSystem* InteractionPointer::CreateEventSystem() {
    Humanoid::HumanoidControl* humanoid = NearestHumanoid(*this);
    GameObject* host = humanoid ? humanoid->gameObject() : GameObject::Create("EventSystem");
    return host->AddComponent<engine::EventSystem>();
}

// Must run whenever focusPointObj changes, since lineRenderer would otherwise still refer to the
// old object's line. A focus point without a line leaves lineRenderer null, which the drawing code
// checks for.
void InteractionPointer::TakeLine() {
    engine::LineRenderer* line = focusPointObj ? focusPointObj->GetComponent<engine::LineRenderer>() : nullptr;
    lineRenderer = line;
    if (!line) return;
    line->useWorldSpace = false;
    if (line->positionCount() < 2) line->SetPositionCount(2);
    // Zero in the line's local frame is the focus point itself, so this end of a two-point line
    // follows it without further updates.
    line->SetPosition(1, Vector3::zero);
}

// Passing the point made in Awake keeps it alive, but it then counts as supplied: a later call
// with another object no longer destroys it.
void InteractionPointer::SetFocusPointObj(GameObject* focusPoint) {
    if (GameObject* made = madeFocusPoint_.get(); made && made != focusPoint) engine::Object::Destroy(made);
    madeFocusPoint_ = nullptr;
    focusPointObj = focusPoint;
    TakeLine();
}

void InteractionPointer::Start() { MakeCurve(); }

// Gives curvePoints one entry more than nCurveSegments, which both curve methods rely on when they
// index up to and including nCurveSegments. With maxDistance 10 and resolution 0.2 that is 50
// segments and 51 points; 0.5 m at 0.2 gives 2.5, rounded up to 3 segments and 4 points. Later
// changes to either setting do not resize the buffer.
void InteractionPointer::MakeCurve() {
    // Segments of at least 1 cm, and at least one, whatever the settings say.
    if (!std::isfinite(resolution)) resolution = kDefaultResolution;
    if (resolution < kMinResolution) resolution = kMinResolution;
    // A reach that is negative, infinite or NaN becomes 0, so the conversion to int below never
    // sees a non-finite number and the curve falls back to one segment.
    const float reach = std::isfinite(maxDistance) ? std::max(maxDistance, 0.0f) : 0.0f;
    nCurveSegments = std::max(1, static_cast<int>(std::ceil(reach / resolution)));
    curvePoints.assign(static_cast<size_t>(nCurveSegments) + 1, Vector3::zero);
}

InteractionModule* InteractionPointer::module() const { return interactionModule.get(); }
engine::LineRenderer* InteractionPointer::line() const { return lineRenderer.get(); }

// Looked up on each use rather than cached, because the module owns the record. Null when the
// module is gone or the slot is -1; callers must check.
InteractionEventData* InteractionPointer::eventData() const {
    InteractionModule* m = interactionModule.get();
    InteractionModule::InteractionPointer* record = m ? m->GetPointer(interactionID) : nullptr;
    return record ? record->data.get() : nullptr;
}

// ---- frame step ----

void InteractionPointer::Update() {
    GameObject* focusPoint = focusPointObj.get();
    // PlaceFocusPoint, SetLine and UpdateFocusPoint dereference focusPointObj without a check, so
    // nothing after this point may run without one.
    if (!focusPoint) return;
    // SetMaxDistance accepts any value; a negative one would put the end of a missed ray behind
    // the pointer.
    if (maxDistance < 0.0f) maxDistance = 0.0f;
    if (!active) {
        focusPoint->SetActive(false);
        focusPoint->transform()->SetPosition(transform()->position());
        objectInFocus = nullptr;
        hasClicked = false;
        // What had the focus hears that it lost it (a gaze button would go on filling).
        if (GameObject* previous = previousObjectInFocus.get()) SendExit(previous);
        // Cleared so that the exit is sent once, not on every inactive frame, and so that the same
        // object receives a new enter when the pointer is switched on again.
        previousObjectInFocus = nullptr;
        return;
    }
    focusPoint->SetActive(true);
    if (curvePoints.empty()) MakeCurve(); // a subclass's start step that skipped the base
    if (rayType == RayType::SphereCast) {
        UpdateSpherecast();
    } else {
        if (engine::LineRenderer* line = lineRenderer.get()) line->SetEnabled(true);
        switch (rayType) {
        case RayType::Gravity:
            UpdateGravity();
            break;
        case RayType::Bezier:
            UpdateBezier();
            break;
        default:
            UpdateStraight();
            break;
        }
        // The focus moves up from the collider's object to the one holding the rigidbody. A body
        // built from several colliders is thus one focus object, and sweeping across its parts
        // raises no exit and enter between them. The sphere sweep keeps the collider's object.
        if (GameObject* focus = objectInFocus.get())
            if (auto* body = focus->GetComponentInParent<engine::Rigidbody>(true)) objectInFocus = body->gameObject();
    }
    // The dwell click: after timedClick seconds on one object, once.
    if (timedClick != 0.0f && !hasClicked && focusTimeToTouch != 0.0f && focusStart > 0.0f &&
        engine::Time::time() - focusStart > focusTimeToTouch) {
        Click(true);
        hasClicked = true;
        Click(false);
    }
    UpdateFocus();
    UpdateFocusPoint();
}

void InteractionPointer::PlaceFocusPoint(const Vector3& position, const Quaternion& rotation) {
    focusPointObj->transform()->SetPositionAndRotation(position, rotation);
}

// Call this after PlaceFocusPoint: the points are converted into the focus point's frame, so
// moving that frame afterwards would drag the drawn curve along.
void InteractionPointer::SetLine(const std::vector<Vector3>& worldPoints) {
    engine::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    const Transform* frame = focusPointObj->transform();
    linePoints_.resize(worldPoints.size());
    for (size_t i = 0; i < worldPoints.size(); ++i) linePoints_[i] = frame->InverseTransformPoint(worldPoints[i]);
    line->SetPositions(linePoints_);
}

void InteractionPointer::UpdateStraight() {
    const Vector3 origin = transform()->position();
    const Vector3 forward = transform()->forward();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, forward, hit, maxDistance)) {
        PlaceFocusPoint(hit.point, Facing(hit.normal));
        objectInFocus = hit.collider->gameObject();
    } else {
        // On a miss the focus point sits at full reach and faces back towards the pointer.
        PlaceFocusPoint(origin + forward * maxDistance, Facing(-forward));
        objectInFocus = nullptr;
    }
    if (engine::LineRenderer* line = lineRenderer.get()) {
        line->SetPositionCount(2);
        line->SetPosition(0, focusPointObj->transform()->InverseTransformPoint(origin));
        line->SetPosition(1, Vector3::zero);
    }
}

void InteractionPointer::UpdateBezier() {
    Vector3 normal;
    GameObject* focus = nullptr;
    UpdateBezierCurve(*transform(), maxDistance, normal, focus);
}

// The curve's three control points are in the frame's local space: the origin, a point reach
// metres ahead, and the spot straight below that point where the downward ray lands. This method
// sets objectInFocus itself, besides returning it through focusObject. The returned reference is
// to the member buffer, which the next update overwrites.
const std::vector<Vector3>& InteractionPointer::UpdateBezierCurve(Transform& frame, float reach, Vector3& normal,
                                                                  GameObject*& focusObject) {
    startPosition = Vector3::zero;
    intermediatePosition = {0.0f, 0.0f, reach};
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(frame.TransformPoint(intermediatePosition), Vector3::down, hit)) {
        // Nothing below the arc's top: the arc and its focus point stay where they were.
        engine::Debug::Log("no hit");
        normal = Vector3::up;
        focusObject = nullptr;
        objectInFocus = nullptr;
        return curvePoints;
    }
    normal = hit.normal;
    focusObject = hit.collider->gameObject();
    objectInFocus = focusObject;
    endPosition = frame.InverseTransformPoint(hit.point);
    for (int i = 0; i <= nCurveSegments; ++i)
        curvePoints[i] = GetPoint(static_cast<float>(i) / static_cast<float>(nCurveSegments), frame);
    // The frame's forward serves as the up hint, so on a level floor, where the normal is
    // vertical, the focus point's heading follows the direction of the pointer.
    PlaceFocusPoint(curvePoints.back(), Facing(normal, frame.forward()));
    SetLine(curvePoints);
    return curvePoints;
}

void InteractionPointer::UpdateGravity() {
    Vector3 normal;
    GameObject* hitObject = nullptr;
    UpdateGravityCurve(*transform(), speed, normal, hitObject);
    PlaceFocusPoint(curvePoints.back(), Facing(normal, transform()->forward()));
    objectInFocus = hitObject;
    SetLine(curvePoints);
}

// Steps a projectile forward from the frame and stops at the first hit. Unlike the Bezier version
// it leaves objectInFocus and the focus point alone, so the caller must apply the results. Without
// a hit the normal is up and hitObject is null.
void InteractionPointer::UpdateGravityCurve(Transform& frame, float forwardSpeed, Vector3& normal,
                                            GameObject*& hitObject) {
    curvePoints[0] = frame.position();
    Vector3 velocity = frame.forward() * forwardSpeed;
    normal = Vector3::up;
    hitObject = nullptr;
    bool hitSomething = false;
    const Vector3 gravity = engine::Physics::gravity();
    for (int k = 1; k <= nCurveSegments; ++k) {
        if (hitSomething) {
            // The points after a hit repeat the landing point, so the buffer keeps its length and
            // curvePoints.back() is the place of impact.
            curvePoints[k] = curvePoints[k - 1];
            continue;
        }
        const float v = velocity.magnitude();
        // The time needed to cover one resolution at the current speed: 0.2 m at 3 m/s gives about
        // 0.067 s. As gravity speeds up the fall, dt shrinks. At speed zero it is 0 instead of a
        // division by zero.
        const float dt = v > 0.0f ? resolution / v : 0.0f;
        velocity = velocity + gravity * dt;
        const Vector3 direction = velocity.normalized();
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(curvePoints[k - 1], direction, hit, resolution)) {
            normal = hit.normal;
            hitObject = hit.collider->gameObject();
            hitSomething = true;
            curvePoints[k] = curvePoints[k - 1] + direction * hit.distance;
        } else {
            curvePoints[k] = curvePoints[k - 1] + velocity * dt;
        }
    }
}

// Moves only the focus point and draws no line. On a miss the point has identity rotation, not one
// facing the pointer as with the straight ray.
void InteractionPointer::UpdateSpherecast() {
    const Vector3 origin = transform()->position();
    const Vector3 forward = transform()->forward();
    engine::RaycastHit hit;
    if (engine::Physics::SphereCast(origin, radius, forward, hit, maxDistance)) {
        objectInFocus = hit.collider->gameObject();
        PlaceFocusPoint(hit.point, Facing(hit.normal, forward));
    } else {
        objectInFocus = nullptr;
        PlaceFocusPoint(origin + forward * maxDistance, Quaternion::identity);
    }
}

Vector3 InteractionPointer::GetPoint(float t, const Transform& frame) const {
    return frame.TransformPoint(GetBezierPoint(startPosition, intermediatePosition, endPosition, t));
}

// Transforming the derivative as a point adds the frame's position, which the subtraction takes
// out again; what remains is the derivative turned and scaled into world space.
Vector3 InteractionPointer::GetVelocity(float t, const Transform& frame) const {
    return frame.TransformPoint(GetBezierFirstDerivative(startPosition, intermediatePosition, endPosition, t)) -
           frame.position();
}

// Quadratic Bezier with t held to 0..1. For p0 (0,0,0), p1 (0,0,10), p2 (0,-2,10) and t 0.5 the
// weights are 0.25, 0.5 and 0.25, giving (0,-0.5,7.5).
Vector3 InteractionPointer::GetBezierPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * t * u) + p2 * (t * t);
}

// Does not clamp t, unlike GetBezierPoint. With the same three points it gives (0,0,20) at t 0 and
// (0,-4,0) at t 1: the curve leaves along the pointer and arrives straight down.
Vector3 InteractionPointer::GetBezierFirstDerivative(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t) {
    return (p1 - p0) * (2.0f * (1.0f - t)) + (p2 - p1) * (2.0f * t);
}

// ---- focus and clicks ----

void InteractionPointer::SendExit(GameObject* object) {
    InteractionEventData* data = eventData();
    if (!data || !object) return;
    EE::ExecuteHierarchy(object, *data, EE::pointerExitHandler);
    EE::ExecuteHierarchy(object, *data, EE::deselectHandler);
}

void InteractionPointer::SendEnter(GameObject* object) {
    InteractionEventData* data = eventData();
    if (!data || !object) return;
    EE::ExecuteHierarchy(object, *data, EE::pointerEnterHandler);
    EE::ExecuteHierarchy(object, *data, EE::selectHandler);
}

void InteractionPointer::UpdateFocus() {
    GameObject* focus = objectInFocus.get();
    focusEvent.SetValue(focus);
    // An unchanged focus stops here, which keeps focusStart at the moment of arrival so the dwell
    // time can build up.
    if (focus == previousObjectInFocus.get()) return;
    SendExit(previousObjectInFocus.get());
    SendEnter(focus);
    previousObjectInFocus = focus;
    // Zero means no focus, and Update's dwell test requires a value above zero.
    focusStart = focus ? engine::Time::time() : 0.0f;
    // The dwell time is taken when the focus arrives. With timedClick 2 and arrival at 10.0 s, the
    // click is due in the first frame after 12.0 s. A new non-zero timedClick applies from the
    // next change of focus, while setting it to 0 stops the dwell click at once.
    focusTimeToTouch = timedClick;
}

void InteractionPointer::UpdateFocusPoint() { focusPointEvent.SetValue(focusPointObj->transform()->position()); }

// One half of a click: true presses, false releases. clickEvent carries the focus object on a
// press and null on a release, and is set even when there is no focus or event data; the UI events
// need both.
void InteractionPointer::Click(bool clicking) {
    GameObject* focus = objectInFocus.get();
    clickEvent.SetValue(clicking ? focus : nullptr);
    InteractionEventData* data = eventData();
    if (!focus || !data) return;
    const Transform* point = focusPointObj ? focusPointObj->transform() : transform();
    engine::RaycastResult& hit = data->pointerCurrentRaycast;
    hit = engine::RaycastResult{};
    // The hit names the focus point's object, not the object in focus; the latter is the target
    // the handlers are executed on.
    hit.gameObject = focusPointObj;
    hit.distance = Vector3::Distance(transform()->position(), point->position());
    hit.worldPosition = point->position();
    // The cast methods turn the focus point along the surface normal on a hit, so its forward axis
    // stands in for the normal here.
    hit.worldNormal = point->forward();
    if (clicking) {
        EE::ExecuteHierarchy(focus, *data, EE::pointerDownHandler);
    } else {
        EE::ExecuteHierarchy(focus, *data, EE::pointerUpHandler);
        EE::ExecuteHierarchy(focus, *data, EE::pointerClickHandler);
    }
}

void InteractionPointer::Click() {
    Click(true);
    // Marks the click as done so that Update does not add a dwell click to it.
    hasClicked = true;
    Click(false);
}

// Only sets the flag and the event. Hiding the focus point and sending the exit happen in the next
// Update.
void InteractionPointer::Activation(bool value) {
    active = value;
    activeEvent.SetValue(value);
}

// Switching off clicks first, while objectInFocus still holds the target. A call that asks for the
// current state does nothing.
void InteractionPointer::ActivateClick(bool value) {
    if (active && !value) {
        Click(true);
        hasClicked = true;
        Click(false);
        Activation(false);
    } else if (!active && value) {
        Activation(true);
    }
}

// ---- launching ----

void InteractionPointer::LaunchRigidbody(engine::Rigidbody* rigidbody) {
    // Gives the body the same starting velocity as the gravity arc, so this applies to that ray
    // type only.
    if (!rigidbody || rayType != RayType::Gravity) return;
    rigidbody->SetVelocity(transform()->forward() * speed);
}

void InteractionPointer::LaunchPrefab(GameObject* prefab) {
    if (!prefab) return;
    GameObject* instance = engine::Object::Instantiate(prefab, transform()->position(), transform()->rotation());
    if (!instance) return;
    engine::Debug::Log(instance->ToString() + " instantiated");
    auto* body = instance->GetComponent<engine::Rigidbody>();
    if (!body) body = instance->AddComponent<engine::Rigidbody>();
    // With a ray type other than Gravity the instance still exists and has a rigidbody, but no
    // launch velocity is set.
    LaunchRigidbody(body);
}

// Pushes along the line from the pointer to the focus point; a negative magnitude pulls. The force
// acts at the focus point, so an off-centre hit also turns the body. Only a rigidbody on the focus
// object itself counts, which after a sphere sweep means one on the collider's own object.
void InteractionPointer::ApplyForce(float magnitude) {
    GameObject* focus = objectInFocus.get();
    auto* body = focus ? focus->GetComponent<engine::Rigidbody>() : nullptr;
    if (!body || !focusPointObj) return;
    const Vector3 at = focusPointObj->transform()->position();
    body->AddForceAtPosition((at - transform()->position()).normalized() * magnitude, at);
}

} // namespace Kardel
