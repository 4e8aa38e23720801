#include "core/commands/Commander.h"

#include "core/ExtensionMethods.h"
#include "core/LastCreated.h"
#include "engine/core/Debug.h"

VQ_DEFINE_TYPE(Commander)

void Commander::Register(engine::TypeInfo& type) {
    type.Method("UndoLastCommand", &Commander::UndoLastCommand)
        .Method("RedoLastUndoneCommand", &Commander::RedoLastUndoneCommand)
        .Method("ClearCommands", &Commander::ClearCommands);
}

Commander* Commander::Instance() { return LastCreated<Commander>::Get(); }

void Commander::Awake() { LastCreated<Commander>::Set(this); }

void Commander::Start() {
    mExecutedCommands.emplace();
    mUndoneCommands.emplace();
}

bool Commander::Run(AbstractCommand& command) {
    command.mNestedCommands.clear(); // a redo issues its nested commands again
    mRunning.push_back(&command);
    bool ok = command.Execute();
    mRunning.pop_back();
    return ok;
}

void Commander::UndoWithNested(AbstractCommand& command) {
    for (auto it = command.mNestedCommands.rbegin(); it != command.mNestedCommands.rend(); ++it) UndoWithNested(**it);
    command.Undo();
}

void Commander::ExecuteCommand(std::shared_ptr<AbstractCommand> aCommand) {
    if (!aCommand) return;
    if (!mRunning.empty() || mUndoing > 0) {
        // Nested: part of the command that is executing (or being undone) now.
        AbstractCommand* outer = mRunning.empty() ? nullptr : mRunning.back();
        if (Run(*aCommand) && outer && mUndoing == 0) outer->mNestedCommands.push_back(std::move(aCommand));
        return;
    }
    if (!hasStarted()) {
        engine::Debug::LogWarning("Commander has not started yet; " + std::string(aCommand->CommandClass()) +
                                  " was not executed.");
        return;
    }
    if (!Run(*aCommand)) return; // the command logged why; history is left as it was
    mUndoneCommands->clear();
    mExecutedCommands->push_back(std::move(aCommand));
}

void Commander::ExecuteCommandWithoutStep(std::shared_ptr<AbstractCommand> aCommand) {
    if (!aCommand) return;
    if (!mRunning.empty() || mUndoing > 0) return ExecuteCommand(std::move(aCommand));
    if (!hasStarted()) {
        engine::Debug::LogWarning("Commander has not started yet; " + std::string(aCommand->CommandClass()) +
                                  " was not executed.");
        return;
    }
    Run(*aCommand);
}

void Commander::ExecuteCommandList(const std::vector<std::shared_ptr<AbstractCommand>>& aCommands) {
    for (const auto& command : aCommands) ExecuteCommand(command);
}

void Commander::UndoLastCommand() {
    if (!hasStarted() || !mRunning.empty()) return;
    auto command = ExtensionMethods::Pop(*mExecutedCommands);
    if (!command) return;
    ++mUndoing;
    UndoWithNested(**command);
    --mUndoing;
    mUndoneCommands->push_back(std::move(*command));
}

void Commander::RedoLastUndoneCommand() {
    if (!hasStarted() || !mRunning.empty()) return;
    auto command = ExtensionMethods::Pop(*mUndoneCommands);
    if (!command) return;
    if (!Run(**command)) {
        mUndoneCommands->push_back(std::move(*command));
        return;
    }
    mExecutedCommands->push_back(std::move(*command));
}

void Commander::ClearCommands() {
    if (!hasStarted()) return;
    mExecutedCommands->clear();
    mUndoneCommands->clear();
}

std::span<const std::shared_ptr<AbstractCommand>> Commander::ExecutedCommands() const {
    if (!mExecutedCommands) return {};
    return *mExecutedCommands;
}

std::span<const std::shared_ptr<AbstractCommand>> Commander::UndoneCommands() const {
    if (!mUndoneCommands) return {};
    return *mUndoneCommands;
}
