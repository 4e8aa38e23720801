#pragma once
// The host room names typed on this device: every addition is kept (repeats
// and empty names too); a button per non-empty name sends it.
#include "venue/ui/AccountList.h"

class HostLogin : public AccountList {
    VQ_TYPE(HostLogin, AccountList)

public:
    using AcountLists = ::AcountLists;
    static constexpr const char* kFileName = "LoginAccounts.json";

    HostLogin() = default;
    HostLogin(const HostLogin& other) = default;

    void AddAccountName(const std::string& accountName) override;
    void CreateAccountButton(const std::string& accountName) override;
    void AccountNameSelected(const std::string& accountName);
    static void Register(engine::TypeInfo& type);

protected:
    const char* FileName() const override { return kFileName; }
};
