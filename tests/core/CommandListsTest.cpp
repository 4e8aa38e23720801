/*
 * Follows command lists from their text forms to the commands they run. Text arrives as a page
 * form of script calls, as an encoded batch or as plain lines; it is converted to one "Keyword:
 * json" per line, parsed as a whole and only then executed. The fixture replaces a few entries of
 * the process-wide route table with ones that write to a journal, so a test can read what ran and
 * in which order. It also serves the site and list file from a local server and puts the old
 * routes back at the end. The ways in differ in whether they add an undo step and whether they
 * honour a reset.
 */
#include "core/commands/CommandLists.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/GameStateManager.h"
#include "core/IxoSceneManager.h"
#include "core/Settings.h"
#include "core/commands/CommandLineConverter.h"
#include "core/commands/LoadFileCommand.h"
#include "core/support/Frames.h"
#include "core/support/PipelineFixture.h"
#include "core/support/ServiceDoubles.h"
#include "core/web/WebPosts.h"
#include "engine/core/Debug.h"
#include "engine/io/DataFolders.h"
#include "support/LocalHttpServer.h"

namespace fs = std::filesystem;

namespace {

// In the list form a blank stands between the JSON and the line feed. The reader cuts such a
// trailing character, so the blank belongs to the format. Text already in list form passes through
// unchanged.
TEST(CommandListFormsTest, PageFormBecomesListForm) {
    struct Case {
        const char* page;
        const char* list;
    };
    const Case cases[] = {
        {R"(mCommandLineIn.AddObject("{\"Type\":\"Box\",\"ID\":1}"); )", "AddObject: {\"Type\":\"Box\",\"ID\":1} \n"},
        {"mCommandLineIn.SetViewMode(\"{\\\"ViewMode\\\":1}\"); \r\n", "SetViewMode: {\"ViewMode\":1} \n"},
        // Sequences of the call syntax inside a value stay as they are.
        {R"(mCommandLineIn.AddObject("{\"Name\":\"a(\\"{b\\");\"}"); )", R"(AddObject: {"Name":"a(\"{b\");"} )"
                                                                         "\n"},
        {"AddObject: {} \n", "AddObject: {} \n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandListForms::ConvertWebCommandsToReadableFormat(c.page), c.list) << c.page;
    // A broken call is dropped with a log.
    engine::LogCapture log;
    // The closing parenthesis and semicolon are missing, so the call has no end.
    EXPECT_EQ(CommandListForms::ConvertWebCommandsToReadableFormat(R"(mCommandLineIn.AddObject("{\"ID\":1})"), "");
    EXPECT_FALSE(log.entries().empty());
}

// The development tool's script-literal line, through the page form and the
// list reader, gives the record the JSON describes.
TEST(CommandListFormsTest, ScriptLiteralRoundTripsThroughThePageForm) {
    struct Case {
        const char* name;
        const char* json;
        const char* language; // the record's Language after the read
    };
    const Case cases[] = {
        {"plain", R"({"Language":"de"})", "de"},
        {"quote inside a value", R"({"Language":"say \"hi\""})", "say \"hi\""},
        {"backslash", R"({"Language":"a\\b\\"})", "a\\b\\"},
        {"line feed escape", R"({"Language":"a\nb"})", "a\nb"},
        {"unicode escape", R"({"Language":"caf\u00e9"})", "caf\xc3\xa9"},
        {"empty object", "{}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wraps the JSON as the script literal has it: single quotes outside, &apos; around the
        // JSON, and a backslash and an n as two characters, not a real line feed.
        std::string literal = std::string("'EditSettings:&apos;") + c.json + "&apos;\\n'+";
        std::string page = CommandListForms::ConvertScriptLiteralLine(literal);
        std::string list = CommandListForms::ConvertWebCommandsToReadableFormat(page);
        // Escaping for the page form and undoing it again must give back the same JSON characters,
        // including backslashes that were in it from the start.
        EXPECT_EQ(list, std::string("EditSettings: ") + c.json + " \n") << page;
        auto parsed = LoadFileCommand::ParseCommandList(list);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        ASSERT_EQ(parsed.commands.size(), 1u);
        ASSERT_NE(parsed.commands[0], nullptr);
        // The parameter comes back as its base type, so the cast also checks that the route built
        // the right record; it gives null for another type.
        auto* settings = dynamic_cast<const Settings*>(parsed.commands[0]->Parameters());
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->Language, c.language);
    }
}

TEST(CommandListFormsTest, BatchReferencesAreDecoded) {
    // The decimal reference &#123; is an opening brace, and &apos; becomes a double quote here,
    // not an apostrophe, because the result has to be JSON.
    EXPECT_EQ(CommandListForms::DecodeBatch("AddObject: &#123;&apos;ID&apos;:1} "), "AddObject: {\"ID\":1} ");
    EXPECT_EQ(CommandListForms::DecodeBatch("a&#x7B;b"), "a&#x7B;b"); // hexadecimal: kept
}

TEST(CommandListFormsTest, ScriptLiteralLineBecomesPageForm) {
    EXPECT_EQ(CommandListForms::ConvertScriptLiteralLine(R"('SetViewMode:&apos;{"ViewMode":1}&apos;\n'+)"),
              R"(mCommandLineIn.SetViewMode("{\"ViewMode\":1}"); )");
    // An unknown keyword gives an empty string and not a call.
    EXPECT_EQ(CommandListForms::ConvertScriptLiteralLine("'Unknown:&apos;{}&apos;\\n'+"), "");
}

TEST(CommandListFormsTest, KnownKeywordsAreTheThirtyEight) {
    int known = 0;
    // Counts the routes that may also appear in a list; having a route is not enough, as the next
    // two checks show. A new list keyword changes this number.
    for (const std::string& k : CommandRoutes::Keywords()) known += LoadFileCommand::IsListKeyword(k);
    EXPECT_EQ(known, 38);
    EXPECT_FALSE(LoadFileCommand::IsListKeyword("EditCrane"));
    EXPECT_FALSE(LoadFileCommand::IsListKeyword("ExecuteBatch"));
    EXPECT_TRUE(LoadFileCommand::IsListKeyword("ResetScene"));
}

// Records what ran; stands in for the planning object commands.
std::vector<std::string>* gJournal = nullptr;

// Writes one entry on execution and one on undo, so a test can see both directions and their
// order. gJournal must point to a journal whenever a command runs.
class JournalCommand : public AbstractCommand {
public:
    JournalCommand(std::shared_ptr<AbstractParameter> p, std::string name, std::string json)
        : AbstractCommand(std::move(p)), name_(std::move(name)), json_(std::move(json)) {}
    bool Execute() override {
        gJournal->push_back("do " + name_ + " " + json_);
        return true;
    }
    void Undo() override { gJournal->push_back("undo " + name_ + " " + json_); }
    std::string_view CommandClass() const override { return "JournalCommand"; }

private:
    std::string name_, json_;
};

class CommandListTest : public vqtest::PipelineTest {
protected:
    void SetUp() override {
        gJournal = &journal;
        // These keywords build command objects that can be undone, and their entries start with
        // "do" or "undo".
        for (const char* keyword : {"AddObject", "EditObject"}) {
            CommandRoute route;
            route.read = CommandRoutes::PendingRead("Test");
            std::string name = keyword;
            // The name is captured by value because the route outlives this turn of the loop.
            route.build = [name](std::shared_ptr<AbstractParameter> p, std::string_view json) {
                return std::make_shared<JournalCommand>(std::move(p), name, std::string(json));
            };
            // Set returns the route it replaces, and that one is kept for TearDown.
            saved.emplace_back(keyword, CommandRoutes::Set(keyword, route));
        }
        for (const char* keyword : {"RemoveObject", "RemoveCrane"}) {
            CommandRoute route;
            // A direct route acts at once and builds no command, so its entries have neither "do"
            // nor "undo" in front.
            route.kind = RouteKind::Direct;
            std::string name = keyword;
            route.act = [name](std::string_view json) { gJournal->push_back(name + " " + std::string(json)); };
            saved.emplace_back(keyword, CommandRoutes::Set(keyword, route));
        }
        // Status and body are read when the request arrives, so a test sets them before it
        // triggers the fetch. A status of 0 leaves the server's default reply.
        server.http().Get("/site", [this](const httplib::Request&, httplib::Response& res) {
            ++siteRequests;
            if (siteStatus) res.status = siteStatus;
            res.set_content(siteBody, "text/plain");
        });
        server.http().Get("/list.txt", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("AddObject: {\"ID\":5}\r\n", "text/plain");
        });
        ASSERT_TRUE(server.Start());
        PipelineTest::SetUp();
        manager = engine::FindObjectOfType<IxoSceneManager>();
        ASSERT_NE(manager, nullptr);
        manager->getURL = server.Url("/site");
        jobsite = engine::GameObject::Create("Jobsite");
        manager->jobsite = jobsite;
        engine::Application::RunFrame(0.02f);
    }
    void TearDown() override {
        // The world and the server go first, while the journal routes and their target still
        // exist.
        engine::World::Reset();
        server.Stop();
        // The route table outlives the test. A journal route left in it would write through the
        // null pointer set below.
        for (auto& [keyword, route] : saved) CommandRoutes::Set(keyword, route);
        gJournal = nullptr;
    }
    // The child's name serves as its ID in a reset: "12" is removed as an object and "C3" as a
    // crane.
    void AddJobsiteChild(const std::string& name) {
        engine::GameObject::Create(name)->transform()->SetParent(jobsite->transform());
    }

    std::vector<std::string> journal;
    std::vector<std::pair<std::string, CommandRoute>> saved;
    vqtest::LocalHttpServer server;
    std::string siteBody;
    int siteStatus = 0;
    // Raised on the server's threads and read by the test, hence atomic.
    std::atomic<int> siteRequests{0};
    IxoSceneManager* manager = nullptr;
    engine::GameObject* jobsite = nullptr;
    vqtest::RecordingPage page;
};

TEST_F(CommandListTest, TrailingCharacterIsCut) {
    struct Case {
        const char* list;
        bool ok;
        size_t ran;
    };
    // The reader drops the last character of a line if it is a blank or a carriage return. A line
    // already ending in its closing brace loses nothing. Lines without a colon, without JSON or
    // with an unknown keyword are passed over and do not fail the list.
    const Case cases[] = {
        {"AddObject: {\"Type\":\"Box\",\"ID\":1} \n", true, 1},
        {"AddObject: {\"Type\":\"Box\",\"ID\":1}\n", true, 1}, // an editor stripped the blank: nothing is cut
        {"AddObject: {\"ID\":1}\r\nEditObject: {\"ID\":1}\r\n", true, 2},
        {"no colon here\n\n\nAddObject: {\"ID\":2} ", true, 1},
        {"AddObject:\nAddObject: \nAddObject: {\"ID\":3} ", true, 1}, // too short: skipped
        {"Unknown: {\"ID\":1} \nShowJobsite: {} \nAddObject: {\"ID\":4} ", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        journal.clear();
        auto parsed = LoadFileCommand::ParseCommandList(c.list);
        EXPECT_EQ(parsed.ok(), c.ok) << parsed.error;
        size_t built = 0;
        // Null entries are not counted, so a skipped line may or may not leave a place in the
        // list.
        for (const auto& command : parsed.commands) built += command != nullptr;
        EXPECT_EQ(built, c.ran);
        EXPECT_TRUE(journal.empty()); // parsing runs nothing
    }
}

TEST_F(CommandListTest, UnreadableAndUnknownLinesNameTheirLineNumber) {
    engine::LogCapture log;
    // An editor stripped the trailing blanks: the lines read, the broken one is named.
    auto parsed = LoadFileCommand::ParseCommandList("AddObject: {\"ID\":1}\nEditObject: {\"ID\":\n");
    EXPECT_FALSE(parsed.ok());
    // Broken JSON fails the list, unlike an unknown keyword, which is only logged.
    EXPECT_NE(parsed.error.find("line 2 (EditObject)"), std::string::npos) << parsed.error;

    parsed = LoadFileCommand::ParseCommandList("AddObject: {} \n\nAddBoth: {} \nShowJobsite: {} \n");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Command list line 2: unknown keyword \"AddBoth\"; skipped."));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Command list line 3: unknown keyword \"ShowJobsite\""));

    // A line with no colon is skipped with its number; a blank one (a lone CR) silently.
    log.Clear();
    parsed = LoadFileCommand::ParseCommandList("AddObject: {} \r\n\r\nno colon here\r\n");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    // Exactly one log text is expected, which also proves that the blank line was skipped without
    // a message.
    EXPECT_THAT(log.Texts(), ::testing::ElementsAre("Command list line 3: no colon after a keyword; skipped."));
}

TEST_F(CommandListTest, ListKeepsItsCommandsNotItsTextAndReleasesThem) {
    // &apos; stands for the double quotes, as the batch is decoded before it is parsed.
    Send("ExecuteBatch", "AddObject: {&apos;ID&apos;:1} \nEditObject: {&apos;ID&apos;:1} \n");
    ASSERT_EQ(undoCount(), 1u);
    auto list = std::dynamic_pointer_cast<LoadFileCommand>(commander->ExecutedCommands().back());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->mParam()->fileContent.empty());
    ASSERT_TRUE(list->mCommands().has_value());
    // A weak pointer observes the command without keeping it alive. This test still holds the list
    // itself, so the line can expire only if ClearCommands makes the list give up its commands.
    std::weak_ptr<AbstractCommand> line = list->mCommands()->front();
    commander->ClearCommands();
    EXPECT_FALSE(list->mCommands().has_value());
    EXPECT_TRUE(line.expired());
}

TEST_F(CommandListTest, BatchIsOneUndoStepUndoneLastLineFirst) {
    const size_t before = undoCount();
    // Two lines, one undo step. Undo then runs backwards, so that an edit is taken back before the
    // object it edited.
    Send("ExecuteBatch", "AddObject: &#123;&apos;ID&apos;:1} \nEditObject: {&apos;ID&apos;:1} \n");
    ASSERT_EQ(undoCount(), before + 1);
    EXPECT_EQ(journal, (std::vector<std::string>{R"(do AddObject {"ID":1})", R"(do EditObject {"ID":1})"}));
    journal.clear();
    commander->UndoLastCommand();
    EXPECT_EQ(journal, (std::vector<std::string>{R"(undo EditObject {"ID":1})", R"(undo AddObject {"ID":1})"}));
    journal.clear();
    commander->RedoLastUndoneCommand(); // the kept commands, not parsed again
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(CommandListTest, OneBadRecordFailsTheWholeListBeforeAnythingRuns) {
    const size_t before = undoCount();
    engine::LogCapture log;
    Send("ExecuteBatch",
         "AddObject: {\"ID\":1} \nResetScene: {\"EnginePlayerID\":\"1\"} \nSetViewMode: {\"Nope\":1} \n");
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(undoCount(), before);
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "Command list not run: line 3 (SetViewMode): unknown key \"Nope\" for UserModeParameter "
                             "(at \"Nope\")"));
}

TEST_F(CommandListTest, BatchNeverResetsTheJobsite) {
    // A reset would show up as a RemoveObject entry for this child. The reset line is passed over
    // and the line after it still runs.
    AddJobsiteChild("12");
    Send("ExecuteBatch", "ResetScene: {\"EnginePlayerID\":\"1\"} \nAddObject: {\"ID\":1} \n");
    EXPECT_EQ(journal, std::vector<std::string>{R"(do AddObject {"ID":1})"});
}

TEST_F(CommandListTest, PageFormSentAsABatchRunsNothing) {
    // The batch path expects the list form and does not convert script calls, so the text is not
    // recognised as a command.
    Send("ExecuteBatch", R"(mCommandLineIn.AddObject("{\"ID\":1}"); )");
    EXPECT_TRUE(journal.empty());
}

TEST_F(CommandListTest, SiteListResetsThenRunsTwoSecondsLaterWithoutAnUndoStep) {
    AddJobsiteChild("12");
    AddJobsiteChild("C3");
    siteBody = "mCommandLineIn.ResetScene(\"{\\\"EnginePlayerID\\\":\\\"1\\\"}\"); \r\n"
               "mCommandLineIn.AddObject(\"{\\\"ID\\\":1}\"); \r\n";
    const size_t before = undoCount();
    entry->SearchForFile();
    // Frames advance by zero seconds here, so the pause after the reset has not begun to run down
    // when the removals are seen.
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return !journal.empty(); }, 0.0f));
    // A numeric name is sent as a JSON number, a crane's name as a string.
    EXPECT_EQ(journal, (std::vector<std::string>{R"(RemoveObject {"ID":12})", R"(RemoveCrane {"ID":"C3"})"}));
    // 19 frames of 0.1 s are 1.9 s, just short of the pause.
    engine::Application::RunFrames(19, 0.1f);
    EXPECT_EQ(journal.size(), 2u); // still in the 2 s pause
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return entry->vrSceneLoadedFromWebsite; }, 0.1f));
    EXPECT_EQ(journal.back(), R"(do AddObject {"ID":1})");
    // A list from the site is not an undo step, in contrast to a batch or a list file.
    EXPECT_EQ(undoCount(), before);
    const int requests = siteRequests;
    entry->SearchForFile(); // loaded: no new fetch
    engine::Application::RunFrames(3, 0.02f);
    EXPECT_EQ(siteRequests.load(), requests);
}

TEST_F(CommandListTest, TenEmptySiteRepliesMeanTheSiteIsUnavailable) {
    // A reply of nothing but a line end counts as empty and is asked for again, ten requests in
    // all, before the login error is set.
    siteBody = "\r\n";
    auto* state = GameStateManager::Instance();
    entry->ReloadQuandor();
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return !entry->getRequestCo.isRunning(); }));
    EXPECT_EQ(siteRequests.load(), 10);
    EXPECT_EQ(state->loginErrorCode, GameStateManager::LoginErrorCodes::QUANDOR_UNAVAILABLE);
}

TEST_F(CommandListTest, SiteErrorsAreRetriedWithBackOffUpToTheCap) {
    siteStatus = 503;
    entry->SignInAndWatchQuandor();
    // Each frame counts as a whole second, so the growing waits between attempts pass in few
    // frames.
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return !entry->getRequestCo.isRunning(); }, 1.0f, 20));
    EXPECT_EQ(siteRequests.load(), WebPosts::kMaxAttempts);
    EXPECT_EQ(GameStateManager::Instance()->loginErrorCode, GameStateManager::LoginErrorCodes::QUANDOR_UNAVAILABLE);
}

TEST_F(CommandListTest, DataFileRunsWithoutAnUndoStepAndNeverResets) {
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("vq-lists-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    engine::DataFolders::SetPersistentDataPath(folder);
    entry->LoadFromFile(); // missing: nothing
    EXPECT_TRUE(journal.empty());
    // Stands for something a reset would remove. The file below begins with ResetScene, yet the
    // journal shows only the added object.
    AddJobsiteChild("12");
    ASSERT_TRUE(engine::DataFolders::WriteAllTextAtomic(
        folder / "data.json",
        "mCommandLineIn.ResetScene(\"{}\"); \r\nmCommandLineIn.AddObject(\"{\\\"ID\\\":2}\"); \r\n"));
    const size_t before = undoCount();
    entry->LoadFromFile();
    EXPECT_EQ(journal, std::vector<std::string>{R"(do AddObject {"ID":2})"});
    EXPECT_EQ(undoCount(), before);
    // The path is a global setting, so it is put back before the folder is deleted.
    engine::DataFolders::SetPersistentDataPath({});
    fs::remove_all(folder);
}

TEST_F(CommandListTest, ListFileFromTheSiteHostIsOneStepThenTellsThePage) {
    // Here the list does become one undo step, and the page is told once it has been loaded.
    const size_t before = undoCount();
    Send("GetCommandsFromFile", "{\"URL\":\"" + server.Url("/list.txt") + "\"}");
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return !page.calls.empty(); }));
    EXPECT_EQ(page.calls[0].function, "fileLoaded");
    EXPECT_EQ(journal, std::vector<std::string>{R"(do AddObject {"ID":5})"});
    EXPECT_EQ(undoCount(), before + 1);
}

TEST_F(CommandListTest, ListFileFromAnotherHostIsRefused) {
    engine::LogCapture log;
    // With no hosts set, the host of the site URL is the allowed one, as the test above relies on.
    // Another host and another scheme are both refused.
    Send("GetCommandsFromFile", R"({"URL":"http://elsewhere.test/list.txt"})");
    Send("GetCommandsFromFile", R"({"URL":"file:///etc/passwd"})");
    engine::Application::RunFrames(3, 0.02f);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(server.received().empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "GetCommandsFromFile: refused http://elsewhere.test/list.txt: not an allowed list host."));
    // The given hosts replace the default and do not add to it, so the site's own host is refused
    // afterwards. Host names are compared without regard to case.
    CommandLists::SetAllowedListHosts({"elsewhere.test"});
    EXPECT_TRUE(CommandLists::IsAllowedListUrl("http://ELSEWHERE.test/x"));
    EXPECT_FALSE(CommandLists::IsAllowedListUrl(server.Url("/list.txt")));
    // An empty list brings the default back for the tests that follow.
    CommandLists::SetAllowedListHosts({});
}

TEST_F(CommandListTest, AListRedirectedToAnotherHostDoesNotRun) {
    vqtest::LocalHttpServer other;
    other.http().Get("/list.txt", [](const httplib::Request&, httplib::Response& res) {
        // ID 66 appears only here, so it would show in the journal if this list ran.
        res.set_content("AddObject: {\"ID\":66}\r\n", "text/plain");
    });
    ASSERT_TRUE(other.Start());
    const std::string away = other.Url("/list.txt");
    server.http().Get("/moved", [away](const httplib::Request&, httplib::Response& res) { res.set_redirect(away); });
    server.http().Get("/moved-here",
                      [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/list.txt"); });
    engine::LogCapture log;
    Send("GetCommandsFromFile", "{\"URL\":\"" + server.Url("/moved") + "\"}");
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return log.Contains(engine::LogType::Error, "GetCommandsFromFile: "); }));
    // Nothing arrived at the other server: the redirect target is checked before it is requested,
    // not after its reply has been read.
    EXPECT_TRUE(other.received().empty());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "not an allowed host"));
    // On the allowed host a redirect is followed.
    Send("GetCommandsFromFile", "{\"URL\":\"" + server.Url("/moved-here") + "\"}");
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return !page.calls.empty(); }));
    EXPECT_EQ(journal, std::vector<std::string>{R"(do AddObject {"ID":5})"});
}

TEST_F(CommandListTest, ResetSceneKeywordEmptiesTheJobsite) {
    AddJobsiteChild("4");
    // Sent as a keyword of its own, the reset is carried out; inside a batch or a data file it is
    // ignored.
    Send("ResetScene", R"({"EnginePlayerID":"1"})");
    EXPECT_EQ(journal, std::vector<std::string>{R"(RemoveObject {"ID":4})"});
}

} // namespace

namespace {

class ConverterTest : public vqtest::WorldTest {};

TEST_F(ConverterTest, ScriptLiteralFileBecomesPageFormLines) {
    fs::path root = fs::temp_directory_path() / ("vq-converter-" + std::to_string(::getpid()));
    fs::remove_all(root);
    engine::DataFolders::SetReadOnlyDataPath(root / "ro");
    engine::DataFolders::SetPersistentDataPath(root / "rw");
    // The source is read from the read-only folder and the result is written to the persistent
    // one, so the test places them apart.
    ASSERT_TRUE(
        engine::DataFolders::WriteAllTextAtomic(root / "ro" / CommandLineConverter::kSource,
                                                "'SetViewMode:&apos;{\"ViewMode\":1}&apos;\\n'+\r\n// a comment\n"));
    // The conversion happens while the component is added: no frame is run before the result is
    // read.
    engine::GameObject::Create("Converter")->AddComponent<CommandLineConverter>();
    auto written = engine::DataFolders::ReadAllText(root / "rw" / CommandLineConverter::kTarget);
    ASSERT_TRUE(written);
    // The comment line has no command in it and becomes an empty line, so the output keeps one
    // line for each line of the source.
    EXPECT_EQ(*written, "mCommandLineIn.SetViewMode(\"{\\\"ViewMode\\\":1}\"); \n\n");
    engine::DataFolders::SetReadOnlyDataPath({});
    engine::DataFolders::SetPersistentDataPath({});
    fs::remove_all(root);
}

} // namespace
