#include "planning/commands/EditObjectCommand.h"

#include "core/JsonUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "planning/objects/BasicObjectLogic.h"
#include "planning/supportlines/SupportLinesLogic.h"

EditObjectCommand::EditObjectCommand(std::shared_ptr<AbstractParameter> aParams, std::string aJsonParams)
    : AbstractCommand(aParams), mObjectSettings(RecordAs<BaseObjectSettingsParameter>(aParams)),
      mJsonParams(std::move(aJsonParams)) {}

bool EditObjectCommand::Execute() {
    if (!mObjectSettings) {
        engine::Debug::LogError("EditObject: the record is not an object record; nothing edited.");
        return false;
    }
    mWait.Start("EditObject", mObjectSettings->IdText(), [this](engine::GameObject* object) { Apply(object); });
    return true;
}

void EditObjectCommand::Apply(engine::GameObject* object) {
    if (object->CompareTag("CustomDimension")) return;
    auto* logic = object->GetComponent<BasicObjectLogic>();
    if (!logic || !logic->Settings()) return; // not a settings-driven object: left unchanged
    if (!mMergedSettings) {
        std::unique_ptr<BaseObjectSettingsParameter> merged = EngineUtils::CloneObject(logic->Settings().get());
        std::string error;
        if (!merged || !JsonUtil::PopulateObject(*merged, mJsonParams, &error)) {
            engine::Debug::LogError("EditObject: " + object->name + " not edited: " + error);
            return;
        }
        mMergedSettings = std::move(merged);
    }
    mEditedObject = object;
    mPreviousSettings = logic->Settings();
    logic->Settings(mMergedSettings);
    logic->wasEdited = true;
    logic->RecomputeBounds();
    if (auto* lines = object->GetComponent<SupportLinesLogic>()) lines->UpdateAllLineEnds();
}

void EditObjectCommand::Undo() {
    mWait.Cancel();
    engine::GameObject* object = mEditedObject.get();
    if (!object || !mPreviousSettings) return;
    auto* logic = object->GetComponent<BasicObjectLogic>();
    if (!logic) return;
    logic->Settings(mPreviousSettings);
    logic->RecomputeBounds();
    mEditedObject.reset();
}
