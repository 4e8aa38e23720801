#pragma once
// The crane commands: a root, a level, a level edit and the crane selection.
// Adding undoes by unregistering and destroying what it made (redo makes it
// again); an edit undoes by re-applying the level's record from before it.
#include <memory>
#include <string>

#include "core/commands/AbstractCommand.h"
#include "engine/core/Object.h"
#include "planning/records/CraneParameters.h"

namespace engine {
class GameObject;
}

class AddCraneCommand : public AbstractCommand {
public:
    using AbstractCommand::AbstractCommand;
    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "AddCraneCommand"; }
    engine::GameObject* AddedObject() const { return mAdded.get(); }

private:
    engine::Ref<engine::GameObject> mAdded;
};

class AddCraneLevel : public AbstractCommand {
public:
    using AbstractCommand::AbstractCommand;
    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "AddCraneLevel"; }
    engine::GameObject* AddedObject() const { return mAdded.get(); }

private:
    engine::Ref<engine::GameObject> mAdded;
};

class EditCraneLevelCommand : public AbstractCommand {
public:
    EditCraneLevelCommand(std::shared_ptr<AbstractParameter> aParams, std::string aJsonParams);
    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "EditCraneLevelCommand"; }

private:
    std::string mJsonParams;
    engine::Ref<engine::GameObject> mLevel;
    std::shared_ptr<CraneLevelParameters> mPrevious;
    std::shared_ptr<CraneLevelParameters> mMerged;
};

class SetCurrentCraneCommand : public AbstractCommand {
public:
    using AbstractCommand::AbstractCommand;
    std::string_view CommandClass() const override { return "SetCurrentCraneCommand"; }
};

// The level's object, its parent and the support lines' ends after a level moved.
void UpdateAllLineEnds();
