/*
 * Follows a notice from the game to the web page and the server. The first tests check call texts,
 * JSON fragments and addresses as plain strings; the fixture after them runs the scene against a
 * local HTTP server and a recording page. A notice reaches the page inside the call, while its
 * post and the booth layout fetch need frames to run, so those tests step the application until a
 * request, log line or flag turns up. The server can be told to spoil its first layout replies,
 * which drives the retry tests.
 */
#include <gtest/gtest.h>

#include "core/GameStateManager.h"
#include "core/IxoSceneManager.h"
#include "core/services/PlanningVenueServices.h"
#include "core/support/Frames.h"
#include "core/support/PipelineFixture.h"
#include "core/support/ServiceDoubles.h"
#include "core/web/VersionOutputter.h"
#include "core/web/WebCallsUtil.h"
#include "core/web/WebPosts.h"
#include "engine/core/Debug.h"
#include "engine/io/TextCodec.h"
#include "support/LocalHttpServer.h"

namespace {

struct CallCase {
    const char* function;
    // Texts are wrapped in std::string in the cases because a bare literal is a pointer and would
    // convert to bool more readily than to a string.
    std::vector<WebCallsUtil::CallArg> args;
    const char* text;
};

TEST(WebCallsUtilTest, CallTexts) {
    // No argument and one empty text differ: fileLoaded() against BoothVisit(""). Quotes,
    // backslashes and line breaks are escaped once, and booleans are written True and False,
    // unlike the lower-case true in the JSON builders below.
    const CallCase cases[] = {
        {"fileLoaded", {}, "fileLoaded();"},
        {"f", {std::string(R"(say "hi" "x")")}, R"(f("say \"hi\" \"x\"");)"},
        {"ViewModeEdited", {std::string(R"({"ViewMode":"4"})")}, R"(ViewModeEdited("{\"ViewMode\":\"4\"}");)"},
        {"SettingEdited", {std::string(R"({"Shadows":"True"})")}, R"(SettingEdited("{\"Shadows\":\"True\"}");)"},
        {"BoothVisit", {std::string()}, R"(BoothVisit("");)"},
        // Every quote is escaped, also those the four sequences would have missed.
        {"g", {std::string(R"({"ID":5,"URL":"Lobby"})")}, R"(g("{\"ID\":5,\"URL\":\"Lobby\"}");)"},
        {"h", {std::string("a\\b\nc")}, R"(h("a\\b\nc");)"},
        {"n", {5, true, false}, "n(5,True,False);"},
    };
    for (const CallCase& c : cases) EXPECT_EQ(WebCallsUtil::CallText(c.function, c.args), c.text) << c.text;
}

TEST(WebCallsUtilTest, JsonBuildersEscapeEveryValue) {
    EXPECT_EQ(WebCallsUtil::CreateParam("ViewMode", "4"), R"({"ViewMode":"4"})");
    EXPECT_EQ(WebCallsUtil::CreateParam("Name", R"(a"b)"), R"({"Name":"a\"b"})");
    EXPECT_EQ(WebCallsUtil::CreateParamNoBrackets("ID", 123), R"("ID":123)");
    EXPECT_EQ(WebCallsUtil::CreateParamNoBrackets("URL", "u"), R"("URL":"u")");
    EXPECT_EQ(WebCallsUtil::CreateParamNoBrackets("On", true), R"("On":true)");
    EXPECT_EQ(WebCallsUtil::BoothJson("Jobsite", 12, 3, 1),
              R"({"Parent":"Jobsite","ID":12,"BoothType":3,"Version":1})");
    EXPECT_EQ(WebCallsUtil::RoomJson("Jobsite", 2, "Lobby", 1),
              R"({"Parent":"Jobsite","ID":2,"URL":"Lobby","Version":1})");
    // A bundle's child name cannot add keys.
    EXPECT_EQ(
        WebCallsUtil::BoothImageJson("B1", "u", 1, "7", R"(TV","IsLocal":1,"x":")", 0),
        R"({"Parent":"B1","URL":"u","Version":1,"BoothID":"7","BoothObjectID":"TV\",\"IsLocal\":1,\"x\":\"","IsLocal":0})");
}

TEST(WebCallsUtilTest, ReportAddressesNameTheBoothFirst) {
    WebCallsUtil::SetWebApiBase("http://api.test");
    EXPECT_EQ(WebCallsUtil::BoothVisitAddress(42, 7), "http://api.test/api/boothvisit/1/7/42");
    EXPECT_EQ(WebCallsUtil::SwagBagAddress(42, 7), "http://api.test/api/swagbag/1/7/42");
}

TEST(WebCallsUtilTest, VersionScript) {
    EXPECT_EQ(VersionOutputter::VersionScript("0.0.1"), "console.log('Version Number = 0.0.1')");
    // Single quotes are dropped, so the number cannot end the quoted text early.
    EXPECT_EQ(VersionOutputter::VersionScript("1');alert('x"), "console.log('Version Number = 1);alert(x')");
}

// ---- against a local web server ----

class WebPostTest : public vqtest::PipelineTest {
protected:
    void SetUp() override {
        server.http().Post(
            R"(/(.*))", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
        // Answers by request number: with failuresBeforeLayouts at 2, request 1 gets text that is
        // no JSON, request 2 an empty body and request 3 the layouts. The second layout carries an
        // extra key, which must not spoil the read.
        server.http().Get("/api/booths/conference/1", [this](const httplib::Request&, httplib::Response& res) {
            int n = ++boothRequests;
            if (n <= failuresBeforeLayouts)
                res.set_content(n % 2 ? "not json" : "", "application/json");
            else
                res.set_content(R"([{"Number":1,"Layout":3},{"Number":9,"Layout":0,"Extra":1}])", "application/json");
        });
        ASSERT_TRUE(server.Start());
        PipelineTest::SetUp();
        manager = engine::FindObjectOfType<IxoSceneManager>();
        ASSERT_NE(manager, nullptr);
        engine::Application::RunFrame(0.02f);
        WebCallsUtil::SetWebApiBase(server.Url("/"));
    }
    void TearDown() override {
        // The world goes first, so nothing in it can still post to a server that has stopped.
        engine::World::Reset();
        server.Stop();
    }
    std::vector<vqtest::LocalHttpServer::Received> Posts() {
        std::vector<vqtest::LocalHttpServer::Received> out;
        for (auto& r : server.received())
            if (r.method == "POST") out.push_back(r);
        return out;
    }

    vqtest::LocalHttpServer server;
    vqtest::RecordingPage page;
    IxoSceneManager* manager = nullptr;
    // Atomic because the server's handler counts on its own thread while the test reads.
    std::atomic<int> boothRequests{0};
    int failuresBeforeLayouts = 0;
};

TEST_F(WebPostTest, NoticeCallsThePageAndPostsTheCallText) {
    manager->postURL = server.Url("/post");
    engine::LogCapture log;
    manager->SendSearchSetupMenuToWebsite();
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_EQ(page.calls[0].function, "ViewModeEdited");
    EXPECT_EQ(page.calls[0].args, std::vector<std::string>{R"({"ViewMode":"5"})"});
    // The page call is checked at once, but the post needs frames. Once its log line is there, the
    // request must have reached the server.
    ASSERT_TRUE(vqtest::RunFramesUntil(
        [&] { return log.Contains(engine::LogType::Log, R"(Web Post: ViewModeEdited("{\"ViewMode\":\"5\"}");)"); }));
    auto posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].path, "/post");
    EXPECT_EQ(posts[0].body, engine::TextCodec::FormEncode(R"(ViewModeEdited("{\"ViewMode\":\"5\"}");)"));
}

TEST_F(WebPostTest, EditJobsiteMenuIsNotSentInPrint) {
    manager->postURL = server.Url("/post");
    // Set directly, without a mode command; the single page call at the end shows that Print sent
    // nothing.
    GlobalSettings::currentUserMode = EUserModes::Print;
    manager->SendOpenEditJobsiteMenuToWebsite();
    EXPECT_TRUE(page.calls.empty());
    GlobalSettings::currentUserMode = EUserModes::Edit;
    manager->SendOpenEditJobsiteMenuToWebsite();
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_EQ(page.calls[0].args[0], R"({"ViewMode":"4"})");
}

TEST_F(WebPostTest, EmptyPostAddressStillCallsThePage) {
    manager->postURL.clear();
    WebCallsUtil::ExternalCall("fileLoaded");
    // Gives a post time to show itself, since its absence is what is checked.
    engine::Application::RunFrames(5, 0.02f);
    EXPECT_EQ(page.calls.size(), 1u);
    EXPECT_TRUE(Posts().empty());
}

TEST_F(WebPostTest, BoothVisitPostsToTheReportAddress) {
    // The report goes to the API base set by the fixture, not to postURL, with a call text holding
    // one empty argument.
    WebCallsUtil::BoothVisit(42, 7);
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return Posts().size() == 1; }));
    EXPECT_EQ(Posts()[0].path, "/api/boothvisit/1/7/42");
    EXPECT_EQ(Posts()[0].body, engine::TextCodec::FormEncode(R"(BoothVisit("");)"));
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_EQ(page.calls[0].function, "BoothVisit");
    WebCallsUtil::SwagBag(42, 7);
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return Posts().size() == 2; }));
    EXPECT_EQ(Posts()[1].path, "/api/swagbag/1/7/42");
    EXPECT_EQ(page.calls[1].function, "AddToSwagBag");
}

TEST_F(WebPostTest, FailedPostLogsTheTransportError) {
    engine::LogCapture log;
    // Nothing listens on the unused port, so the connection fails; any error entry will do, as the
    // check does not rest on its wording.
    entry->SendFileDataToTiralo("x();", "http://127.0.0.1:" + std::to_string(vqtest::UnusedLocalPort()) + "/p");
    ASSERT_TRUE(vqtest::RunFramesUntil([&] {
        for (const auto& e : log.entries())
            if (e.type == engine::LogType::Error) return true;
        return false;
    }));
}

TEST_F(WebPostTest, BoothLayoutsAreLoadedOnlyFromAReplyThatReads) {
    failuresBeforeLayouts = 2; // a reply that does not read, then an empty one
    entry->LoadBoothLayout(server.Url("/api/booths/conference/1"));
    // The second call must add no request of its own: two bad replies and one good one make three.
    entry->LoadBoothLayout(server.Url("/api/booths/conference/1")); // one fetch in flight
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return entry->boothsLoaded; }, 0.5f));
    EXPECT_EQ(boothRequests.load(), 3);
    ASSERT_EQ(BoothLayouts::boothConfigs().size(), 2u);
    EXPECT_EQ(BoothLayouts::boothConfigs()[0].Number, 1);
    EXPECT_EQ(BoothLayouts::boothConfigs()[0].Layout, 3);
    // Clears the flag but keeps the layouts, so it is the held layouts and not the flag that stop
    // another request.
    entry->boothsLoaded = false;
    entry->LoadBoothLayout(server.Url("/api/booths/conference/1")); // layouts held: nothing sent
    engine::Application::RunFrames(3, 0.02f);
    EXPECT_EQ(boothRequests.load(), 3);
}

TEST_F(WebPostTest, BoothLayoutFetchGivesUpAfterTheCap) {
    // Set far above the attempt cap, so no reply reads and the fetch has to end by itself; the
    // test waits for the coroutine to stop, not for the flag.
    failuresBeforeLayouts = 1000;
    engine::LogCapture log;
    entry->LoadBoothLayout(server.Url("/api/booths/conference/1"));
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return !entry->boothLayoutCo.isRunning(); }, 1.0f, 20));
    EXPECT_EQ(boothRequests.load(), WebPosts::kMaxAttempts);
    EXPECT_FALSE(entry->boothsLoaded);
    EXPECT_TRUE(BoothLayouts::boothConfigs().empty());
}

// The delay is 0.5 * 2^(n-1), so attempt 4 waits 4; attempt 9 would wait 128 and is held at 8.
TEST(WebPostsTest, RetryDelaysDoubleUpToTheCap) {
    EXPECT_FLOAT_EQ(WebPosts::RetryDelay(1), 0.5f);
    EXPECT_FLOAT_EQ(WebPosts::RetryDelay(2), 1.0f);
    EXPECT_FLOAT_EQ(WebPosts::RetryDelay(4), 4.0f);
    EXPECT_FLOAT_EQ(WebPosts::RetryDelay(9), 8.0f);
}

} // namespace

namespace {

TEST_F(WebPostTest, VersionIsLoggedInThePageWhenTheOutputterStarts) {
    auto* outputter = engine::GameObject::Create("Version")->AddComponent<VersionOutputter>();
    // Set before the first frame, because the script is built when the component starts.
    outputter->versionNumber = "1.2.3";
    engine::Application::RunFrame(0.02f);
    EXPECT_EQ(page.scripts, std::vector<std::string>{"console.log('Version Number = 1.2.3')"});
}

TEST_F(WebPostTest, BeginOperationUnlocksTheHandButtons) {
    auto* state = engine::FindObjectOfType<GameStateManager>();
    ASSERT_NE(state, nullptr);
    Ixo_OvrInputUtility::isHandButtonUILocked = true;
    state->BeginOperationButton();
    EXPECT_TRUE(state->bOperatorStartedSim);
    EXPECT_FALSE(Ixo_OvrInputUtility::isHandButtonUILocked);
}

} // namespace
