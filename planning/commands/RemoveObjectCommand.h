#pragma once
// Takes an object tree out of the jobsite: every object logic of the tree
// leaves the registry (and gives back its image), and the tree is kept,
// inactive, under the holder "MasterRemoved". Undo puts it back under its
// parent at its sibling index; the kept tree is destroyed when the command is
// dropped from the history while it holds it. RemoveCrane removes only a crane.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/commands/AbstractCommand.h"
#include "engine/core/Object.h"

class AbstractObjectLogic;
struct BaseObjectSettingsParameter;
namespace engine {
class GameObject;
}

class RemoveObjectCommand : public AbstractCommand {
public:
    // The name to remove: the ID text of an object record, or a crane name
    // made a whole number by removing every "C" (none when it does not read so; logged).
    static std::optional<std::string> NameToRemove(const std::shared_ptr<AbstractParameter>& aParams);

    RemoveObjectCommand(std::shared_ptr<AbstractParameter> aParams, std::string aName);
    ~RemoveObjectCommand() override;

    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "RemoveObjectCommand"; }

    // The inactive holder of removed trees, made once per world.
    static engine::GameObject* MasterRemoved();
    const std::string& mName() const { return mNameToRemove; }
    engine::GameObject* KeptObject() const { return HoldsTree() ? mRemovedObject.get() : nullptr; }

private:
    bool HoldsTree() const;

    std::string mNameToRemove;
    engine::Ref<engine::GameObject> mRemovedObject;
    engine::Ref<engine::GameObject> mPreviousParent;
    bool mHadParent = false;
    int mSiblingIndex = 0;
    std::vector<engine::Ref<AbstractObjectLogic>> mUnregistered;
    std::shared_ptr<BaseObjectSettingsParameter> mPendingModel; // a removed model record that had no object yet
};
