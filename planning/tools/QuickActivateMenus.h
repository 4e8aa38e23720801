#pragma once
// The main tool menu with its five sub-menus, chosen by index and mirrored by
// the dropdown, and the control and mouse panels of the desktop layout.
#include <vector>

#include "core/IxoSingleton.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

class QuickActivateMenus : public IxoSingleton<QuickActivateMenus> {
    VQ_TYPE(QuickActivateMenus, IxoSingleton<QuickActivateMenus>)

public:
    enum class Menus {
        CLEARANCES = 0,
        SEARCH_SETUP = 1,
        EDIT_JOBSITE = 2,
        CUSTOM_DIMENSIONS = 3,
        EDIT_GRID = 4,
        MAX = 5
    };

    QuickActivateMenus() = default;
    QuickActivateMenus(const QuickActivateMenus& other) = default;

    // Shows the main menu and exactly the chosen sub-menu; MAX hides them all.
    void ActivateMenu(Menus menu);
    void ActivateMenuIndex(int menu) { ActivateMenu(static_cast<Menus>(menu)); }
    void ToggleMainMenu(bool show);
    void CloseMainMenu();
    void ActivateEditJobsiteMenu();
    void CloseControlPanel();
    // The headset layout: no main menu, control panel or mouse panels.
    void SetupVRMenus();

    engine::Ref<engine::GameObject> mainMenu, toggleMainMenu;
    engine::Ref<engine::Dropdown> dropdownMenu;
    std::vector<engine::Ref<engine::GameObject>> submenus; // in Menus order
    engine::Ref<engine::GameObject> controlPanel, controlPanelButton, mousePanel;
    bool bLoadingSite = true; // not used

    static void Register(engine::TypeInfo& type);
};
