#include "venue/ui/ConnectFloatingMenu.h"

#include "core/EventTriggerUtil.h"
#include "engine/core/GameObject.h"
#include "venue/ui/FloatingMenuManager.h"

VQ_DEFINE_TYPE(ConnectFloatingMenu)

void ConnectFloatingMenu::Register(engine::TypeInfo& type) {
    type.Field("floatingMenuLauncher", &ConnectFloatingMenu::floatingMenuLauncher)
        .Field("targetScreenToRotate", &ConnectFloatingMenu::targetScreenToRotate)
        .Field("floatingMenuAnchorPoint", &ConnectFloatingMenu::floatingMenuAnchorPoint);
}

void ConnectFloatingMenu::Awake() {
    trigger = gameObject()->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<engine::EventTrigger>();
    engine::Ref<ConnectFloatingMenu> self(this);
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerEnter, [self](engine::BaseEventData&) {
        if (self) self->OnEnter();
    });
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerExit, [self](engine::BaseEventData&) {
        if (self) self->OnExit();
    });
}

void ConnectFloatingMenu::OnEnter() {
    if (floatingMenuLauncher) floatingMenuLauncher->SetActive(true);
    engine::GameObject* managerObject = engine::GameObject::Find(FloatingMenuManager::kObjectName);
    auto* manager = managerObject ? managerObject->GetComponent<FloatingMenuManager>() : nullptr;
    if (!manager) return;
    manager->targetScreen = transform();
    manager->targetScreenToRotate = targetScreenToRotate;
    manager->floatingMenuAnchorPoint = floatingMenuAnchorPoint;
}

void ConnectFloatingMenu::OnExit() {
    if (floatingMenuLauncher) floatingMenuLauncher->SetActive(false);
}
