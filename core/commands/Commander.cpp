/*
 * Runs commands, records those that succeed as undo steps and moves steps between the undo and
 * redo lists. Run puts each command on the mRunning stack, and ExecuteCommand reads that stack to
 * tell a nested command from a new step. mHeldBytes follows both lists: Record adds a step's bytes
 * and ReleaseStep takes them off. Start has to make the lists before a step can be recorded.
 */
#include "core/commands/Commander.h"

#include <algorithm>
#include <exception>

#include "core/ExtensionMethods.h"
#include "core/LastCreated.h"
#include "core/commands/CommandLog.h"
#include "engine/core/Debug.h"

VQ_DEFINE_TYPE(Commander)

namespace {

// Puts a piece of the commander's state back however the scope is left, so a
// command that throws cannot leave it claiming that something still runs.
template <class Fn>
class ScopeExit {
public:
    explicit ScopeExit(Fn fn) : fn_(std::move(fn)) {}
    ~ScopeExit() { fn_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Fn fn_;
};

// Runs fn; false when it threw, logged with the command's class and the error.
template <class Fn>
bool Guarded(const AbstractCommand& command, const char* step, Fn&& fn) {
    // A command that throws counts as one that returned false, so callers have one failure path
    // and the exception stops here.
    try {
        return fn();
    } catch (const std::exception& e) {
        engine::Debug::LogException(std::string(command.CommandClass()) + "." + step, e.what());
    } catch (...) {
        engine::Debug::LogException(std::string(command.CommandClass()) + "." + step, "unknown error");
    }
    return false;
}

} // namespace

void Commander::Register(engine::TypeInfo& type) {
    type.Method("UndoLastCommand", &Commander::UndoLastCommand)
        .Method("RedoLastUndoneCommand", &Commander::RedoLastUndoneCommand)
        .Method("ClearCommands", &Commander::ClearCommands)
        .Field("maxUndoSteps", &Commander::maxUndoSteps)
        .Field("maxUndoMegabytes", &Commander::maxUndoMegabytes);
}

Commander* Commander::Instance() { return LastCreated<Commander>::Get(); }

void Commander::Awake() { LastCreated<Commander>::Set(this); }

void Commander::Start() {
    // Filling this optional is what makes hasStarted() true.
    mExecutedCommands.emplace();
    mFirstStep = 0;
    mUndoneCommands.emplace();
    mHeldBytes = 0;
}

bool Commander::Run(AbstractCommand& command) {
    command.mNestedCommands.clear(); // a redo issues its nested commands again
    // While Execute runs, this command is the last entry of mRunning, which is how commands it
    // issues find their outer command. Cutting back to the old depth removes it again.
    const size_t depth = mRunning.size();
    mRunning.push_back(&command);
    ScopeExit restore([&] { mRunning.resize(depth); });
    return Guarded(command, "Execute", [&] { return command.Execute(); });
}

bool Commander::UndoWithNested(AbstractCommand& command) {
    // Nested commands are undone last to first, then the command itself. Each call stands to the
    // left of its &&, so a failure does not skip the rest: if the second of two nested commands
    // throws, the first and the outer one are still undone and the result is false.
    bool ok = true;
    for (auto it = command.mNestedCommands.rbegin(); it != command.mNestedCommands.rend(); ++it)
        ok = UndoWithNested(**it) && ok;
    return Guarded(command, "Undo",
                   [&] {
                       command.Undo();
                       return true;
                   }) &&
           ok;
}

void Commander::ReleaseStep(const std::shared_ptr<AbstractCommand>& command) {
    if (!command) return;
    // The min keeps the unsigned total from wrapping below zero. With the step's own count set to
    // 0, releasing it again subtracts nothing.
    mHeldBytes -= std::min(mHeldBytes, command->mRecordedBytes);
    command->mRecordedBytes = 0;
    Guarded(*command, "Release", [&] {
        command->Release();
        return true;
    });
}

void Commander::Record(std::shared_ptr<AbstractCommand> command) {
    auto& steps = *mExecutedCommands;
    mHeldBytes -= std::min(mHeldBytes, command->mRecordedBytes); // a redo counts the step afresh
    command->mRecordedBytes = command->HeldBytes();
    mHeldBytes += command->mRecordedBytes;
    steps.push_back(std::move(command));
    // A maxUndoSteps of 0 or less counts as 1, so the step just added survives.
    const size_t limit = static_cast<size_t>(std::max(1, maxUndoSteps));
    if (steps.size() - mFirstStep > limit) {
        if (!mLoggedHistoryLimit) {
            mLoggedHistoryLimit = true;
            engine::Debug::LogWarning("Commander: the undo history keeps the last " + std::to_string(limit) +
                                      " steps; older steps are dropped.");
        }
        DropOldest(steps.size() - mFirstStep - limit);
    }
    const int megabytes = std::max(0, maxUndoMegabytes);
    // Shifting by 20 turns megabytes into bytes: 256 becomes 268435456.
    const size_t byteLimit = static_cast<size_t>(megabytes) << 20;
    size_t excess = 0;
    // Counts how many of the oldest steps have to go. With a limit of 256 MB and three steps of
    // 100 MB, held falls from 300 to 200 and excess is 1. held starts from the total of both
    // lists, so steps left for redo also push out old undo steps; i + 1 stops short of the newest
    // step.
    for (size_t held = mHeldBytes, i = mFirstStep; held > byteLimit && i + 1 < steps.size(); ++i, ++excess)
        held -= std::min(held, steps[i]->mRecordedBytes);
    if (excess == 0) return;
    if (!mLoggedMemoryLimit) {
        mLoggedMemoryLimit = true;
        engine::Debug::LogWarning("Commander: the undo history holds at most " + std::to_string(megabytes) +
                                  " MB; older steps are dropped (the newest step holds " +
                                  std::to_string(steps.back()->mRecordedBytes / (1024 * 1024)) + " MB).");
    }
    DropOldest(excess);
}

void Commander::DropOldest(size_t count) {
    auto& steps = *mExecutedCommands;
    // Release runs the command's own code, so the steps are moved out first and released last,
    // when the list and mFirstStep agree again.
    std::vector<std::shared_ptr<AbstractCommand>> dropped;
    dropped.reserve(count);
    for (size_t i = 0; i < count; ++i) dropped.push_back(std::move(steps[mFirstStep + i]));
    mFirstStep += count;
    // The dropped slots are cleared away only once they outnumber the kept
    // steps, so a full history costs a constant time per step.
    if (mFirstStep * 2 >= steps.size()) {
        // With 1000 steps kept, the empty slots build up to 1000 and the vector to 2000 entries
        // before this erase runs.
        steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(mFirstStep));
        mFirstStep = 0;
    }
    for (const auto& step : dropped) ReleaseStep(step);
}

bool Commander::ExecuteCommand(std::shared_ptr<AbstractCommand> aCommand) {
    if (!aCommand) return false;
    if (!mRunning.empty() || mUndoing > 0) {
        // Nested: part of the command that is executing (or being undone) now.
        AbstractCommand* outer = mRunning.empty() ? nullptr : mRunning.back();
        const bool ok = Run(*aCommand);
        // The outer command keeps the nested one so that UndoWithNested can reach it. Commands
        // issued by an Undo are run but attached to nothing.
        if (ok && outer && mUndoing == 0) outer->mNestedCommands.push_back(std::move(aCommand));
        return ok;
    }
    if (!hasStarted()) {
        engine::Debug::LogWarning("Commander has not started yet; " + std::string(aCommand->CommandClass()) +
                                  " was not executed.");
        return false;
    }
    if (!Run(*aCommand)) return false; // logged; history is left as it was
    // The redo steps go only after the new command has run, and before Record, so their bytes no
    // longer count when the memory limit is checked.
    for (const auto& step : *mUndoneCommands) ReleaseStep(step);
    mUndoneCommands->clear();
    Record(std::move(aCommand));
    return true;
}

bool Commander::ExecuteCommandWithoutStep(std::shared_ptr<AbstractCommand> aCommand) {
    if (!aCommand) return false;
    // While another command executes, this takes the ordinary nested path, and the outer command's
    // undo then covers it.
    if (!mRunning.empty() || mUndoing > 0) return ExecuteCommand(std::move(aCommand));
    if (!hasStarted()) {
        engine::Debug::LogWarning("Commander has not started yet; " + std::string(aCommand->CommandClass()) +
                                  " was not executed.");
        return false;
    }
    return Run(*aCommand);
}

void Commander::ExecuteCommandList(const std::vector<std::shared_ptr<AbstractCommand>>& aCommands) {
    // Results are ignored: a command that fails does not stop the ones after it.
    for (const auto& command : aCommands) ExecuteCommand(command);
}

void Commander::UndoLastCommand() {
    if (!hasStarted() || !mRunning.empty()) return;
    std::optional<std::shared_ptr<AbstractCommand>> command;
    // Slots below mFirstStep hold null pointers, so a list with nothing but dropped slots has to
    // count as empty.
    if (mExecutedCommands->size() > mFirstStep) command = ExtensionMethods::Pop(*mExecutedCommands);
    if (!command) {
        CommandLog::Undone({});
        return;
    }
    CommandLog::Undone((*command)->CommandClass());
    bool ok;
    {
        // While mUndoing is above 0, ExecuteCommand treats what an Undo issues as nested, so it
        // adds no step and leaves the redo list alone.
        ++mUndoing;
        ScopeExit restore([&] { --mUndoing; });
        ok = UndoWithNested(**command);
    }
    if (!ok) {
        // Half undone: neither redo nor undo can trust it any more.
        engine::Debug::LogError("Undo of " + std::string((*command)->CommandClass()) +
                                " failed; the step is dropped from the history.");
        ReleaseStep(*command);
        return;
    }
    // The step's bytes stay in mHeldBytes, since the redo list counts too.
    mUndoneCommands->push_back(std::move(*command));
}

void Commander::RedoLastUndoneCommand() {
    if (!hasStarted() || !mRunning.empty()) return;
    auto command = ExtensionMethods::Pop(*mUndoneCommands);
    if (!command) {
        CommandLog::Redone({});
        return;
    }
    CommandLog::Redone((*command)->CommandClass());
    if (!Run(**command)) {
        // Back in its old place at the end, so the same redo can be tried again.
        mUndoneCommands->push_back(std::move(*command));
        return;
    }
    // Record is called directly because ExecuteCommand would release the remaining redo steps.
    Record(std::move(*command));
}

void Commander::ClearCommands() {
    if (!hasStarted()) return;
    // Starts at mFirstStep to leave out the empty slots. Both lists are emptied before the first
    // Release runs.
    std::vector<std::shared_ptr<AbstractCommand>> steps(
        std::make_move_iterator(mExecutedCommands->begin() + static_cast<std::ptrdiff_t>(mFirstStep)),
        std::make_move_iterator(mExecutedCommands->end()));
    mExecutedCommands->clear();
    mFirstStep = 0;
    steps.insert(steps.end(), mUndoneCommands->begin(), mUndoneCommands->end());
    mUndoneCommands->clear();
    for (const auto& step : steps) ReleaseStep(step);
    mHeldBytes = 0;
}

std::span<const std::shared_ptr<AbstractCommand>> Commander::ExecutedCommands() const {
    if (!mExecutedCommands) return {};
    // Callers see only the steps still kept, never the null slots in front.
    return std::span<const std::shared_ptr<AbstractCommand>>(*mExecutedCommands).subspan(mFirstStep);
}

std::span<const std::shared_ptr<AbstractCommand>> Commander::UndoneCommands() const {
    if (!mUndoneCommands) return {};
    return *mUndoneCommands;
}
