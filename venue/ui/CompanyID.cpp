/*
 * Replaces the stored account with the one just entered and writes it out before reading the list
 * back.
 */
#include "venue/ui/CompanyID.h"

#include "venue/ui/HandButtonUI.h"

VQ_DEFINE_TYPE(CompanyID)

void CompanyID::Register(engine::TypeInfo& type) { type.Field("confirmIDHandButton", &CompanyID::confirmIDHandButton); }

void CompanyID::AddAccountName(const std::string& accountName) {
    if (accountName.empty()) return;
    // Has to come before the push, or the saved list would keep the older names too.
    ClearStoredAccounts();
    loginAccounts.push_back(accountName);
    SaveAccounts();
    LoadAccounts();
    ToggleKeyboard();
}

void CompanyID::CreateAccountButton(const std::string& accountName) {
    MakeButton(accountName);
    if (confirmIDHandButton) confirmIDHandButton->stringValue = accountName;
}
