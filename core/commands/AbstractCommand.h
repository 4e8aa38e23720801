#pragma once
// Base of every command. A command keeps the record it was built from (shared,
// not copied) and undoes itself from state it kept when it executed; undo and
// redo reuse the same command object.
#include <memory>
#include <string_view>
#include <vector>

#include "core/commands/AbstractParameter.h"

class Commander;

class AbstractCommand {
public:
    explicit AbstractCommand(std::shared_ptr<AbstractParameter> aParameters) : mParameters(std::move(aParameters)) {}
    virtual ~AbstractCommand() = default;
    AbstractCommand(const AbstractCommand&) = delete;
    AbstractCommand& operator=(const AbstractCommand&) = delete;

    // False when the command could not run (logged); it is then not kept for undo.
    virtual bool Execute() { return true; }
    virtual void Undo() {}
    virtual const AbstractParameter* Parameters() const { return mParameters.get(); }
    // The command's class name, as the keyword table names it.
    virtual std::string_view CommandClass() const = 0;
    // The step leaves the history for good (ClearCommands, the history limit, an
    // undo that failed): destroy what it kept for undo and redo, cancel what it
    // waits for. Overrides call the base, which releases the nested commands.
    virtual void Release();
    // The memory the step holds for undo and redo, estimated: its record and
    // its nested commands. Commands that keep more (a list's commands) add theirs.
    virtual size_t HeldBytes() const;

protected:
    std::shared_ptr<AbstractParameter> mParameters;

private:
    friend class Commander;
    // Commands issued while this one executed; undone with it, last first.
    std::vector<std::shared_ptr<AbstractCommand>> mNestedCommands;
    // HeldBytes when the commander last recorded the step.
    size_t mRecordedBytes = 0;
};

inline void AbstractCommand::Release() {
    for (const auto& nested : mNestedCommands)
        if (nested) nested->Release();
    mNestedCommands.clear();
}

inline size_t AbstractCommand::HeldBytes() const {
    // The command, its shared count and its share of the record.
    size_t n = 128 + mNestedCommands.capacity() * sizeof(mNestedCommands[0]);
    if (mParameters) n += mParameters->GetRecordClass().Bytes(*mParameters);
    for (const auto& nested : mNestedCommands)
        if (nested) n += nested->HeldBytes();
    return n;
}

// A command's record typed as its own class; null when the record is of another class.
template <class T>
std::shared_ptr<T> RecordAs(const std::shared_ptr<AbstractParameter>& record) {
    return std::dynamic_pointer_cast<T>(record);
}
