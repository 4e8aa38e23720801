/*
 * Shows, hides or flips one menu container through its active flag; while the container reference
 * is empty, both methods do nothing.
 */
#include "planning/tools/CHMenuManager.h"

VQ_DEFINE_TYPE(CHMenuManager)

void CHMenuManager::Register(engine::TypeInfo& type) {
    type.Method("SetMenusActive", &CHMenuManager::SetMenusActive);
    type.Method("ToggleMenusOff", &CHMenuManager::ToggleMenusOff);
    type.Field("menusContainer", &CHMenuManager::menusContainer);
}

void CHMenuManager::SetMenusActive() {
    if (menusContainer) menusContainer->SetActive(!menusContainer->activeSelf());
}

void CHMenuManager::ToggleMenusOff() {
    if (menusContainer) menusContainer->SetActive(false);
}
