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
    // The commander created last, or null.
    static Commander* Instance();

    void Awake() override;
    void Start() override;

    // Executes the command and keeps it as one undo step; any new step empties
    // the redo list. A command issued while another executes is kept by the
    // outer command instead and touches neither list.
    void ExecuteCommand(std::shared_ptr<AbstractCommand> aCommand);
    // Executes the command without an undo step (commands it issues still
    // belong to it) and leaves both lists alone. The command is not kept: one
    // that waits for a download holds on to itself until it is done.
    void ExecuteCommandWithoutStep(std::shared_ptr<AbstractCommand> aCommand);
    void ExecuteCommandList(const std::vector<std::shared_ptr<AbstractCommand>>& aCommands);
    void UndoLastCommand();
    // Executes the same command object again; the rest of the redo list stays.
    void RedoLastUndoneCommand();
    void ClearCommands();

    bool hasStarted() const { return mExecutedCommands.has_value(); }
    std::span<const std::shared_ptr<AbstractCommand>> ExecutedCommands() const;
    std::span<const std::shared_ptr<AbstractCommand>> UndoneCommands() const;

    static void Register(engine::TypeInfo& type);

private:
    bool Run(AbstractCommand& command);
    static void UndoWithNested(AbstractCommand& command);

    std::optional<std::vector<std::shared_ptr<AbstractCommand>>> mExecutedCommands;
    std::optional<std::vector<std::shared_ptr<AbstractCommand>>> mUndoneCommands;
    // The commands executing now, outermost first.
    std::vector<AbstractCommand*> mRunning;
    int mUndoing = 0;
};
