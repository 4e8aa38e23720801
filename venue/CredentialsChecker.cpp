/*
 * Checks an e-mail and a registration code against the web API and shows the outcome in the
 * sign-in form. ValidateCredentials takes the values from the form, CheckUserCredentials from its
 * caller; both refuse while a check runs and lead to the coroutine VerifyUserWithServer. A valid
 * reply goes to SaveUserCredentials, which stores the attendee, sets userVerified and has
 * FillCredentials lock the form. A refused one marks the fields, and a network error is retried
 * after growing pauses. Once userVerified is set, a new check ends without a request.
 */
#include "venue/CredentialsChecker.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "core/DoNotDestroyData.h"
#include "core/JsonUtil.h"
#include "core/web/WebCallsUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/HttpRequest.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/TextCodec.h"
#include "engine/ui/Graphic.h"

VQ_DEFINE_TYPE(CredentialsChecker)

namespace {

// The marks and arrows are scene references that may be unset; a missing one is skipped.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

} // namespace

void CredentialsChecker::Register(engine::TypeInfo& type) {
    type.Field("emailInputField", &CredentialsChecker::emailInputField)
        .Field("keyInputField", &CredentialsChecker::keyInputField)
        .Field("nameInputField", &CredentialsChecker::nameInputField)
        .Field("companyInputField", &CredentialsChecker::companyInputField)
        .Field("emailCheck", &CredentialsChecker::emailCheck)
        .Field("keyCheck", &CredentialsChecker::keyCheck)
        .Field("nameCheck", &CredentialsChecker::nameCheck)
        .Field("companyCheck", &CredentialsChecker::companyCheck)
        .Field("emailX", &CredentialsChecker::emailX)
        .Field("keyX", &CredentialsChecker::keyX)
        .Field("BackArrow", &CredentialsChecker::BackArrow)
        .Field("NextArrow", &CredentialsChecker::NextArrow)
        .Field("ValidateButton", &CredentialsChecker::ValidateButton)
        .Field("testBypass", &CredentialsChecker::testBypass)
        .Method("ValidateCredentials", &CredentialsChecker::ValidateCredentials)
        .Method("LookUpKey", &CredentialsChecker::LookUpKey)
        .Method("FillCredentials", &CredentialsChecker::FillCredentials)
        .Method("InvalidCredentials", &CredentialsChecker::InvalidCredentials)
        .Method("ClearIndicators", &CredentialsChecker::ClearIndicators);
}

void CredentialsChecker::Start() {
    if (!JsonUtil::Initialized()) JsonUtil::Initialize();
    // The arrows stay hidden until FillCredentials shows them after a valid sign-in.
    for (auto* go : {&emailCheck, &keyCheck, &nameCheck, &companyCheck, &BackArrow, &NextArrow}) Show(*go, false);
}

// The coroutine uses this component's fields after each wait, so it must not go on once the
// component is gone.
void CredentialsChecker::OnDestroy() {
    if (getRequestCo.isRunning()) StopCoroutine(getRequestCo);
}

void CredentialsChecker::ValidateCredentials() {
    // One check at a time: a second press while one runs would only race it.
    if (getRequestCo.isRunning()) return;
    // Removes the marks of the previous attempt, so no X stays beside input that is being checked
    // again.
    ClearIndicators();
    bool filled =
        emailInputField && keyInputField && !emailInputField->text().empty() && !keyInputField->text().empty();
    if (filled || testBypass)
        LookUpKey();
    else
        engine::Debug::Log("Email or Code Input field was blank or null");
}

// Reads a 32-bit whole number with optional blanks around it and one optional plus. " +42 " gives
// 42 and "-5" gives -5, while an empty text, "++4", "4 2" and 3000000000 return false. code is
// written only on success.
bool CredentialsChecker::ReadCode(const std::string& text, int& code) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    if (begin == std::string::npos) return false;
    std::string_view digits(text.data() + begin, end - begin + 1);
    // from_chars accepts no plus sign itself, so one is stripped first.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '+') return false;
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character that does not fit and still reports success, so
    // "12a" would pass as 12 without the comparison of ptr with the end.
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
    code = value;
    return true;
}

// The code has to parse before the coroutine starts; a bad one is logged and no request is sent. A
// missing input field counts as empty text.
void CredentialsChecker::LookUpKey() {
    std::string email = emailInputField ? emailInputField->text() : std::string();
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII text.
    std::transform(email.begin(), email.end(), email.begin(), [](unsigned char c) { return std::tolower(c); });
    int code = 0;
    if (!ReadCode(keyInputField ? keyInputField->text() : std::string(), code)) {
        engine::Debug::LogError("The registration code is not a whole number");
        return;
    }
    getRequestCo = StartCoroutine(VerifyUserWithServer(std::move(email), code));
}

// Sends the e-mail as given, whereas LookUpKey lower-cases it first.
void CredentialsChecker::CheckUserCredentials(const std::string& userEmail, int userCode) {
    if (getRequestCo.isRunning()) return;
    getRequestCo = StartCoroutine(VerifyUserWithServer(userEmail, userCode));
}

// A loopback address as written in a URL: 127.x.y.z, [::1], or "localhost",
// which the transport resolves to loopback itself without asking DNS.
static bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    if (host == "[::1]") return true;
    in_addr address{};
    // ntohl moves the first octet into the top byte, so the shift by 24 leaves just that octet to
    // compare with 127. inet_pton refuses names and shortened forms such as 127.1, which therefore
    // do not count as loopback.
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

// "http://host[:port]/..." with a host other than loopback.
bool CredentialsChecker::IsPlainHttpOffLoopback(const std::string& base) {
    constexpr std::string_view kScheme = "http://";
    if (base.size() < kScheme.size()) return false;
    // Scheme and host names ignore case, so both are compared in lower case: HTTP and LocalHost
    // are recognised too.
    std::string lower = base;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.rfind(kScheme, 0) != 0) return false;
    std::string host = lower.substr(kScheme.size());
    host = host.substr(0, host.find_first_of("/?#"));
    // What stands before the last @ is user information and not the host. The path is cut off
    // first, so an @ in it does not count.
    if (size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    // An IPv6 host has colons of its own and is cut after its bracket: [::1]:8080 becomes [::1].
    // Cutting at the first colon, which is right for localhost:8080, would leave only the opening
    // bracket.
    if (host.rfind('[', 0) == 0)
        host = host.substr(0, host.find(']') == std::string::npos ? host.size() : host.find(']') + 1);
    else
        host = host.substr(0, host.find(':'));
    return !IsLoopbackHost(host);
}

// base has to end with a slash, as none is added. The e-mail is free text and is escaped to stay
// within its path segment; the code is a plain number and needs no escaping.
std::string CredentialsChecker::AttendeeAddress(const std::string& base, const std::string& email, int code) {
    return base + "api/attendeeinfo/" + engine::TextCodec::EscapeSegmentChars(email) + "/" + std::to_string(code);
}

void CredentialsChecker::WarnIfUnencrypted(const std::string& base) {
    // The flag limits this to one warning per component, however many checks run.
    if (mWarnedPlainHttp || !IsPlainHttpOffLoopback(base)) return;
    mWarnedPlainHttp = true;
    engine::Debug::LogWarning("The web API is reached over plain http: sign-in codes travel unencrypted");
}

// The e-mail is taken by value because the coroutine outlives the call that starts it; a reference
// could dangle after the first co_yield.
engine::Routine CredentialsChecker::VerifyUserWithServer(std::string userEmail, int userCode) {
    if (userVerified) co_return;
    loginErrorCode = GameStateManager::LoginErrorCodes::NONE;
    const std::string base = WebCallsUtil::webApiBase();
    WarnIfUnencrypted(base);
    // Doubles after each network error: a first delay d gives pauses of d, 2d, 4d and so on. No
    // pause follows the last permitted attempt.
    float delay = kFirstRetryDelay;
    for (int attempt = 1;; ++attempt) {
        auto request = engine::HttpRequest::Get(AttendeeAddress(base, userEmail, userCode));
        // The address holds the e-mail and the code: the log names the route only.
        request->logName = "api/attendeeinfo";
        request->Send();
        co_yield request;
        engine::Debug::Log("Verifying User Credentials");
        // Tested again because the attendee may have been signed in while this request was under
        // way.
        if (userVerified) co_return;
        if (request->isNetworkError()) {
            // The address holds the e-mail and the code: only the route is named.
            engine::Debug::LogError("api/attendeeinfo: Error: " + request->error());
            // The error code is set only when the last attempt fails, so it stays NONE while
            // retries are still running.
            if (attempt >= kMaxRequests) {
                loginErrorCode = GameStateManager::LoginErrorCodes::NETWORK_UNAVAILABLE;
                engine::Debug::LogError("api/attendeeinfo: the web API is unavailable");
                SetButtonLabel("Server unavailable, try again");
                co_return;
            }
            co_yield engine::WaitForSeconds(delay);
            delay *= 2;
            continue;
        }
        const std::string& body = request->text();
        // The conditions run from left to right, so SaveUserCredentials, which performs the
        // sign-in, is reached only by a successful reply with content. An empty body or a bare
        // line break counts as a refusal.
        if (request->result() == engine::HttpResult::Success && !body.empty() && body != "\r\n" &&
            SaveUserCredentials(body)) {
            engine::Debug::Log("Saving User Credentials");
            co_return;
        }
        InvalidCredentials();
        co_return;
    }
}

// A reply counts only if it yields a record with a positive UserID; one with UserID 0 is refused
// even though it can be read. Nothing is changed before this test, so a refused reply leaves
// foundUserInfo and userVerified as they were.
bool CredentialsChecker::SaveUserCredentials(const std::string& aParams) {
    auto read = engine::JsonRecord::ReadLenient<UserInfo>(aParams);
    if (!read.record || read.record->UserID <= 0) {
        if (!read.ok())
            engine::Debug::LogError("api/attendeeinfo: " + read.error);
        else
            engine::Debug::LogError("api/attendeeinfo: the reply holds no attendee");
        return false;
    }
    foundUserInfo = std::shared_ptr<UserInfo>(std::move(read.record));
    userVerified = true;
    engine::Debug::Log("Attendee " + std::to_string(foundUserInfo->UserID) + " signed in");
    if (DoNotDestroyData* profile = DoNotDestroyData::Instance()) profile->SaveUserInfo(foundUserInfo);
    // Clearing comes first, since it would hide the two check marks shown next. foundUserInfo is
    // already set at this point, as FillCredentials needs it.
    ClearIndicators();
    Show(emailCheck, true);
    Show(keyCheck, true);
    FillCredentials();
    return true;
}

// Does nothing before a sign-in. An empty name or company is skipped with its mark, so text
// already in that field stays.
void CredentialsChecker::FillCredentials() {
    if (!foundUserInfo) return;
    auto fill = [](engine::InputField* field, engine::GameObject* mark, const std::string& text) {
        if (text.empty()) return;
        if (field) {
            // The field's messenger stores the name and passes it on, as the scene wires it.
            field->gameObject()->SendMessage("SetPlayerName", engine::Value(text),
                                             engine::SendMessageOptions::DontRequireReceiver);
            field->SetText(text);
        }
        if (mark) mark->SetActive(true);
    };
    fill(nameInputField.get(), nameCheck.get(), foundUserInfo->FullName);
    fill(companyInputField.get(), companyCheck.get(), foundUserInfo->Company);
    // Button and inputs are locked because a further check would end at once on userVerified.
    if (ValidateButton) ValidateButton->SetInteractable(false);
    SetButtonLabel("User Validated!");
    if (emailInputField) emailInputField->SetInteractable(false);
    if (keyInputField) keyInputField->SetInteractable(false);
    Show(NextArrow, true);
    Show(BackArrow, true);
}

// The label is a child object named Text; if the button, the child or its text component is
// missing, nothing changes.
void CredentialsChecker::SetButtonLabel(const std::string& text) {
    if (!ValidateButton) return;
    if (engine::Transform* child = ValidateButton->transform()->Find("Text"))
        if (auto* label = child->gameObject()->GetComponent<engine::Text>()) label->SetText(text);
}

// E-mail and code are checked as a pair, so both fields are marked. Inputs and button stay usable
// for another try.
void CredentialsChecker::InvalidCredentials() {
    Show(emailCheck, false);
    Show(keyCheck, false);
    Show(emailX, true);
    Show(keyX, true);
}

// The arrows are left out on purpose of this list: they show the sign-in state, not the result of
// a single check.
void CredentialsChecker::ClearIndicators() {
    for (auto* go : {&emailCheck, &keyCheck, &nameCheck, &companyCheck, &emailX, &keyX}) Show(*go, false);
}
