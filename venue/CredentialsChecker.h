#pragma once
// The sign-in panel: asks the conference web API for the attendee record of
// an e-mail and registration code, marks the fields accepted or rejected,
// fills the name and company fields and makes the record the profile's
// signed-in attendee. Neither the code nor the e-mail is ever logged. One
// check runs at a time; transport failures retry with back-off and then
// report the web API unavailable.
#include <memory>
#include <string>

#include "core/GameStateManager.h"
#include "core/UserInfo.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Selectable.h"

class CredentialsChecker : public engine::Behaviour {
    VQ_TYPE(CredentialsChecker, engine::Behaviour)

public:
    using UserInfo = ::UserInfo;

    // Requests per check before the web API is reported unavailable, and the
    // first pause between them (doubling).
    static constexpr int kMaxRequests = 5;
    static constexpr float kFirstRetryDelay = 0.5f;

    engine::Ref<engine::InputField> emailInputField;
    engine::Ref<engine::InputField> keyInputField;
    engine::Ref<engine::InputField> nameInputField;
    engine::Ref<engine::InputField> companyInputField;
    engine::Ref<engine::GameObject> emailCheck, keyCheck, nameCheck, companyCheck;
    engine::Ref<engine::GameObject> emailX, keyX;
    engine::Ref<engine::GameObject> BackArrow, NextArrow;
    engine::Ref<engine::Button> ValidateButton;
    bool testBypass = false; // only skips the blank test: a blank code still sends nothing

    engine::Coroutine getRequestCo;
    std::shared_ptr<UserInfo> foundUserInfo;
    bool userVerified = false;
    GameStateManager::LoginErrorCodes loginErrorCode = GameStateManager::LoginErrorCodes::NONE;

    void Start() override;
    void OnDestroy() override;
    // A copy of the sign-in template points at its own fields and marks.
    void RemapReferences(const engine::ObjectRemap& remap) override {
        remap(emailInputField), remap(keyInputField), remap(nameInputField), remap(companyInputField);
        remap(emailCheck), remap(keyCheck), remap(nameCheck), remap(companyCheck), remap(emailX), remap(keyX);
        remap(BackArrow), remap(NextArrow), remap(ValidateButton);
    }

    void ValidateCredentials();
    void LookUpKey();
    void CheckUserCredentials(const std::string& userEmail, int userCode);
    // False when the body is no attendee record (nothing saved).
    bool SaveUserCredentials(const std::string& aParams);
    void FillCredentials();
    void InvalidCredentials();
    void ClearIndicators();

    // The address asked for one e-mail and code.
    static std::string AttendeeAddress(const std::string& base, const std::string& email, int code);
    // "http://host[:port]/..." whose host is not a loopback address.
    static bool IsPlainHttpOffLoopback(const std::string& base);
    // A code as typed: decimal 32-bit, optional sign and surrounding blanks.
    static bool ReadCode(const std::string& text, int& code);

    static void Register(engine::TypeInfo& type);

private:
    engine::Routine VerifyUserWithServer(std::string userEmail, int userCode);
    void WarnIfUnencrypted(const std::string& base);
    void SetButtonLabel(const std::string& text);
    bool mWarnedPlainHttp = false;
};
