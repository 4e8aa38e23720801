#include "venue/ui/HandButtonTriggerZone.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

VQ_DEFINE_TYPE(HandButtonTriggerZone)

void HandButtonTriggerZone::Register(engine::TypeInfo& type) {
    type.Field("triggerZone", &HandButtonTriggerZone::triggerZone);
}

bool HandButtonTriggerZone::IsFingerTip(engine::Collider* other) {
    if (!other) return false;
    engine::Transform* parent = other->transform()->parent();
    if (!parent) return false;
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
