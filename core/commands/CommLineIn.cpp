/*
 * Carries out keywords that arrive with a parameter text. RunKeyword finds the keyword's route,
 * then either calls its function directly or reads the text into a record, builds a command from
 * it and hands that to the Commander. Refusals go back to the caller through CallOutcome. The
 * other methods start file requests, uploads and booth fetches, mostly as coroutines owned by this
 * object.
 */
#include "core/commands/CommLineIn.h"

#include "core/IxoSceneManager.h"
#include "core/JsonUtil.h"
#include "core/commands/CommandLists.h"
#include "core/commands/CommandLog.h"
#include "core/commands/CommandRoutes.h"
#include "core/commands/CommandSource.h"
#include "core/services/PlanningVenueServices.h"
#include "core/web/WebPosts.h"
#include "engine/core/CallOutcome.h"
#include "engine/core/Debug.h"
#include "engine/io/JsonRecord.h"

VQ_DEFINE_TYPE(CommLineIn)

void CommLineIn::Register(engine::TypeInfo& type) {
// Expands once for each keyword in the list, so a keyword added there needs a CommLineIn method of
// the same name.
#define VQ_KEYWORD_REGISTER(name) type.Method(#name, &CommLineIn::name);
    VQ_COMMAND_KEYWORDS(VQ_KEYWORD_REGISTER)
#undef VQ_KEYWORD_REGISTER
    type.Method("SearchForFile", &CommLineIn::SearchForFile)
        .Method("SignInAndWatchQuandor", &CommLineIn::SignInAndWatchQuandor)
        .Method("ReloadQuandor", &CommLineIn::ReloadQuandor)
        .Method("LoadFromFile", &CommLineIn::LoadFromFile)
        .Method("SendFileData", &CommLineIn::SendFileData)
        .Method("LoadBoothLayout", &CommLineIn::LoadBoothLayout)
        .Method("LoadBoothData", &CommLineIn::LoadBoothData);
}

namespace {
// Returned by reference so that RunKeyword can swap the pointer. It is null except while the
// function of a Direct route runs.
CommLineIn*& RunningEntry() {
    static CommLineIn* running = nullptr;
    return running;
}
} // namespace

CommLineIn* CommLineIn::Running() { return RunningEntry(); }

void CommLineIn::SearchForFile() { CommandLists::StartGetRequest(*this, false); }
void CommLineIn::SignInAndWatchQuandor() { CommandLists::StartGetRequest(*this, true); }
void CommLineIn::ReloadQuandor() { CommandLists::StartGetRequest(*this, true); }
void CommLineIn::LoadFromFile() { CommandLists::LoadFromFile(*this); }

// Without a scene manager the upload is started with an empty address.
void CommLineIn::SendFileData(const std::string& cmdData) {
    IxoSceneManager* manager = IxoSceneManager::Instance();
    StartCoroutine(WebPosts::Upload(cmdData, manager ? manager->postURL : std::string()));
}

void CommLineIn::SendFileDataToTiralo(const std::string& cmdData, const std::string& url) {
    StartCoroutine(WebPosts::Upload(cmdData, url));
}

void CommLineIn::LoadBoothLayout(const std::string& url) {
    // One booth-layout fetch in flight.
    if (boothLayoutCo.isRunning()) return;
    boothLayoutCo = StartCoroutine(WebPosts::GetLoadBoothLayout(*this, url));
}

void CommLineIn::LoadBoothData(const std::string& aParams) { ParseBoothData(aParams); }

// Replaces the whole shared list and does not merge into it. When the text cannot be read, the
// previous configurations stay in place.
bool CommLineIn::ParseBoothData(std::string_view aParams) {
    std::string error;
    auto list = engine::JsonRecord::ReadList<BoothConfig>(aParams, engine::JsonReadMode::Lenient, &error);
    if (!list) {
        engine::Debug::LogError("LoadBoothData: " + error);
        return false;
    }
    BoothLayouts::boothConfigs() = std::move(*list);
    return true;
}

void CommLineIn::Start() {
    mCommander = Commander::Instance();
    if (!JsonUtil::Initialized()) JsonUtil::Initialize();
}

void CommLineIn::OnDestroy() {
    if (getRequestCo.isRunning()) StopCoroutine(getRequestCo);
}

void CommLineIn::RunKeyword(std::string_view keyword, std::string_view aParams) {
    const CommandRoute* route = CommandRoutes::Find(keyword);
    if (!route) {
        engine::Debug::LogError("CommLineIn: unknown keyword " + engine::Debug::Printable(keyword));
        engine::CallOutcome::Refuse();
        return;
    }
    switch (route->kind) {
    case RouteKind::None:
        return;
    case RouteKind::Direct:
        if (route->act) {
            // The previous entry is kept and put back afterwards, so when a route's function runs
            // another keyword, the outer call finds itself as the running entry again.
            CommLineIn* outer = std::exchange(RunningEntry(), this);
            route->act(aParams);
            RunningEntry() = outer;
        }
        return;
    case RouteKind::ReadOnly:
    case RouteKind::Commander:
        break;
    }

    engine::JsonRead<AbstractParameter> read =
        route->read ? route->read(aParams) : engine::JsonRead<AbstractParameter>{};
    if (!read.ok()) {
        // The reader's error ends the operation before any command is built.
        engine::Debug::LogError(std::string(keyword) + ": " + read.error);
        engine::CallOutcome::Refuse();
        return;
    }
    // A ReadOnly keyword still has its text parsed, so a malformed record is reported although no
    // command follows.
    if (route->kind == RouteKind::ReadOnly || !route->build) return;

    std::shared_ptr<AbstractCommand> command;
    std::string refusal;
    {
        // A builder that gives nothing has logged what was wrong with the record.
        engine::CallOutcome build;
        // The local outcome collects what the builder reports. Its text is copied into refusal
        // before the block ends, so it can be passed on to the caller's own outcome afterwards.
        command = route->build(std::shared_ptr<AbstractParameter>(std::move(read.record)), aParams);
        if (!command) {
            engine::CallOutcome::Refuse();
            refusal = build.error();
        }
    }
    if (!command) {
        // The bare word "refused" says nothing about the cause, so a sentence naming the keyword
        // takes its place.
        if (refusal == "refused") {
            refusal = std::string(keyword) + ": the record was refused; nothing done.";
            engine::Debug::LogWarning(refusal);
        }
        engine::CallOutcome::Refuse(refusal);
        return;
    }
    // Only EditObject may fetch the commander this late; other keywords are refused until one is
    // set. Once fetched, it serves later keywords too.
    if (!mCommander && keyword == "EditObject") mCommander = Commander::Instance();
    if (!mCommander) {
        engine::Debug::LogWarning(std::string(keyword) + ": the entry object has no commander yet; " +
                                  std::string(command->CommandClass()) + " was not executed.");
        engine::CallOutcome::Refuse();
        return;
    }
    const CommandSource* source = CommandSource::Current();
    // Logged before the command runs, so one that then fails is in the log as well. With no
    // current source the origin is "page" and the command goes through the ordinary
    // ExecuteCommand.
    CommandLog::Executed(source ? source->origin() : "page", keyword);
    // The command logged why it did not run; the page is told the same.
    const bool ran = source && !source->keepsUndoStep() ? mCommander->ExecuteCommandWithoutStep(std::move(command))
                                                        : mCommander->ExecuteCommand(std::move(command));
    if (!ran) engine::CallOutcome::Refuse();
}
