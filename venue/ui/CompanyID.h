#pragma once
// The company ID typed on this device: the list keeps only the newest name,
// and the confirm button carries it.
#include "venue/ui/AccountList.h"

class CompanyID : public AccountList {
    VQ_TYPE(CompanyID, AccountList)

public:
    using AcountLists = ::AcountLists;
    static constexpr const char* kFileName = "CompanyAccounts.json";

    CompanyID() = default;
    CompanyID(const CompanyID& other) = default;

    engine::Ref<HandButtonUI> confirmIDHandButton;

    void AddAccountName(const std::string& accountName) override;
    void CreateAccountButton(const std::string& accountName) override;
    void RemapReferences(const engine::ObjectRemap& remap) override {
        AccountList::RemapReferences(remap);
        remap(confirmIDHandButton);
    }
    static void Register(engine::TypeInfo& type);

protected:
    const char* FileName() const override { return kFileName; }
};
