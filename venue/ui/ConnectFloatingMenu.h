#pragma once
// A venue screen that offers the floating menu while pointed at. The launcher
// hangs before the screen, so pointing from the screen onto the launcher
// leaves the screen: it stays shown while either is pointed at, settled once
// a frame after the pointers have moved.
#include "engine/core/Behaviour.h"
#include "engine/ui/EventTrigger.h"

class ConnectFloatingMenu : public engine::Behaviour {
    VQ_TYPE(ConnectFloatingMenu, engine::Behaviour)

public:
    ConnectFloatingMenu() = default;
    ConnectFloatingMenu(const ConnectFloatingMenu& other) = default;

    engine::Ref<engine::GameObject> floatingMenuLauncher;
    engine::Ref<engine::Transform> targetScreenToRotate, floatingMenuAnchorPoint;
    engine::Ref<engine::EventTrigger> trigger;

    void Awake() override;
    void LateUpdate() override;
    void OnEnter();
    void OnExit();
    // The desktop mouse over the screen's collider.
    void OnMouseEnter() override { OnEnter(); }
    void OnMouseExit() override { OnExit(); }

    void RemapReferences(const engine::ObjectRemap& remap) override {
        remap(floatingMenuLauncher), remap(targetScreenToRotate), remap(floatingMenuAnchorPoint), remap(trigger);
    }
    static void Register(engine::TypeInfo& type);

private:
    void ListenOnLauncher();
    // Pointers now on the screen and on the launcher (each enter counts once).
    int mOnScreen = 0, mOnLauncher = 0;
};
