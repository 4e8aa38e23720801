#pragma once
// Opens a menu from a button (flipping it) or a dropdown (the chosen entry
// of its group).
#include "engine/core/Behaviour.h"
#include "engine/ui/Selectable.h"

class SubMenuManager;

class ToggleMenu : public engine::Behaviour {
    VQ_TYPE(ToggleMenu, engine::Behaviour)

public:
    // One dropdown class serves both dropdown kinds.
    enum class Type : int32_t { DROP_DOWN = 0, BUTTON = 1, RICH_DROP_DOWN = 2 };

    ToggleMenu() = default;
    ToggleMenu(const ToggleMenu& other) = default;

    Type menuType = Type::BUTTON;
    engine::Ref<SubMenuManager> menuParent;
    engine::Ref<engine::GameObject> menu;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Dropdown> dropDown;

    void Start() override;
    void ToggleMenuStateByButton();
    void ToggleMenuStateByDropDown(int index);

    void RemapReferences(const engine::ObjectRemap& remap) override {
        remap(menuParent), remap(menu), remap(button), remap(dropDown);
    }
    static void Register(engine::TypeInfo& type);
};
