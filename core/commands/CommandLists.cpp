/*
 * Gets the text of a command list, wraps it in a LoadFileCommand and runs it. Batches and files
 * named by the page go through the entry object's commander, while the site list and the local
 * file run the command directly. Work that has to wait is a coroutine started on the entry object;
 * it holds the entry through an engine::Ref and tests it again after a wait before using it. The
 * keyword routes find their entry through CommLineIn::Running and do nothing when that is null.
 */
#include "core/commands/CommandLists.h"

#include <algorithm>
#include <cctype>

#include "core/AssetLoader.h"
#include "core/GameStateManager.h"
#include "core/IxoSceneManager.h"
#include "core/commands/CommLineIn.h"
#include "core/commands/LoadFileCommand.h"
#include "core/web/WebCallsUtil.h"
#include "core/web/WebPosts.h"
#include "engine/core/CallOutcome.h"
#include "engine/core/Debug.h"
#include "engine/io/DataFolders.h"
#include "engine/io/HttpRequest.h"
#include "engine/io/JsonRecord.h"

namespace {

// Built at first use, so it exists even for a caller that runs during static initialization. An
// empty list makes AllowedListHosts fall back to the site's host.
std::vector<std::string>& AllowedHosts() {
    static std::vector<std::string> hosts;
    return hosts;
}

std::string HostOf(std::string_view url) { return engine::HttpRequest::HostOf(url); }

// Wraps text that is already at hand; the callers pass an empty url because nothing is left to
// fetch.
std::shared_ptr<LoadFileCommand> ListCommand(std::string url, std::string content) {
    auto param = std::make_shared<LoadFileParameter>();
    LoadFileParameter::StaticRecordClass().StampClassType(*param);
    param->URL = std::move(url);
    param->fileContent = std::move(content);
    return std::make_shared<LoadFileCommand>(param);
}

// Looks the loader up again on each turn, so the wait also ends if the loader is gone after a
// pause.
engine::Routine WaitForDownloads() {
    while (AssetLoader::Instance() && AssetLoader::Instance()->IsLoading())
        co_yield engine::WaitForSeconds(CommandLists::kLoadingPoll);
}

engine::Routine DoBatchExecution(engine::Ref<CommLineIn> entry, std::string decoded) {
    if (!entry || !entry->commander()) {
        engine::Debug::LogWarning("ExecuteBatch: the entry object has no commander yet; the batch was not run.");
        engine::CallOutcome::Refuse();
        co_return;
    }
    // Runs within the page's call, so the page learns whether the list ran.
    if (!entry->commander()->ExecuteCommand(ListCommand("", std::move(decoded)))) engine::CallOutcome::Refuse();
    // The outcome is settled before this yield; a Refuse after it would come too late for the
    // page's call.
    co_yield WaitForDownloads();
}

// One record serves the whole routine: its URL feeds the request, then the reply goes into its
// fileContent and the command takes it over.
engine::Routine DoFileLoading(engine::Ref<CommLineIn> entry, std::shared_ptr<LoadFileParameter> param) {
    std::shared_ptr<engine::HttpRequest> request = engine::HttpRequest::Get(param->URL);
    // Has to be set before Send. IsAllowedListUrl looked at the first URL alone; this list limits
    // where a redirect may lead.
    request->redirectHosts = CommandLists::AllowedListHosts();
    request->Send();
    co_yield request;
    if (!entry) co_return;
    if (request->result() != engine::HttpResult::Success) {
        engine::Debug::LogError("GetCommandsFromFile: " + param->URL + ": " + request->error());
        co_return;
    }
    if (!entry->commander()) {
        engine::Debug::LogWarning("GetCommandsFromFile: the entry object has no commander yet; the list was not run.");
        co_return;
    }
    param->fileContent = request->text();
    entry->commander()->ExecuteCommand(std::make_shared<LoadFileCommand>(param));
    co_yield WaitForDownloads();
    // The page hears this once the downloads have ended; a failed request or a missing commander
    // returns earlier without it.
    WebCallsUtil::ExternalCall("fileLoaded");
}

void SetLoginError(GameStateManager::LoginErrorCodes code) {
    if (GameStateManager* state = GameStateManager::Instance()) state->loginErrorCode = code;
}

// Repeats the request until a list has run, the entry or its commander is gone, or a limit is
// reached. Failed requests and empty replies are counted apart, and neither count goes back to
// zero while the routine runs.
engine::Routine GetRequest(engine::Ref<CommLineIn> entry) {
    int emptyReplies = 0;
    int failed = 0;
    while (entry && entry->commander() && !entry->vrSceneLoadedFromWebsite) {
        IxoSceneManager* manager = IxoSceneManager::Instance();
        // Read on each turn, so a getURL changed during a retry pause is used by the next attempt.
        const std::string url = manager ? manager->getURL : std::string();
        if (url.empty()) {
            engine::Debug::LogError("Scene list: no getURL is set.");
            co_return;
        }
        std::shared_ptr<engine::HttpRequest> request = engine::HttpRequest::Get(url);
        request->Send();
        co_yield request;
        if (!entry) co_return;
        if (request->result() != engine::HttpResult::Success) {
            engine::Debug::LogWarning("Scene list: " + request->error());
            if (++failed >= WebPosts::kMaxAttempts) {
                engine::Debug::LogError("Scene list: no reply after " + std::to_string(failed) + " attempts.");
                SetLoginError(GameStateManager::LoginErrorCodes::QUANDOR_UNAVAILABLE);
                co_return;
            }
            co_yield engine::WaitForSeconds(WebPosts::RetryDelay(failed));
            continue;
        }
        const std::string& reply = request->text();
        // A bare line break counts as empty too. With a limit of 10, nine such replies lead
        // straight to the next request and the tenth sets the login error.
        if (reply.empty() || reply == "\r\n") {
            if (++emptyReplies >= CommandLists::kMaxEmptyReplies) {
                SetLoginError(GameStateManager::LoginErrorCodes::QUANDOR_UNAVAILABLE);
                co_return;
            }
            continue;
        }
        std::string converted = CommandListForms::ConvertWebCommandsToReadableFormat(reply);
        // The same command object serves both passes: ExecuteSceneReset first, then, after the
        // pause, Execute for the list itself.
        std::shared_ptr<LoadFileCommand> list = ListCommand("", converted);
        if (converted.find("ResetScene") != std::string::npos) {
            if (!list->ExecuteSceneReset()) co_return;
            co_yield engine::WaitForSeconds(CommandLists::kPauseAfterReset);
            if (!entry) co_return;
        }
        if (!list->Execute()) co_return;
        // Reached only when the list has run; a refused pass leaves the flag false. While it is
        // true, a StartGetRequest without clearLoaded starts a routine that ends at its first loop
        // test.
        entry->vrSceneLoadedFromWebsite = true;
        co_return;
    }
}

} // namespace

void CommandLists::SetAllowedListHosts(std::vector<std::string> hosts) {
    // Stored in lower case because IsAllowedListUrl compares hosts exactly: "Venue" is kept as
    // "venue". The lambda takes unsigned char since std::tolower is undefined for negative values.
    for (auto& host : hosts)
        std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    AllowedHosts() = std::move(hosts);
}

// Worked out on each call, so the fallback follows a changed getURL. Without a set list and a site
// host the result is empty, and IsAllowedListUrl then refuses every URL.
std::vector<std::string> CommandLists::AllowedListHosts() {
    if (!AllowedHosts().empty()) return AllowedHosts();
    IxoSceneManager* manager = IxoSceneManager::Instance();
    const std::string siteHost = manager ? HostOf(manager->getURL) : std::string();
    if (siteHost.empty()) return {};
    return {siteHost};
}

bool CommandLists::IsAllowedListUrl(std::string_view url) {
    const std::string host = HostOf(url);
    const std::vector<std::string> allowed = AllowedListHosts();
    return !host.empty() && std::find(allowed.begin(), allowed.end(), host) != allowed.end();
}

void CommandLists::ExecuteBatch(CommLineIn& entry, std::string_view aParams) {
    // The coroutine gets the decoded text as its own string, so it does not depend on the view
    // aParams once this call returns.
    entry.StartCoroutine(DoBatchExecution(&entry, CommandListForms::DecodeBatch(aParams)));
}

void CommandLists::GetCommandsFromFile(CommLineIn& entry, std::string_view aParams) {
    engine::JsonRead<LoadFileParameter> read = engine::JsonRecord::Read<LoadFileParameter>(aParams);
    // A read can succeed and still give no record, as for a blank text, so both are tested before
    // the record is used. The refusals here come before any coroutine starts, while the page's
    // call is still running.
    if (!read.ok() || !read.record) {
        engine::Debug::LogError("GetCommandsFromFile: " + (read.ok() ? std::string("no record") : read.error));
        engine::CallOutcome::Refuse();
        return;
    }
    std::shared_ptr<LoadFileParameter> param(std::move(read.record));
    if (!IsAllowedListUrl(param->URL)) {
        engine::Debug::LogWarning("GetCommandsFromFile: refused " + engine::Debug::Printable(param->URL) +
                                  ": not an allowed list host.");
        engine::CallOutcome::Refuse();
        return;
    }
    entry.StartCoroutine(DoFileLoading(&entry, std::move(param)));
}

void CommandLists::StartGetRequest(CommLineIn& entry, bool clearLoaded) {
    if (clearLoaded) entry.vrSceneLoadedFromWebsite = false;
    // One site fetch at a time: a running one goes on with the cleared flag.
    if (entry.getRequestCo.isRunning()) return;
    // Kept in the entry object so that the next call can see whether a fetch is still running.
    entry.getRequestCo = entry.StartCoroutine(GetRequest(&entry));
}

void CommandLists::LoadFromFile(CommLineIn& entry) {
    (void)entry;
    std::optional<std::filesystem::path> path = engine::DataFolders::ResolvePersistent("data.json");
    // A missing file is no error: the scene stays as it is and nothing is logged.
    if (!path || !engine::DataFolders::Exists(*path)) return;
    std::optional<std::string> text = engine::DataFolders::ReadAllText(*path);
    if (!text) return;
    ListCommand("", CommandListForms::ConvertWebCommandsToReadableFormat(*text))->Execute();
}

void CommandLists::AddRoutes(std::map<std::string, CommandRoute, std::less<>>& routes) {
    CommandRoute batch;
    batch.kind = RouteKind::Direct;
    batch.recordClass = "command list";
    batch.commandClass = "LoadFileCommand";
    // Running is asked when the keyword runs, not when the route is made, because the route table
    // outlives entry objects.
    batch.act = [](std::string_view text) {
        if (CommLineIn* entry = CommLineIn::Running()) ExecuteBatch(*entry, text);
    };
    routes["ExecuteBatch"] = std::move(batch);

    CommandRoute file;
    file.kind = RouteKind::Direct;
    file.recordClass = "LoadFileParameter";
    file.commandClass = "LoadFileCommand";
    file.act = [](std::string_view text) {
        if (CommLineIn* entry = CommLineIn::Running()) GetCommandsFromFile(*entry, text);
    };
    routes["GetCommandsFromFile"] = std::move(file);

    routes["ResetScene"] = ResetSceneCommand::Route();
}
