#include "venue/ui/Magnifier.h"

#include "core/EventTriggerUtil.h"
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
    if (magnifyingContainer && magnifyingContainer->transform()->childCount() > 0)
        renderQuad = magnifyingContainer->transform()->GetChild(0);
    // By mouse: press shows, drag places, release hides.
    auto* trigger = gameObject()->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<engine::EventTrigger>();
    engine::Ref<Magnifier> self(this);
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerDown, [self](engine::BaseEventData&) {
        if (self && self->magnifyingContainer) self->magnifyingContainer->SetActive(true);
    });
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::Drag, [self](engine::BaseEventData&) {
        if (self) self->PlaceQuad(self->FindWorldPosition());
    });
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerUp, [self](engine::BaseEventData&) {
        if (self) self->DeActivate();
    });
}

void Magnifier::PlaceQuad(const engine::Vector3& position) {
    if (!renderQuad) return;
    renderQuad->SetPosition(position);
    renderQuad->SetPosition(renderQuad->position() - renderQuad->forward() * 0.01f);
}

void Magnifier::ActivateAndView(const engine::Vector3& position) {
    if (magnifyingContainer && !magnifyingContainer->activeSelf()) magnifyingContainer->SetActive(true);
    PlaceQuad(position);
}

void Magnifier::DeActivate() {
    if (magnifyingContainer) magnifyingContainer->SetActive(false);
}

engine::Vector3 Magnifier::FindWorldPosition() const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return kNowhere;
    engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray, kReach))
        if (hit.collider && hit.collider->gameObject()->CompareTag(kTag)) return hit.point;
    return kNowhere;
}
