/*
 * Shows one menu of a list and hides the rest, by object or by index; the index form looks up the
 * object and hands over to the other.
 */
#include "venue/ui/SubMenuManager.h"

#include "engine/core/GameObject.h"

VQ_DEFINE_TYPE(SubMenuManager)

void SubMenuManager::Register(engine::TypeInfo& type) {
    type.List("menus", &SubMenuManager::menus).Field("activeMenuIndex", &SubMenuManager::activeMenuIndex);
}

void SubMenuManager::ActivateSelectedMenu(engine::GameObject* menu, bool isActive) {
    for (size_t i = 0; i < menus.size(); ++i) {
        if (!menus[i]) continue;
        if (menus[i].get() == menu) {
            menus[i]->SetActive(isActive);
            activeMenuIndex = static_cast<int>(i);
        } else {
            menus[i]->SetActive(false);
        }
    }
}

void SubMenuManager::ActivateSelectedMenu(int index, bool isActive) {
    // An index out of range becomes null, which matches no entry: all menus are hidden and
    // activeMenuIndex stays.
    engine::GameObject* menu = index >= 0 && index < static_cast<int>(menus.size()) ? menus[index].get() : nullptr;
    ActivateSelectedMenu(menu, isActive);
}
