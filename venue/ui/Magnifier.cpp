/*
 * Shows a quad in front of a tagged surface while the pointer is pressed on it. Awake routes
 * press, drag and release to Show, OnMouseDrag and DeActivate; a drag casts a ray from the mouse
 * and PlaceQuad moves the quad to the hit. ActivateAndView does the same for a caller that already
 * has a point. The container's active flag is the shown state that these methods share.
 */
#include "venue/ui/Magnifier.h"

#include "core/EventTriggerUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventTrigger.h"

VQ_DEFINE_TYPE(Magnifier)

void Magnifier::Register(engine::TypeInfo& type) {
    type.Field("magnifyingContainer", &Magnifier::magnifyingContainer)
        .Method("ActivateAndView", &Magnifier::ActivateAndView)
        .Method("DeActivate", &Magnifier::DeActivate);
}

void Magnifier::Awake() {
    // The container's first child replaces any quad set beforehand; without children the earlier
    // value stays.
    if (magnifyingContainer && magnifyingContainer->transform()->childCount() > 0)
        renderQuad = magnifyingContainer->transform()->GetChild(0);
    // By mouse: press shows, drag places, release hides.
    auto* trigger = gameObject()->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<engine::EventTrigger>();
    // The listeners hold a Ref and test it when an event arrives, instead of relying on a raw
    // this.
    engine::Ref<Magnifier> self(this);
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerDown, [self](engine::BaseEventData&) {
        if (self) self->Show();
    });
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::Drag, [self](engine::BaseEventData&) {
        if (self) self->OnMouseDrag();
    });
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerUp, [self](engine::BaseEventData&) {
        if (self) self->DeActivate();
    });
}

void Magnifier::Show() {
    // One press can arrive both through OnMouseDown and through the event trigger; the second call
    // finds the container active and leaves placedSinceShown_ alone.
    if (!magnifyingContainer || magnifyingContainer->activeSelf()) return;
    magnifyingContainer->SetActive(true);
    placedSinceShown_ = false;
    engine::Debug::Log("Magnifier shown on " + gameObject()->name);
}

void Magnifier::OnMouseDrag() {
    // A drag off the surface keeps the quad where it was rather than sending it to the sentinel point.
    const engine::Vector3 at = FindWorldPosition();
    if (at != kNowhere) PlaceQuad(at);
}

void Magnifier::PlaceQuad(const engine::Vector3& position) {
    if (!renderQuad) return;
    renderQuad->SetPosition(position);
    // Pulls the quad back 0.01 against its forward axis so it does not lie in the surface. With
    // forward (0, 0, 1), a hit at z = 5 ends at z = 4.99.
    renderQuad->SetPosition(renderQuad->position() - renderQuad->forward() * 0.01f);
    if (placedSinceShown_ || !magnifyingContainer || !magnifyingContainer->activeSelf()) return;
    placedSinceShown_ = true;
    engine::Debug::Log("Magnifier at " + position.ToString(2) + " on " + gameObject()->name);
}

void Magnifier::ActivateAndView(const engine::Vector3& position) {
    Show();
    PlaceQuad(position);
}

void Magnifier::DeActivate() {
    if (!magnifyingContainer || !magnifyingContainer->activeSelf()) return;
    magnifyingContainer->SetActive(false);
    engine::Debug::Log("Magnifier hidden on " + gameObject()->name);
}

engine::Vector3 Magnifier::FindWorldPosition() const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return kNowhere;
    engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    // Colliders without the tag are passed over, so an untagged object in front does not block the
    // surface.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray, kReach))
        if (hit.collider && hit.collider->gameObject()->CompareTag(kTag)) return hit.point;
    return kNowhere;
}
