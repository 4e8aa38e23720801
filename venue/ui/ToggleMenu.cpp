/*
 * Connects the button or dropdown on the same object to a menu. Start picks the control by
 * menuType and registers a listener, and the handlers pass the change to the menu group when
 * menuParent is set.
 */
#include "venue/ui/ToggleMenu.h"

#include "engine/core/GameObject.h"
#include "venue/ui/SubMenuManager.h"

VQ_DEFINE_TYPE(ToggleMenu)

void ToggleMenu::Register(engine::TypeInfo& type) {
    type.Field("menuType", &ToggleMenu::menuType)
        .Field("menuParent", &ToggleMenu::menuParent)
        .Field("menu", &ToggleMenu::menu)
        .Method("ToggleMenuStateByButton", &ToggleMenu::ToggleMenuStateByButton)
        .Method("ToggleMenuStateByDropDown", &ToggleMenu::ToggleMenuStateByDropDown);
}

void ToggleMenu::Start() {
    engine::Ref<ToggleMenu> self(this);
    if (menuType == Type::BUTTON) {
        button = gameObject()->GetComponent<engine::Button>();
        if (button)
            button->onClick.AddListener([self] {
                if (self) self->ToggleMenuStateByButton();
            });
    } else {
        dropDown = gameObject()->GetComponent<engine::Dropdown>();
        if (dropDown)
            dropDown->onValueChanged.AddListener([self](int index) {
                if (self) self->ToggleMenuStateByDropDown(index);
            });
    }
}

void ToggleMenu::ToggleMenuStateByButton() {
    if (!menu) return;
    // The new state is read from the menu before the group changes anything, so a second click
    // closes it.
    if (menuParent)
        menuParent->ActivateSelectedMenu(menu.get(), !menu->activeSelf());
    else
        menu->SetActive(!menu->activeSelf());
}

void ToggleMenu::ToggleMenuStateByDropDown(int index) {
    // Entry 2 opens the group's menus[2]; choosing without a menuParent does nothing.
    if (menuParent) menuParent->ActivateSelectedMenu(index, true);
}
