/*
 * Loads a list of names from a JSON file, makes a button for each and writes the list back on
 * request. Awake settles the path from the virtual FileName and then loads, so a derived kind gets
 * its own file with the same code. loginAccounts is the list in memory; the buttons are built from
 * it and removed separately.
 */
#include "venue/ui/AccountList.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/DataFolders.h"
#include "engine/io/JsonRecord.h"
#include "engine/ui/Graphic.h"

VQ_DEFINE_TYPE(AccountList)

void AccountList::Register(engine::TypeInfo& type) {
    type.Field("loginButtonPrefab", &AccountList::loginButtonPrefab)
        .Field("loginButtonContainer", &AccountList::loginButtonContainer)
        .Field("toggleKeyboard", &AccountList::toggleKeyboard)
        .Field("filePath", &AccountList::filePath)
        .Method("AddAccountName", &AccountList::AddAccountName)
        .Method("LoadAccounts", &AccountList::LoadAccounts)
        .Method("SaveAccounts", &AccountList::SaveAccounts)
        .Method("ClearStoredAccounts", &AccountList::ClearStoredAccounts)
        .Method("DeleteButtonsInLoginContainer", &AccountList::DeleteButtonsInLoginContainer);
}

void AccountList::Awake() {
    filePath = (engine::DataFolders::persistentDataPath() / FileName()).string();
    // An empty file is created at the first start; LoadAccounts takes empty text as no names yet,
    // without an error.
    if (!engine::DataFolders::Exists(filePath) && !engine::DataFolders::WriteAllTextAtomic(filePath, ""))
        engine::Debug::LogError(std::string("Could not create ") + FileName());
    LoadAccounts();
}

void AccountList::LoadAccounts() {
    std::optional<std::string> text = engine::DataFolders::ReadAllText(filePath);
    if (!text || text->empty()) return;
    auto read = engine::JsonRecord::ReadLenient<AcountLists>(*text);
    if (!read.record) {
        // Unreadable: no buttons, and the list stays as it was.
        engine::Debug::LogError(std::string(FileName()) + ": " + (read.error.empty() ? "no name list" : read.error));
        return;
    }
    loginAccounts = read.record->accounts;
    // Buttons are created from the last name to the first: a, b, c gives c, b, a. Those already in
    // the container stay, so a reload needs DeleteButtonsInLoginContainer first.
    for (auto it = loginAccounts.rbegin(); it != loginAccounts.rend(); ++it) CreateAccountButton(*it);
}

void AccountList::SaveAccounts() {
    AcountLists list;
    list.accounts = loginAccounts;
    // A failed write is only logged; the names in memory keep their change.
    if (!engine::DataFolders::WriteAllTextAtomic(filePath, engine::JsonRecord::Write(list)))
        engine::Debug::LogError(std::string("Could not save ") + FileName());
}

void AccountList::ClearStoredAccounts() {
    loginAccounts.clear();
    // Writes the emptied list, so the file stays in place with no names in it.
    SaveAccounts();
    DeleteButtonsInLoginContainer();
}

void AccountList::DeleteButtonsInLoginContainer() {
    if (!loginButtonContainer) return;
    engine::Transform* container = loginButtonContainer->transform();
    // Detached now, so a rebuild in the same frame does not count them.
    for (int i = container->childCount() - 1; i >= 0; --i) {
        // Counting down keeps the remaining indices valid while children are taken out: three
        // children go as 2, 1, 0.
        engine::GameObject* child = container->GetChild(i)->gameObject();
        child->transform()->SetParent(nullptr, false);
        engine::Object::Destroy(child);
    }
}

engine::GameObject* AccountList::MakeButton(const std::string& accountName) {
    if (!loginButtonPrefab || !loginButtonContainer) return nullptr;
    engine::GameObject* button =
        engine::Object::Instantiate(loginButtonPrefab.get(), loginButtonContainer->transform());
    button->name = accountName;
    // Only the template's first child is searched for a text; without one the button is returned
    // unlabelled.
    if (button->transform()->childCount() > 0)
        if (auto* label = button->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
            label->SetText(accountName);
    return button;
}

void AccountList::ToggleKeyboard() {
    if (toggleKeyboard)
        toggleKeyboard->SendMessage("ToggleActive", engine::Value(engine::Ref<engine::Object>(toggleKeyboard.get())),
                                    engine::SendMessageOptions::DontRequireReceiver);
}
