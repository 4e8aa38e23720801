#pragma once
// The one command executor, with an undo list and a redo list (oldest first).
// The lists are made when the commander starts, not when it is created.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/commands/AbstractCommand.h"
#include "engine/core/Behaviour.h"

class Commander : public engine::Behaviour {
    VQ_TYPE(Commander, engine::Behaviour)

public:
    static constexpr int kDefaultMaxUndoSteps = 1000;
    static constexpr int kDefaultMaxUndoMegabytes = 256;

    // The commander created last, or null.
    static Commander* Instance();

    void Awake() override;
    void Start() override;

    // Executes the command and keeps it as one undo step; any new step empties
    // the redo list. A command issued while another executes is kept by the
    // outer command instead and touches neither list. False when the command
    // did not run (it logged why, or it threw: logged here); nothing is kept then.
    bool ExecuteCommand(std::shared_ptr<AbstractCommand> aCommand);
    // Executes the command without an undo step (commands it issues still
    // belong to it) and leaves both lists alone. The command is not kept: one
    // that waits for a download holds on to itself until it is done.
    bool ExecuteCommandWithoutStep(std::shared_ptr<AbstractCommand> aCommand);
    void ExecuteCommandList(const std::vector<std::shared_ptr<AbstractCommand>>& aCommands);
    void UndoLastCommand();
    // Executes the same command object again; the rest of the redo list stays.
    void RedoLastUndoneCommand();
    // Every step of both lists is released (AbstractCommand::Release).
    void ClearCommands();

    bool hasStarted() const { return mExecutedCommands.has_value(); }
    std::span<const std::shared_ptr<AbstractCommand>> ExecutedCommands() const;
    std::span<const std::shared_ptr<AbstractCommand>> UndoneCommands() const;

    // Steps kept for undo; past it the oldest is dropped and released as
    // ClearCommands releases a step. At least 1.
    int maxUndoSteps = kDefaultMaxUndoSteps;
    // The memory both lists may hold (AbstractCommand::HeldBytes), in
    // megabytes (at least 0); past it the oldest steps are dropped the same way. The newest
    // step is always kept.
    int maxUndoMegabytes = kDefaultMaxUndoMegabytes;
    // What the steps of both lists hold now, as counted when each was recorded.
    size_t heldBytes() const { return mHeldBytes; }

    static void Register(engine::TypeInfo& type);

private:
    bool Run(AbstractCommand& command);
    bool UndoWithNested(AbstractCommand& command);
    void Record(std::shared_ptr<AbstractCommand> command);
    void ReleaseStep(const std::shared_ptr<AbstractCommand>& command);
    void DropOldest(size_t count);

    // Steps before mFirstStep were dropped from the history (empty slots).
    std::optional<std::vector<std::shared_ptr<AbstractCommand>>> mExecutedCommands;
    size_t mFirstStep = 0;
    std::optional<std::vector<std::shared_ptr<AbstractCommand>>> mUndoneCommands;
    // The commands executing now, outermost first.
    std::vector<AbstractCommand*> mRunning;
    int mUndoing = 0;
    bool mLoggedHistoryLimit = false;
    bool mLoggedMemoryLimit = false;
    size_t mHeldBytes = 0;
};
