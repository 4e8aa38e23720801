// Keyword calls from the page through the host link: the reply tells whether
// the keyword's command ran.
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include "core/commands/CommandLog.h"
#include "core/support/PipelineFixture.h"
#include "engine/core/Debug.h"
#include "engine/io/HostLink.h"

namespace {

// Runs a live link around the pipeline's world, so calls travel over HTTP as they would from the
// page.
class PageCallsTest : public vqtest::PipelineTest {
protected:
    void SetUp() override {
        PipelineTest::SetUp();
        engine::HostLinkSettings settings;
        settings.token = "page-calls-test-token";
        ASSERT_TRUE(link.Start(settings));
        link.AllowObject(MainScene::kCommandEntryObject);
        link.AllowObject("Commander");
        CommandLog::SetEnabled(true);
    }
    void TearDown() override {
        CommandLog::SetEnabled(false);
        // The link goes down before the base fixture takes the world apart, so no call can arrive
        // in between.
        link.Stop();
        PipelineTest::TearDown();
    }
    // Sends one call and returns its reply. The request blocks a thread of its own while this one
    // keeps running frames, so that the engine can act on the call.
    httplib::Result Call(const std::string& object, const std::string& method, const std::string& arg) {
        std::string body = "{\"object\":";
        // The argument is often JSON itself, so each part is written as an escaped string;
        // unescaped inner quotes would break the body.
        engine::detail::WriteJsonString(object, body);
        body += ",\"method\":";
        engine::detail::WriteJsonString(method, body);
        body += ",\"arg\":";
        engine::detail::WriteJsonString(arg, body);
        body += "}";
        auto future = std::async(std::launch::async, [this, body] {
            httplib::Client client("127.0.0.1", link.port());
            return client.Post("/call", {{"X-Host-Token", "page-calls-test-token"}}, body, "application/json");
        });
        // Each turn waits up to 1 ms for the reply before the next frame, for at most 5000 frames.
        // After that get() blocks until the client returns on its own.
        for (int i = 0; i < 5000 && future.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready; ++i)
            engine::Application::RunFrame(0.016f);
        return future.get();
    }

    engine::HostLink link;
};

struct PageCallCase {
    const char* name;
    const char* method;
    const char* arg;
    int status;
    const char* reply; // the whole body
};

// GoogleTest picks this up for failure messages; otherwise it would print the struct as raw bytes.
void PrintTo(const PageCallCase& c, std::ostream* os) { *os << c.name; }

class PageCallRepliesTest : public PageCallsTest, public ::testing::WithParamInterface<PageCallCase> {};

TEST_P(PageCallRepliesTest, ReplyTellsTheOutcome) {
    const PageCallCase& c = GetParam();
    engine::LogCapture log;
    auto res = Call("CommLineIn", c.method, c.arg);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    EXPECT_EQ(res->body, c.reply);
}

// In the batch rows the entities decode to a brace and double quotes, so the first one reads
// SetViewMode: {"ViewMode":1}. The R"x( form is needed where the text itself holds a closing
// parenthesis followed by a quote, which would end a plain raw string.
const PageCallCase kPageCalls[] = {
    {"Executed", "SetViewMode", R"({"ViewMode":1})", 200, R"({"ok":true})"},
    {"RefusedByTheReader", "SetViewMode", R"({"Unknown":1})", 422,
     R"x({"ok":false,"error":"SetViewMode: unknown key \"Unknown\" for UserModeParameter (at \"Unknown\")"})x"},
    {"Blank", "SetViewMode", "  ", 422,
     R"({"ok":false,"error":"ChangeUserModeCommand: no parameter record (empty JSON text); nothing done."})"},
    {"CommandNotBuilt", "AddBooth", R"({"ID":1})", 422,
     R"({"ok":false,"error":"AddBooth: AddBoothCommand is not built yet; nothing done."})"},
    {"DirectNotBuilt", "TakeSnapshot", "", 422,
     R"({"ok":false,"error":"TakeSnapshot: the snapshot component is not built yet; nothing done."})"},
    {"BatchRan", "ExecuteBatch", "SetViewMode: &#123;&apos;ViewMode&apos;:1} \n", 200, R"({"ok":true})"},
    {"BatchDidNotParse", "ExecuteBatch", "SetViewMode: {&apos;Unknown&apos;:1} \n", 422,
     R"x({"ok":false,"error":"Command list not run: line 1 (SetViewMode): unknown key \"Unknown\" for UserModeParameter (at \"Unknown\")"})x"},
};

INSTANTIATE_TEST_SUITE_P(Calls, PageCallRepliesTest, ::testing::ValuesIn(kPageCalls),
                         [](const ::testing::TestParamInfo<PageCallCase>& info) { return info.param.name; });

TEST_F(PageCallsTest, UndoAndRedoSayWhatTheyDid) {
    engine::LogCapture log;
    // An empty history is no error: the reply is still 200 and only the log tells that nothing was
    // undone.
    EXPECT_EQ(Call("Commander", "UndoLastCommand", "")->status, 200);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Undo: nothing to undo"));
    Call("CommLineIn", "SetViewMode", R"({"ViewMode":3})");
    EXPECT_EQ(Call("Commander", "UndoLastCommand", "")->body, R"({"ok":true})");
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Undo: ChangeUserModeCommand"));
    Call("Commander", "RedoLastUndoneCommand", "");
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Redo: ChangeUserModeCommand"));
    // The redo has brought mode 3 back and used up the one undone command, so the next redo finds
    // nothing.
    EXPECT_EQ(mode(), 3);
    Call("Commander", "RedoLastUndoneCommand", "");
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Redo: nothing to redo"));
}

} // namespace
