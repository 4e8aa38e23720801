#pragma once
// A list of names kept in a small JSON file of the persistent data folder
// ({"accounts":[...]}, written whole and atomically) and shown as touch
// buttons made from a template under a container. CompanyID and HostLogin
// differ in the file and in how a name is added.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/io/Record.h"

class HandButtonUI;

// The stored form of a name list.
struct AcountLists : engine::Record {
    std::vector<std::string> accounts;

    VQ_RECORD(AcountLists, engine::Record)
    static void Fields(engine::RecordFields<AcountLists>& f) { f.Field("accounts", &AcountLists::accounts); }
};

class AccountList : public engine::Behaviour {
    VQ_TYPE(AccountList, engine::Behaviour)

public:
    AccountList() = default;
    AccountList(const AccountList& other) = default;

    engine::Ref<engine::GameObject> loginButtonPrefab;
    engine::Ref<engine::GameObject> loginButtonContainer;
    engine::Ref<engine::GameObject> toggleKeyboard;
    std::vector<std::string> loginAccounts;
    std::string filePath;

    void Awake() override;
    void LoadAccounts();
    void SaveAccounts();
    void ClearStoredAccounts();
    void DeleteButtonsInLoginContainer();
    // The kinds say how a name joins the list and what its button carries.
    virtual void AddAccountName(const std::string& accountName) { (void)accountName; }
    virtual void CreateAccountButton(const std::string& accountName) { MakeButton(accountName); }

    void RemapReferences(const engine::ObjectRemap& remap) override {
        remap(loginButtonPrefab), remap(loginButtonContainer), remap(toggleKeyboard);
    }
    static void Register(engine::TypeInfo& type);

protected:
    virtual const char* FileName() const { return "Accounts.json"; }
    // A button named and labelled after the name; null without template or container.
    engine::GameObject* MakeButton(const std::string& accountName);
    void ToggleKeyboard();
};
