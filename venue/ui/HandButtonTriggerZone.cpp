/*
 * Narrows trigger contacts down to fingertip contacts and passes them on as events that carry the
 * zone itself, so a listener can tell the two kinds of zone apart by triggerZone. AddTo builds a
 * zone as a child object with its own trigger box; HandButtonUI::Start adds the listeners.
 */
#include "venue/ui/HandButtonTriggerZone.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"

VQ_DEFINE_TYPE(HandButtonTriggerZone)

void HandButtonTriggerZone::Register(engine::TypeInfo& type) {
    type.Field("triggerZone", &HandButtonTriggerZone::triggerZone);
}

bool HandButtonTriggerZone::IsFingerTip(engine::Collider* other) {
    if (!other) return false;
    engine::Transform* parent = other->transform()->parent();
    if (!parent) return false;
    // The parent's name is compared, not the collider's own, so a collider nested deeper under the
    // bone, or placed on the bone itself, does not count.
    const std::string& name = parent->gameObject()->name;
    return name == kRightFingerTip || name == kLeftFingerTip;
}

std::string HandButtonTriggerZone::ZoneName(TriggerZone zone) {
    return zone == TriggerZone::ACTION ? "ACTION" : "PROXIMITY";
}

void HandButtonTriggerZone::OnTriggerEnter(engine::Collider* other) {
    if (!IsFingerTip(other)) return;
    engine::Debug::Log("Enter Col Zone: " + ZoneName(triggerZone));
    onEnter.Invoke(this);
}

void HandButtonTriggerZone::OnTriggerExit(engine::Collider* other) {
    if (!IsFingerTip(other)) return;
    onExit.Invoke(this);
    engine::Debug::Log("Exit Col Zone: " + ZoneName(triggerZone));
}

engine::GameObject* HandButtonTriggerZone::AddTo(engine::GameObject& button, const char* name, TriggerZone zone,
                                                 float width, float height, float depth) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(button.transform(), false);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    // Shifting the centre by half the depth puts one side of the box on the button's face: a depth
    // of 0.12 spans z from -0.12 to 0.
    box->SetCenter({0.0f, 0.0f, -depth * 0.5f});
    box->SetSize({width, height, depth});
    go->AddComponent<HandButtonTriggerZone>()->triggerZone = zone;
    return go;
}
