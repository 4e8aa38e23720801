/*
 * Holds one record per pointer in a fixed table of slots and turns what each one aims at or
 * touches into UI events. Update runs ProcessRecord on each filled slot, which refreshes the event
 * data, casts for finger tips, works out movement and then moves the record on through focus,
 * press, drag and release. Callers feed the same records between updates through
 * SetExternalRayCast, ClickDown, ClickUp and the finger methods. The flags focusing, clicking and
 * dragging carry the progress from call to call, so the order of calls decides which event comes
 * next.
 */
#include "interaction/pointers/InteractionModule.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/ExecuteEvents.h"

namespace Kardel {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::ExecuteEvents::ExecuteHierarchy;
namespace EE = engine::ExecuteEvents;

VQ_DEFINE_TYPE(InteractionModule)

// ---- records ----

InteractionModule::InteractionPointer::InteractionPointer(PointerType pointerType, Transform* transform,
                                                          engine::EventSystem* eventSystem, InteractionModule* module)
    : pointerTransform(transform), data(std::make_unique<InteractionEventData>(eventSystem)), type(pointerType) {
    data->SetCurrentInputModule(module);
}

// A ray hit in the event data wins over the focus object that callers have set.
GameObject* InteractionModule::InteractionPointer::RaycastOrFocusObject() const {
    if (GameObject* hit = data->pointerCurrentRaycast.gameObject.get()) return hit;
    return focusObject.get();
}

// Acts only when the focus has changed. The old object hears exit and deselect before the new one
// hears enter and select, so the two don't overlap for this pointer.
void InteractionModule::InteractionPointer::ProcessFocus() {
    if (!focusingEnabled || focusObject == previousFocusObject) return;
    if (GameObject* previous = previousFocusObject.get()) {
        ExecuteHierarchy(previous, *data, EE::pointerExitHandler);
        ExecuteHierarchy(previous, *data, EE::deselectHandler);
    }
    if (GameObject* focus = focusObject.get()) {
        ExecuteHierarchy(focus, *data, EE::pointerEnterHandler);
        ExecuteHierarchy(focus, *data, EE::selectHandler);
        // Restarts the dwell time that timed clicks are measured from, and allows one new click on
        // the new object.
        focusStart = engine::Time::time();
        hasClicked = false;
        focusing = true;
    }
    previousFocusObject = focusObject;
}

void InteractionModule::InteractionPointer::ProcessNoFocus() {
    GameObject* previous = previousFocusObject.get();
    if (!previous) return;
    ExecuteHierarchy(previous, *data, EE::pointerExitHandler);
    ExecuteHierarchy(previous, *data, EE::deselectHandler);
    focusing = false;
    clicking = false;
    previousFocusObject = nullptr;
}

// Advances one stage per call: first enter and select, then press, then dragging. A record without
// focus therefore needs two calls before its object gets the pointer down.
void InteractionModule::InteractionPointer::ProcessTouch() {
    if (!focusing) {
        touchedObject = RaycastOrFocusObject();
        ExecuteHierarchy(touchedObject.get(), *data, EE::pointerEnterHandler);
        ExecuteHierarchy(touchedObject.get(), *data, EE::selectHandler);
        focusing = true;
        return;
    }
    if (!clicking) {
        touchedObject = RaycastOrFocusObject();
        // The pressed object also becomes the focus, so focus and press refer to the same object
        // from here on.
        focusObject = touchedObject;
        ExecuteHierarchy(touchedObject.get(), *data, EE::pointerDownHandler);
        clicking = true;
        return;
    }
    // Movement of the focus point in the world decides about dragging, not the screen delta.
    if (focusPositionDelta.sqrMagnitude() > 0.0f) {
        if (data->dragging) {
            EE::Execute(data->pointerDrag.get(), *data, EE::dragHandler);
            return;
        }
        GameObject* dragger = EE::GetEventHandler<engine::IDragHandler>(touchedObject.get());
        if (!dragger) return;
        data->pointerDrag = dragger;
        // The drag counts as started only if a handler took the begin event; otherwise the next
        // moving call tries again.
        data->dragging = EE::Execute(dragger, *data, EE::beginDragHandler);
        return;
    }
    // A call without movement ends the drag while the press stays down, and later movement begins
    // a new drag.
    if (data->dragging) {
        EE::Execute(data->pointerDrag.get(), *data, EE::endDragHandler);
        data->dragging = false;
    }
}

// Finishes a press in fixed order: end of drag, pointer up, click, then loss of focus. The click
// goes to the object that was pressed, even if the pointer has since left it or dragged.
void InteractionModule::InteractionPointer::ProcessNoTouch() {
    if (clicking) {
        if (data->dragging) {
            EE::Execute(data->pointerDrag.get(), *data, EE::endDragHandler);
            data->dragging = false;
        }
        ExecuteHierarchy(touchedObject.get(), *data, EE::pointerUpHandler);
        ExecuteHierarchy(touchedObject.get(), *data, EE::pointerClickHandler);
        clicking = false;
        touchedObject = nullptr;
    }
    ProcessNoFocus();
}

// Sends one pointer up per focused object. hasClicked blocks further ones until ProcessFocus
// enters another object.
void InteractionModule::InteractionPointer::ProcessClick() {
    if (hasClicked) return;
    GameObject* target = touchedObject ? touchedObject.get() : focusObject.get();
    ExecuteHierarchy(target, *data, EE::pointerUpHandler);
    engine::Debug::Log("Pointer Up");
    hasClicked = true;
}

// ---- module ----

InteractionModule::InteractionModule() : engine::BaseInputModule(true) {}
// The records belong to the source module and are not copied. The slot count is, so new pointers
// in the copy get numbers after those used in the source.
InteractionModule::InteractionModule(const InteractionModule& other)
    : engine::BaseInputModule(other), nInteractions(other.nInteractions) {}
InteractionModule::~InteractionModule() = default;

int InteractionModule::CreateNewInteraction(Transform* transform, float timedClick) {
    return CreateNewInteraction(transform, timedClick, eventSystem());
}

// Returns the slot that the other methods take as inputDevice, or -1 when the table is full.
// Passing that -1 on is harmless, since GetPointer answers it with null. The warning is logged
// once per module.
int InteractionModule::CreateNewInteraction(Transform* transform, float timedClick, engine::EventSystem* eventSystem) {
    if (nInteractions >= maxInteractions) {
        if (!fullLogged_)
            engine::Debug::LogWarning("InteractionModule: all " + std::to_string(maxInteractions - kFirstPointerSlot) +
                                      " pointer slots are taken; further pointers get no module events");
        fullLogged_ = true;
        return -1;
    }
    auto record = std::make_unique<InteractionPointer>(PointerType::Point, transform, eventSystem, this);
    // A new pointer sends no focus events until ActivatePointing switches it on.
    record->focusingEnabled = false;
    record->focusTimeToTouch = timedClick;
    const int slot = nInteractions++;
    pointers[slot] = std::move(record);
    return slot;
}

// Sets up the index finger as a touch pointer, in slot 1 for left and 2 for right, replacing the
// record there along with its state. Does nothing without a rig or a last index finger bone. An
// event system is added to the humanoid if the scene has none.
void InteractionModule::EnableTouchInput(Humanoid::HumanoidControl* humanoid, bool isLeft, float autoActivation) {
    if (!humanoid || !humanoid->avatarRig) return;
    engine::EventSystem* eventSystem = engine::FindObjectOfType<engine::EventSystem>();
    if (!eventSystem) eventSystem = humanoid->gameObject()->AddComponent<engine::EventSystem>();
    Humanoid::HandTarget* hand = isLeft ? humanoid->leftHandTarget.get() : humanoid->rightHandTarget.get();
    Transform* bone = nullptr;
    if (hand && hand->fingers.index.distal.bone) bone = hand->fingers.index.distal.bone->transform.get();
    if (!bone) return;
    // A single child of the last bone is taken as the finger's end; with none or several, the bone
    // itself serves.
    Transform* tip = bone->childCount() == 1 ? bone->GetChild(0) : bone;
    auto record = std::make_unique<InteractionPointer>(PointerType::Touch, tip, eventSystem, this);
    if (Controllers::exists()) {
        Controller* controller = Controllers::GetController(0);
        record->controllerInputSide = isLeft ? &controller->left : &controller->right;
    }
    Vector3 direction;
    Transform* frame = bone;
    if (bone->childCount() > 0) {
        frame = bone->GetChild(0);
        direction = frame->position() - bone->position();
    } else if (bone->parent()) {
        direction = bone->position() - bone->parent()->position();
    }
    // Stored in the frame's own space, so the direction follows the finger as it bends.
    record->localPointingDirection = frame->InverseTransformDirection(direction).normalized();
    record->focusTimeToTouch = autoActivation;
    record->focusingEnabled = true;
    pointers[isLeft ? 1 : 2] = std::move(record);
}

// Returns null for a number outside the table as well as for an empty slot, and callers rely on
// this instead of checking the range.
InteractionModule::InteractionPointer* InteractionModule::GetPointer(int inputDevice) const {
    if (inputDevice < 0 || inputDevice >= maxInteractions) return nullptr;
    return pointers[inputDevice].get();
}

InteractionModule::InteractionPointer* InteractionModule::Finger(bool isLeft) const {
    return pointers[isLeft ? 1 : 2].get();
}

void InteractionModule::ActivatePointing(int inputDevice, bool active) {
    InteractionPointer* p = GetPointer(inputDevice);
    if (!p) return;
    // A start of 0 means no dwell has begun, so IsTimedClick stays false until a new object is
    // entered.
    if (active && !p->focusingEnabled) p->focusStart = 0.0f;
    p->focusingEnabled = active;
}

bool InteractionModule::IsPointing(int inputDevice) const {
    InteractionPointer* p = GetPointer(inputDevice);
    return p && p->focusingEnabled;
}

void InteractionModule::SetPointingDirection(int inputDevice, const Vector3& direction) {
    InteractionPointer* p = GetPointer(inputDevice);
    if (!p || !p->pointerTransform) return;
    p->localPointingDirection = p->pointerTransform->InverseTransformDirection(direction);
}

// With focusTimeToTouch 2 and focus since time 10, this turns true after 12 and stays so until
// ProcessClick marks the click or the focus changes. A time of 0 switches timed clicks off.
bool InteractionModule::IsTimedClick(int inputDevice) const {
    InteractionPointer* p = GetPointer(inputDevice);
    if (!p || p->hasClicked || p->focusTimeToTouch == 0.0f || !(p->focusStart > 0.0f)) return false;
    return engine::Time::time() - p->focusStart > p->focusTimeToTouch;
}

void InteractionModule::ClickDown(int inputDevice) {
    if (InteractionPointer* p = GetPointer(inputDevice)) p->ProcessTouch();
}

void InteractionModule::ClickUp(int inputDevice) {
    if (InteractionPointer* p = GetPointer(inputDevice)) p->ProcessNoTouch();
}

void InteractionModule::ActivateFingerPointing(bool isPointing, bool isLeft) {
    if (InteractionPointer* p = Finger(isLeft)) p->focusingEnabled = isPointing;
}

// True when a finger slot holds a tip outside the given humanoid's hierarchy. With a null
// humanoid, any finger tip counts.
bool InteractionModule::FingersOfAnotherAvatar(const Humanoid::HumanoidControl* humanoid) const {
    for (bool isLeft : {true, false}) {
        const InteractionPointer* finger = Finger(isLeft);
        Transform* tip = finger ? finger->pointerTransform.get() : nullptr;
        if (tip && (!humanoid || !tip->IsChildOf(humanoid->transform()))) return true;
    }
    return false;
}

// The object must be set before ProcessTouch, which falls back on it when there is no ray hit. The
// delta is cleared so the touch starts without movement.
void InteractionModule::OnFingerTouchStart(bool isLeft, GameObject* object) {
    InteractionPointer* p = Finger(isLeft);
    if (!p) return;
    p->focusObject = object;
    p->data->delta = Vector2::zero;
    p->ProcessTouch();
}

void InteractionModule::OnFingerTouchEnd(bool isLeft) {
    if (InteractionPointer* p = Finger(isLeft)) p->ProcessNoTouch();
}

void InteractionModule::HandInteractionActivation(bool isLeft) {
    if (InteractionPointer* p = Finger(isLeft)) p->ProcessTouch();
}

Vector3 InteractionModule::GetFocusPoint(int inputDevice) const {
    InteractionPointer* p = GetPointer(inputDevice);
    return p ? p->focusPosition : Vector3::zero;
}

engine::Quaternion InteractionModule::GetFocusRotation(int inputDevice) const {
    InteractionPointer* p = GetPointer(inputDevice);
    return p ? p->focusRotation : engine::Quaternion::identity;
}

GameObject* InteractionModule::GetFocusObject(int inputDevice) const {
    InteractionPointer* p = GetPointer(inputDevice);
    return p ? p->focusObject.get() : nullptr;
}

GameObject* InteractionModule::GetTouchObject(int inputDevice) const {
    InteractionPointer* p = GetPointer(inputDevice);
    return p ? p->touchedObject.get() : nullptr;
}

// Counts from the last time an object was entered. Losing focus doesn't reset it, so check
// GetFocusObject as well.
float InteractionModule::GetGazeDuration(int inputDevice) const {
    InteractionPointer* p = GetPointer(inputDevice);
    return p ? engine::Time::time() - p->focusStart : 0.0f;
}

// Stores the caller's own hit. The events for it follow in the next Update, when ProcessRecord
// compares the focus with the previous one.
void InteractionModule::SetExternalRayCast(int inputDevice, const Vector3& focusPosition,
                                           const engine::Quaternion& focusRotation, GameObject* focusObject) {
    InteractionPointer* p = GetPointer(inputDevice);
    if (!p) return;
    p->focusPosition = focusPosition;
    p->focusRotation = focusRotation;
    p->focusObject = focusObject;
    p->externalRayCast = true;
}

// Distance in world units in front of the surface, whose front is its negative z side, less a
// margin of 0.01. At scale 0.001 a tip at local z -50 is 0.05 away and gives 0.04. The result is
// negative once the tip is within the margin or behind the surface.
float InteractionModule::TipDistance(const Transform& tip, const Transform& surface) {
    return -0.01f - surface.InverseTransformPoint(tip.position()).z * surface.lossyScale().z;
}

void InteractionModule::Update() {
    for (int slot = 0; slot < maxInteractions; ++slot)
        if (InteractionPointer* record = pointers[slot].get()) ProcessRecord(slot, *record);
}

// Looks for a surface under the finger tip as seen from the camera. On false, the focus and the
// stored ray hit are left as they were, which lets ProcessRecord notice that a surface was lost.
bool InteractionModule::CastTouch(InteractionPointer& record, engine::Camera& camera) {
    InteractionEventData& data = *record.data;
    const Vector3 screen = camera.WorldToScreenPoint(record.pointerTransform->position());
    // The cast needs the tip's own screen position; further down it is replaced by that of the
    // focus point, from which the delta is taken.
    data.position = {screen.x, screen.y};
    if (engine::EventSystem* es = data.eventSystem())
        es->RaycastAll(data, results_);
    else
        results_.clear();
    const engine::RaycastResult hit = FindFirstRaycast(results_);
    GameObject* object = hit.gameObject.get();
    if (!object || TipDistance(*record.pointerTransform, *object->transform()) > kHoverDistance) return false;
    data.pointerCurrentRaycast = hit;
    record.focusObject = object;
    // Along the line from the camera through the previous focus position, at the hit's distance.
    const Vector3 eye = camera.transform()->position();
    Vector3 line = (record.previousFocusPosition - eye).normalized();
    // A previous focus point exactly at the camera gives no direction, so the view direction
    // stands in.
    if (line.sqrMagnitude() == 0.0f) line = camera.transform()->forward();
    record.focusPosition = eye + line * hit.distance;
    const Vector3 focusScreen = camera.WorldToScreenPoint(record.focusPosition);
    data.position = {focusScreen.x, focusScreen.y};
    return true;
}

void InteractionModule::ProcessRecord(int slot, InteractionPointer& record) {
    InteractionEventData& data = *record.data;
    data.Reset();
    data.inputDevice = slot;
    data.transform = record.pointerTransform;
    bool released = false;
    if (record.pointerTransform) {
        if (record.type == PointerType::Touch) {
            if (engine::Camera* camera = engine::Camera::main()) {
                // A tip that hits nothing it accepts is no longer measured
                // against the surface it last hovered: that one is released.
                if (!CastTouch(record, *camera) && data.pointerCurrentRaycast.isValid()) {
                    data.pointerCurrentRaycast.Clear();
                    if (record.focusing) {
                        record.ProcessNoTouch();
                        released = true;
                    }
                }
            }
        }
        data.scrollDelta = Vector2::zero;
        if (record.focusObject || record.touchedObject) {
            // A previous position of zero means there is none yet. Without this case the first
            // focus would look like a jump from the origin and could start a drag.
            if (!(record.previousFocusPosition == Vector3::zero)) {
                data.delta = data.position - record.previousScreenPosition;
                record.focusPositionDelta = record.focusPosition - record.previousFocusPosition;
            } else {
                data.delta = Vector2::zero;
                record.focusPositionDelta = Vector3::zero;
            }
            // Stored only after the deltas are taken, otherwise each frame would compare a
            // position with itself.
            record.previousScreenPosition = data.position;
            record.previousFocusPosition = record.focusPosition;
            record.touchPosition = data.pointerCurrentRaycast.worldPosition;
        }
    }
    // The release events are already out. focusObject may still be set, so going on could let the
    // timed press below press it again.
    if (released) return;
    // Touch records are left out because their focus depends on the tip's distance, which is
    // judged at the end.
    if (record.type == PointerType::Point && record.focusingEnabled) record.ProcessFocus();

    if (record.focusObject && record.focusTimeToTouch != 0.0f &&
        engine::Time::time() - record.focusStart > record.focusTimeToTouch) {
        // For a focused pointer the two calls make a full click within one frame and then drop the
        // focus. If it still points at the object, the next frame enters it again and restarts the
        // dwell, so with a time of 2 it clicks about every 2 seconds.
        record.ProcessTouch();
        record.ProcessNoTouch();
    } else if (record.clicking) {
        // Keeps a held press moving on, so that movement can turn it into a drag.
        record.ProcessTouch();
    }

    GameObject* current = data.pointerCurrentRaycast.gameObject.get();
    if (!current) return;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.SetPointerPress(nullptr);
    data.useDragThreshold = true;
    if (record.type != PointerType::Touch) return;
    // Closer than kTouchDistance presses and farther than kHoverDistance releases. In the band
    // between, ProcessFocus doesn't end a press, so a finger hovering around the touch distance
    // doesn't click repeatedly.
    const float d = TipDistance(*record.pointerTransform, *current->transform());
    if (d < kTouchDistance)
        record.ProcessTouch();
    else if (d > kHoverDistance)
        record.ProcessNoTouch();
    else
        record.ProcessFocus();
}

} // namespace Kardel
