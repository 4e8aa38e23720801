#pragma once
// Merges the keys present in the raw text into a copy of the object's current
// record and applies it, once the object is found. Undo re-applies the record
// from before the edit (or cancels the wait); redo applies the merged record again.
#include <memory>
#include <string>

#include "core/commands/AbstractCommand.h"
#include "engine/core/Object.h"
#include "planning/commands/ObjectWait.h"
#include "planning/records/BaseObjectSettingsParameter.h"

class BasicObjectLogic;

class EditObjectCommand : public AbstractCommand {
public:
    EditObjectCommand(std::shared_ptr<AbstractParameter> aParams, std::string aJsonParams);

    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "EditObjectCommand"; }

    bool IsWaiting() const { return mWait.IsWaiting(); }

    std::shared_ptr<BaseObjectSettingsParameter> mObjectSettings; // only its "ID" is used
    std::string mJsonParams;
    engine::Ref<engine::GameObject> mEditedObject;
    std::shared_ptr<BaseObjectSettingsParameter> mPreviousSettings;
    std::shared_ptr<BaseObjectSettingsParameter> mMergedSettings;

private:
    void Apply(engine::GameObject* object);
    // False (logged) when the merged "Parent" is the object itself or one of its descendants.
    bool ParentIsAllowed(engine::GameObject* object, const BaseObjectSettingsParameter& merged) const;
    ObjectWait mWait;
    bool mRefused = false;
    engine::Ref<engine::GameObject> mPreviousParent;
    int mPreviousSiblingIndex = 0;
};
