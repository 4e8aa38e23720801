/*
 * Puts account names on hand buttons and copies a selected name into RoomName of the
 * DoNotDestroyData object. The list, the button making and the save and load steps come from
 * AccountList.
 */
#include "venue/ui/HostLogin.h"

#include "core/DoNotDestroyData.h"
#include "engine/core/GameObject.h"
#include "venue/ui/HandButtonUI.h"

VQ_DEFINE_TYPE(HostLogin)

void HostLogin::Register(engine::TypeInfo& type) {
    type.Method("AccountNameSelected", &HostLogin::AccountNameSelected);
}

void HostLogin::AddAccountName(const std::string& accountName) {
    loginAccounts.push_back(accountName);
    // The name joins the list before the save, and the old buttons go before the load.
    DeleteButtonsInLoginContainer();
    SaveAccounts();
    LoadAccounts();
    ToggleKeyboard();
}

void HostLogin::CreateAccountButton(const std::string& accountName) {
    if (accountName.empty()) return;
    if (engine::GameObject* button = MakeButton(accountName))
        if (auto* hand = button->GetComponent<HandButtonUI>()) hand->stringValue = accountName;
}

void HostLogin::AccountNameSelected(const std::string& accountName) {
    if (auto* profile = engine::FindObjectOfType<DoNotDestroyData>()) profile->RoomName = accountName;
}
