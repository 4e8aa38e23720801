// The sign-in panel against a real local web API.
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "apps/session/SampleSite.h"
#include "core/DoNotDestroyData.h"
#include "core/support/Frames.h"
#include "core/web/WebCallsUtil.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/DataFolders.h"
#include "engine/io/HttpRequest.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "support/LocalHttpServer.h"
#include "support/WorldTest.h"
#include "venue/CredentialsChecker.h"
#include "venue/VenueSettings.h"

namespace fs = std::filesystem;

namespace {

// Sets up the parts of a sign-in panel by hand and keeps a loopback server next to it. A test that
// wants a canned reply starts the server through Serve; the others leave it stopped and send the
// panel to an address of their own.
class SignInTest : public vqtest::WorldTest {
protected:
    // The data folder is redirected before the profile component exists, so the profile cannot
    // meet stored data from another run. The process id keeps test processes running side by side
    // apart, and the first remove_all clears what an earlier process with the same id may have
    // left.
    void SetUp() override {
        WorldTest::SetUp();
        folder = fs::temp_directory_path() / ("vq-signin-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        engine::DataFolders::SetPersistentDataPath(folder);
        profile = engine::GameObject::Create("Profile")->AddComponent<DoNotDestroyData>();
        panel = engine::GameObject::Create("SignIn")->AddComponent<CredentialsChecker>();
        panel->emailInputField = Field("Email");
        panel->keyInputField = Field("Code");
        panel->nameInputField = Field("Name");
        panel->companyInputField = Field("Company");
        // Each pair carries the address of a panel member, so writing through slot fills the panel
        // itself although the pair is copied. Only the first entry spells out std::pair, because
        // the list takes its element type from there; the eight members must therefore share one
        // type.
        for (auto [slot, name] : {std::pair{&panel->emailCheck, "EmailCheck"},
                                  {&panel->keyCheck, "KeyCheck"},
                                  {&panel->nameCheck, "NameCheck"},
                                  {&panel->companyCheck, "CompanyCheck"},
                                  {&panel->emailX, "EmailX"},
                                  {&panel->keyX, "KeyX"},
                                  {&panel->BackArrow, "Back"},
                                  {&panel->NextArrow, "Next"}})
            *slot = engine::GameObject::Create(name);
        panel->ValidateButton = engine::GameObject::Create("Validate")->AddComponent<engine::Button>();
        // The caption lives on a child of the button. The tests read it after a check, when it
        // must have changed from "Validate" to the outcome.
        engine::GameObject* text = engine::GameObject::Create("Text");
        text->transform()->SetParent(panel->ValidateButton->transform());
        label = text->AddComponent<engine::Text>();
        label->SetText("Validate");
        // Gives the new components one frame before a test acts on them.
        engine::Application::RunFrame(0.02f);
    }
    // The web address and the data path are process-wide and would leak into the next test if they
    // were not put back. The world goes first, so its objects are gone before the folder under
    // them is deleted.
    void TearDown() override {
        WorldTest::TearDown();
        WebCallsUtil::SetWebApiBase("");
        engine::DataFolders::SetPersistentDataPath({});
        fs::remove_all(folder);
    }
    static engine::InputField* Field(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<engine::InputField>();
    }
    // Serves `reply` (status 200) for every attendee look-up.
    void Serve(std::string reply, int status = 200) {
        // The first group takes one path segment and the second a decimal number with an optional
        // minus, so an address of another shape does not get this reply. The handler runs after
        // Serve has returned, hence the captures by value.
        server.http().Get(R"(/api/attendeeinfo/([^/]+)/(-?\d+))",
                          [reply, status](const httplib::Request&, httplib::Response& res) {
                              res.status = status;
                              res.set_content(reply, "application/json");
                          });
        // A failed ASSERT leaves only this helper, not the calling test, and the web address is
        // then not set.
        ASSERT_TRUE(server.Start());
        WebCallsUtil::SetWebApiBase(server.Url("/"));
    }
    // The code is passed as text so that a test can enter forms such as "00421" or "four", which
    // the panel has to read or refuse itself.
    void Type(const std::string& email, const std::string& code) {
        panel->emailInputField->SetText(email);
        panel->keyInputField->SetText(code);
    }
    // True means that the check came to an end within the frame limit, not that the credentials
    // were accepted; tests read userVerified for that. A check that stops before sending anything
    // also gives true.
    bool Validate() {
        panel->ValidateCredentials();
        return vqtest::RunFramesUntil([&] { return !panel->getRequestCo.isRunning(); });
    }
    bool Shown(const engine::Ref<engine::GameObject>& go) const { return go->activeSelf(); }

    fs::path folder;
    vqtest::LocalHttpServer server;
    // These three are borrowed from the world's objects: the fixture never deletes them, and they
    // must not be used once TearDown has begun.
    DoNotDestroyData* profile = nullptr;
    CredentialsChecker* panel = nullptr;
    engine::Text* label = nullptr;
};

// The e-mail has to stay one path segment. A space cannot stand in an address, so it becomes %20,
// while + and @ are legal in a path and pass unchanged.
TEST(SignInAddress, EmailKeepsSegmentCharactersAndCodeIsDecimal) {
    EXPECT_EQ(CredentialsChecker::AttendeeAddress("http://h/", "jo e+x@c.com", 421),
              "http://h/api/attendeeinfo/jo%20e+x@c.com/421");
    // Left as they are, the slash would start a new segment, the question mark a query and the
    // hash a fragment, and the code would no longer follow the e-mail in the path.
    EXPECT_EQ(CredentialsChecker::AttendeeAddress("http://h/", "a/b?c#d", -3),
              "http://h/api/attendeeinfo/a%2Fb%3Fc%23d/-3");
    // Dot segments would move the request out of the route.
    EXPECT_EQ(CredentialsChecker::AttendeeAddress("http://h/", "..", 421), "http://h/api/attendeeinfo/%2E%2E/421");
    EXPECT_EQ(CredentialsChecker::AttendeeAddress("http://h/", ".", 421), "http://h/api/attendeeinfo/%2E/421");
    // Only one or two dots have a special meaning as a segment; three are an ordinary name and
    // need no escape.
    EXPECT_EQ(CredentialsChecker::AttendeeAddress("http://h/", "...", 421), "http://h/api/attendeeinfo/.../421");
    // ReadCode takes the whole text or nothing: spaces around the number and one sign are allowed,
    // trailing letters, a fraction or a second sign are not. Leading zeros do not make it octal,
    // so "00421" is 421 and not 273. 99999999999 is refused because it exceeds the 32-bit limit of
    // 2147483647.
    struct Case {
        const char* text;
        bool ok;
        int code;
    };
    for (Case c : {Case{"00421", true, 421},
                   {" +7 ", true, 7},
                   {"-12", true, -12},
                   {"", false, 0},
                   {"12a", false, 0},
                   {"1.5", false, 0},
                   {"99999999999", false, 0},
                   {"++1", false, 0}}) {
        int code = 0;
        EXPECT_EQ(CredentialsChecker::ReadCode(c.text, code), c.ok) << c.text;
        // The number is compared only for accepted text; what a refusal leaves in code is not part
        // of the contract tested here.
        if (c.ok) {
            EXPECT_EQ(code, c.code) << c.text;
        }
    }
}

TEST_F(SignInTest, VerifiedRecordFillsTheFieldsAndIsFinal) {
    // The reply mixes three cases: a filled name, an empty company and a key, Shoe, that the test
    // expects to do no harm.
    Serve(R"({"UserID":57,"FullName":"Jane Roe","Company":"","Shoe":12})");
    panel->companyInputField->SetText("Kept Co");
    engine::LogCapture log;
    Type("Jane@Example.ORG", "00421");
    ASSERT_TRUE(Validate());
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].path, "/api/attendeeinfo/jane@example.org/421");
    ASSERT_TRUE(panel->userVerified);
    EXPECT_EQ(panel->foundUserInfo->UserID, 57);
    // The accepted record must reach the profile as well as the panel, since the profile is what
    // other code asks for the current user.
    EXPECT_EQ(profile->GetCurrentUserInfo()->UserID, 57);
    EXPECT_EQ(panel->nameInputField->text(), "Jane Roe");
    EXPECT_TRUE(Shown(panel->nameCheck));
    // An empty value in the reply does not wipe what the visitor typed, and the field earns no
    // check mark for it.
    EXPECT_EQ(panel->companyInputField->text(), "Kept Co");
    EXPECT_FALSE(Shown(panel->companyCheck));
    EXPECT_TRUE(Shown(panel->emailCheck) && Shown(panel->keyCheck) && Shown(panel->NextArrow) &&
                Shown(panel->BackArrow));
    // Success locks the button and the e-mail field, so the verified e-mail cannot be edited
    // afterwards.
    EXPECT_FALSE(panel->ValidateButton->interactable());
    EXPECT_FALSE(panel->emailInputField->interactable());
    EXPECT_EQ(label->GetText(), "User Validated!");
    EXPECT_TRUE(log.Contains("Verifying User Credentials"));
    EXPECT_TRUE(log.Contains("Saving User Credentials"));
    EXPECT_TRUE(log.Contains("Attendee 57 signed in"));
    // The log may name the attendee by id, 57, but no line may hold the code or a part of the
    // e-mail.
    for (const std::string& line : log.Texts()) {
        EXPECT_EQ(line.find("421"), std::string::npos) << line;
        EXPECT_EQ(line.find("example"), std::string::npos) << line;
    }
    // Final: a later check ends at once.
    panel->CheckUserCredentials("jane@example.org", 421);
    vqtest::RunFramesUntil([&] { return !panel->getRequestCo.isRunning(); });
    // The count is still the one request of the first check.
    EXPECT_EQ(server.received().size(), 1u);
}

// The host has to be loopback as a whole: a four-part 127 address, [::1] or localhost, after any
// user part and port are set aside. A prefix test would wrongly exempt 127.example.com or
// localhost.example.org, which are ordinary names that can lead to any machine. An https address
// does not warn, wherever it points.
TEST(SignInAddress, OnlyLoopbackAddressesAreExemptFromThePlainHttpWarning) {
    struct Case {
        const char* base;
        bool warns;
    };
    for (Case c : {Case{"http://127.0.0.1:8080/", false},
                   {"http://127.5.6.7/", false},
                   {"http://[::1]:9000/", false},
                   {"http://localhost/", false},
                   {"http://user@127.0.0.1/", false},
                   {"https://attendees.example.org/", false},
                   {"http://127.example.com/", true},
                   {"http://127.0.0.1.example.com/", true},
                   {"http://127.0.0.1.5/", true},
                   {"http://128.0.0.1/", true},
                   {"http://[::2]/", true},
                   {"http://localhost.example.org/", true}})
        EXPECT_EQ(CredentialsChecker::IsPlainHttpOffLoopback(c.base), c.warns) << c.base;
}

TEST_F(SignInTest, DotEmailsStayUnderTheAttendeeRoute) {
    // Id 0 stands for no attendee, so the first check does not verify the panel and the second
    // e-mail can still be sent.
    Serve(R"({"UserID":0})");
    for (const char* email : {"..", "."}) {
        Type(email, "421");
        ASSERT_TRUE(Validate());
    }
    ASSERT_EQ(server.received().size(), 2u);
    // The server sees the escapes decoded, so %2E%2E shows as two dots. Had the client resolved
    // them as dot segments, the first path would have arrived as /api/421 and the second as
    // /api/attendeeinfo/421.
    EXPECT_EQ(server.received()[0].path, "/api/attendeeinfo/../421");
    EXPECT_EQ(server.received()[1].path, "/api/attendeeinfo/./421");
}

struct RejectedCase {
    // Becomes the suffix of the test's name, where GoogleTest accepts no spaces or punctuation.
    const char* name;
    const char* body;
    int status;
};

class SignInRejected : public SignInTest, public ::testing::WithParamInterface<RejectedCase> {};

// Runs once for each bad reply and expects the same outcome from all of them.
TEST_P(SignInRejected, ShowsTheXMarksAndALaterValidateAsksAgain) {
    Serve(GetParam().body, GetParam().status);
    Type("jane@example.org", "421");
    engine::LogCapture log;
    ASSERT_TRUE(Validate());
    // No line names the e-mail or the code, whatever went wrong.
    for (const std::string& line : log.Texts()) {
        EXPECT_EQ(line.find("421"), std::string::npos) << line;
        EXPECT_EQ(line.find("jane"), std::string::npos) << line;
        EXPECT_EQ(line.find("example"), std::string::npos) << line;
    }
    EXPECT_FALSE(panel->userVerified);
    EXPECT_TRUE(Shown(panel->emailX) && Shown(panel->keyX));
    EXPECT_FALSE(Shown(panel->emailCheck) || Shown(panel->NextArrow));
    // The profile must not take on the refused attendee, which in the ErrorStatus case would be
    // 57.
    EXPECT_EQ(profile->GetCurrentUserInfo()->UserID, 9);
    // Unlike a success, a refusal is not final: the same text validated again sends a second
    // request.
    ASSERT_TRUE(Validate());
    EXPECT_EQ(server.received().size(), 2u);
}

// Each row fails for one reason. ErrorStatus has a body that would verify with status 200, so the
// status alone must refuse it; NoAttendee carries a name, so the id of 0 must decide.
INSTANTIATE_TEST_SUITE_P(Replies, SignInRejected,
                         ::testing::Values(RejectedCase{"Empty", "", 200}, RejectedCase{"CrLf", "\r\n", 200},
                                           RejectedCase{"EmptyObject", "{}", 200}, RejectedCase{"Null", "null", 200},
                                           RejectedCase{"Unreadable", "{\"UserID\":", 200},
                                           RejectedCase{"NoAttendee", R"({"UserID":0,"FullName":"X"})", 200},
                                           RejectedCase{"ErrorStatus", R"({"UserID":57})", 404}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignInTest, BlankFieldsSendNothingEvenWithTestBypass) {
    // This reply would verify the panel, so a request sent by mistake would not pass unnoticed.
    Serve(R"({"UserID":57})");
    engine::LogCapture log;
    ASSERT_TRUE(Validate());
    EXPECT_TRUE(log.Contains("Email or Code Input field was blank or null"));
    panel->testBypass = true;
    ASSERT_TRUE(Validate());
    // With the bypass still on, an e-mail with a code that is no number is stopped too, before any
    // request.
    Type("jane@example.org", "four");
    ASSERT_TRUE(Validate());
    EXPECT_TRUE(server.received().empty());
    // The X marks belong to credentials that were looked up and refused, and nothing was looked up
    // here.
    EXPECT_FALSE(Shown(panel->emailX));
}

TEST_F(SignInTest, ASecondValidateDuringACheckIsIgnored) {
    Serve(R"({"UserID":57})");
    Type("jane@example.org", "421");
    panel->ValidateCredentials();
    // A copy of the handle shares the state of the running check. If the second call had started a
    // new coroutine, the panel's handle would hold a different state. No frame runs between the
    // two calls, so the first check cannot have finished.
    engine::Coroutine first = panel->getRequestCo;
    panel->ValidateCredentials();
    EXPECT_EQ(panel->getRequestCo.state(), first.state());
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return !panel->getRequestCo.isRunning(); }));
    EXPECT_EQ(server.received().size(), 1u);
    EXPECT_TRUE(panel->userVerified);
}

TEST_F(SignInTest, TransportFailuresBackOffThenReportTheWebApiUnavailable) {
    // The transport error names the port: one holding the code's digits would read as the code logged.
    std::string port;
    do port = std::to_string(vqtest::UnusedLocalPort());
    while (port.find("421") != std::string::npos);
    WebCallsUtil::SetWebApiBase("http://127.0.0.1:" + port + "/");
    Type("jane@example.org", "421");
    engine::LogCapture log;
    std::vector<float> failedAt;
    panel->ValidateCredentials();
    size_t seen = 0;
    // The condition doubles as a probe: each time it runs, it counts the failure lines logged so
    // far and stamps new ones with the engine time, which makes a stamp accurate to about one
    // frame.
    ASSERT_TRUE(vqtest::RunFramesUntil(
        [&] {
            size_t n = 0;
            for (const std::string& line : log.Texts()) n += line.rfind("api/attendeeinfo: Error: ", 0) == 0;
            for (; seen < n; ++seen) failedAt.push_back(engine::Time::time());
            return !panel->getRequestCo.isRunning();
        },
        0.05f, 20.0));
    // Five attempts leave four pauses of at least 0.5, 1, 2 and 4 seconds of engine time. The 0.06
    // taken off each bound allows for stamps that fall on frame boundaries.
    ASSERT_EQ(failedAt.size(), 5u);
    // Each pause is at least the doubled back-off; a refused connection may take
    // a few more frames to report on a busy machine, so only the lower bound holds.
    for (size_t i = 1; i < failedAt.size(); ++i)
        EXPECT_GE(failedAt[i] - failedAt[i - 1], 0.5f * float(1 << (i - 1)) - 0.06f) << i;
    // An unreachable server says nothing about the credentials, so the caption reports it and the
    // X marks stay hidden.
    EXPECT_EQ(panel->loginErrorCode, GameStateManager::LoginErrorCodes::NETWORK_UNAVAILABLE);
    EXPECT_EQ(label->GetText(), "Server unavailable, try again");
    EXPECT_FALSE(Shown(panel->emailX) || Shown(panel->keyX));
    for (const std::string& line : log.Texts()) {
        EXPECT_EQ(line.find("421"), std::string::npos) << line;
        EXPECT_EQ(line.find("jane"), std::string::npos) << line;
    }
    // Validate starts afresh.
    log.Clear();
    panel->ValidateCredentials();
    EXPECT_TRUE(panel->getRequestCo.isRunning());
    // The old error is cleared as soon as a new check starts, not when it ends.
    EXPECT_EQ(panel->loginErrorCode, GameStateManager::LoginErrorCodes::NONE);
}

TEST_F(SignInTest, AReplyOverTheCapIsLoggedByItsRouteNotItsAddress) {
    Serve(R"({"UserID":57,"FullName":"Jane Roe"})");
    // The reply is 35 bytes long, so a cap of 16 refuses it although its content would verify.
    engine::HttpRequest::ReplyLimits().textBytes = 16;
    Type("jane@example.org", "421");
    engine::LogCapture log;
    panel->ValidateCredentials();
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return !panel->getRequestCo.isRunning(); }, 0.05f, 20.0));
    EXPECT_FALSE(panel->userVerified);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Refused the reply to api/attendeeinfo: reply too large"));
    for (const std::string& line : log.Texts()) {
        EXPECT_EQ(line.find("421"), std::string::npos) << line;
        EXPECT_EQ(line.find("jane"), std::string::npos) << line;
        EXPECT_EQ(line.find("example"), std::string::npos) << line;
    }
}

TEST_F(SignInTest, PlainHttpOffLoopbackWarnsOnceWithoutTheCode) {
    // The .invalid ending is reserved and never resolves, so no real host can receive the code.
    WebCallsUtil::SetWebApiBase("http://attendees.invalid/");
    Type("jane@example.org", "421");
    engine::LogCapture log;
    panel->ValidateCredentials();
    // Stopping the check at once spares the test the name look-up and its retries, and lets the
    // next Validate start a new check instead of being ignored.
    panel->StopCoroutine(panel->getRequestCo);
    panel->ValidateCredentials();
    panel->StopCoroutine(panel->getRequestCo);
    // Counts warnings of every kind, so a second one with another text would fail the test too.
    int warnings = 0;
    for (const auto& e : log.entries()) warnings += e.type == engine::LogType::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.Contains("sign-in codes travel unencrypted"));
}

TEST_F(SignInTest, TheSampleSiteKnowsAHostAttendee) {
    SampleSite site;
    ASSERT_TRUE(site.Start());
    Type("Jane@Example.org", "421");
    ASSERT_TRUE(Validate());
    ASSERT_TRUE(panel->userVerified);
    EXPECT_EQ(panel->nameInputField->text(), "Jane Roe");
    EXPECT_EQ(panel->companyInputField->text(), "ZEFA");
    EXPECT_TRUE(VenueSettings::SignedInIsHost());
    // The settings outlive the test, so they are put back to their defaults to keep this sign-in
    // out of later tests.
    VenueSettings::Current() = VenueSettings();
}

} // namespace
