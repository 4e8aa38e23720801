/*
 * Switches the main menu, its sub-menus and the side panels through their active flags. Menu
 * changes pass through ActivateMenu, which opens the main menu and picks the sub-menu; toggling
 * and closing use it to return to the grid menu, then set the main menu's final state. Empty
 * references are skipped.
 */
#include "planning/tools/QuickActivateMenus.h"

VQ_DEFINE_TYPE(QuickActivateMenus)

void QuickActivateMenus::Register(engine::TypeInfo& type) {
    type.Method("ActivateMenu", &QuickActivateMenus::ActivateMenuIndex);
    type.Method("ToggleMainMenu", &QuickActivateMenus::ToggleMainMenu);
    type.Method("CloseMainMenu", &QuickActivateMenus::CloseMainMenu);
    type.Method("ActivateEditJobsiteMenu", &QuickActivateMenus::ActivateEditJobsiteMenu);
    type.Method("CloseControlPanel", &QuickActivateMenus::CloseControlPanel);
    type.Method("SetupVRMenus", &QuickActivateMenus::SetupVRMenus);
}

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
} // namespace

void QuickActivateMenus::ActivateMenu(Menus menu) {
    Show(mainMenu, true);
    const int chosen = static_cast<int>(menu);
    // Both limits apply, so a shorter submenus list is never overrun. An index such as 7 equals no
    // i, so the listed menus are hidden and the dropdown keeps its value.
    for (int i = 0; i < static_cast<int>(Menus::MAX) && i < static_cast<int>(submenus.size()); ++i) {
        Show(submenus[static_cast<size_t>(i)], i == chosen);
        if (i == chosen && dropdownMenu) dropdownMenu->SetValue(chosen);
    }
}

void QuickActivateMenus::ToggleMainMenu(bool show) {
    // Must come first: ActivateMenu shows the main menu, and would undo a hide done before it.
    ActivateMenu(Menus::EDIT_GRID);
    Show(toggleMainMenu, show);
    Show(mainMenu, show);
}

void QuickActivateMenus::CloseMainMenu() {
    ActivateMenu(Menus::EDIT_GRID);
    Show(mainMenu, false);
}

void QuickActivateMenus::ActivateEditJobsiteMenu() { ActivateMenu(Menus::EDIT_JOBSITE); }

void QuickActivateMenus::CloseControlPanel() { Show(controlPanel, false); }

void QuickActivateMenus::SetupVRMenus() {
    ToggleMainMenu(false);
    Show(controlPanel, false);
    Show(controlPanelButton, false);
    Show(mousePanel, false);
}
