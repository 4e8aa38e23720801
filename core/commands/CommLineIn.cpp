#include "core/commands/CommLineIn.h"

#include "core/JsonUtil.h"
#include "core/commands/CommandRoutes.h"
#include "engine/core/Debug.h"

VQ_DEFINE_TYPE(CommLineIn)

void CommLineIn::Register(engine::TypeInfo& type) {
#define VQ_KEYWORD_REGISTER(name) type.Method(#name, &CommLineIn::name);
    VQ_COMMAND_KEYWORDS(VQ_KEYWORD_REGISTER)
#undef VQ_KEYWORD_REGISTER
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
        engine::Debug::LogError("CommLineIn: unknown keyword " + std::string(keyword));
        return;
    }
    switch (route->kind) {
    case RouteKind::None:
        return;
    case RouteKind::Direct:
        if (route->act) route->act(aParams);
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
        return;
    }
    if (route->kind == RouteKind::ReadOnly || !route->build) return;

    std::shared_ptr<AbstractCommand> command =
        route->build(std::shared_ptr<AbstractParameter>(std::move(read.record)), aParams);
    if (!command) return;
    if (!mCommander && keyword == "EditObject") mCommander = Commander::Instance();
    if (!mCommander) {
        engine::Debug::LogWarning(std::string(keyword) + ": the entry object has no commander yet; " +
                                  std::string(command->CommandClass()) + " was not executed.");
        return;
    }
    mCommander->ExecuteCommand(std::move(command));
}
