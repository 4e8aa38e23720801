/*
 * Counts pointers entering and leaving the screen and the launcher's parts, and shows or hides the
 * launcher by those counts. Awake connects the triggers, OnEnter shows the launcher and points the
 * shared FloatingMenuManager at this screen, and the exits merely lower a count. Hiding is left to
 * LateUpdate, which sees both counts after the frame's events.
 */
#include "venue/ui/ConnectFloatingMenu.h"

#include "core/EventTriggerUtil.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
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
    // The listeners hold a Ref and test it on each event, since a trigger, above all one on the
    // launcher, can outlive this component.
    engine::Ref<ConnectFloatingMenu> self(this);
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerEnter, [self](engine::BaseEventData&) {
        if (self) self->OnEnter();
    });
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerExit, [self](engine::BaseEventData&) {
        if (self) self->OnExit();
    });
    ListenOnLauncher();
}

// The launcher's parts that rays meet (those with a collider) each get a
// trigger of their own, heard beside their button.
void ConnectFloatingMenu::ListenOnLauncher() {
    engine::GameObject* launcher = floatingMenuLauncher.get();
    if (!launcher) return;
    engine::Ref<ConnectFloatingMenu> self(this);
    // Inactive parts are included, because the launcher may be hidden when this runs.
    for (engine::Collider* collider : launcher->GetComponentsInChildren<engine::Collider>(true)) {
        engine::GameObject* part = collider->gameObject();
        auto* partTrigger = part->GetComponent<engine::EventTrigger>();
        if (!partTrigger) partTrigger = part->AddComponent<engine::EventTrigger>();
        EventTriggerUtil::AddListener(*partTrigger, engine::EventTriggerType::PointerEnter,
                                      [self](engine::BaseEventData&) {
                                          if (self) ++self->mOnLauncher;
                                      });
        EventTriggerUtil::AddListener(*partTrigger, engine::EventTriggerType::PointerExit,
                                      [self](engine::BaseEventData&) {
                                          // An exit can arrive after LateUpdate has reset the
                                          // count. Without the test it would go to -1, the next
                                          // enter would only bring it to 0, and the launcher would
                                          // be hidden while pointed at.
                                          if (self && self->mOnLauncher > 0) --self->mOnLauncher;
                                      });
    }
}

void ConnectFloatingMenu::OnEnter() {
    ++mOnScreen;
    if (floatingMenuLauncher) floatingMenuLauncher->SetActive(true);
    // The manager is looked up on each enter, and the launcher is shown even if there is none. As
    // the screens share it, the one entered last holds the menu.
    engine::GameObject* managerObject = engine::GameObject::Find(FloatingMenuManager::kObjectName);
    auto* manager = managerObject ? managerObject->GetComponent<FloatingMenuManager>() : nullptr;
    if (!manager) return;
    manager->targetScreen = transform();
    manager->targetScreenToRotate = targetScreenToRotate;
    manager->floatingMenuAnchorPoint = floatingMenuAnchorPoint;
}

void ConnectFloatingMenu::OnExit() {
    if (mOnScreen > 0) --mOnScreen;
}

// When a pointer moves from the screen to the launcher in one frame, mOnScreen goes from 1 to 0
// and mOnLauncher from 0 to 1, so the launcher stays. A launcher switched on elsewhere while both
// counts are 0 is hidden here as well.
void ConnectFloatingMenu::LateUpdate() {
    engine::GameObject* launcher = floatingMenuLauncher.get();
    if (!launcher || !launcher->activeSelf() || mOnScreen > 0 || mOnLauncher > 0) return;
    launcher->SetActive(false);
    // A launcher hidden under a pointer hears no exit.
    mOnLauncher = 0;
}
