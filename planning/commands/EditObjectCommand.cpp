/*
 * Edits an object by merging the command's raw text into a copy of the object's record and giving
 * the object that copy. Execute starts a wait, and Apply runs as its callback, either inside
 * Execute or on a later frame. Apply saves the old record, parent and sibling index first, and
 * Undo works from these. The merged record is built on the first successful run and reused by
 * redo, so the text is merged once.
 */
#include "planning/commands/EditObjectCommand.h"

#include "core/JsonUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "planning/jobsite/Jobsite.h"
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
    mRefused = false;
    // The callback may run before Start returns, so mRefused must be cleared ahead of it and read
    // after it. When the object turns up later, Execute has already returned true and a refusal
    // shows only in the log.
    mWait.Start("EditObject", mObjectSettings->IdText(), [this](engine::GameObject* object) { Apply(object); });
    // Found at once and refused: nothing changed, and the page is told.
    return !mRefused;
}

bool EditObjectCommand::ParentIsAllowed(engine::GameObject* object, const BaseObjectSettingsParameter& merged) const {
    auto* logic = object->GetComponent<BasicObjectLogic>();
    if (merged.Parent.empty() || (logic && logic->Settings() && logic->Settings()->Parent == merged.Parent))
        return true; // the parent is not changed
    Jobsite* jobsite = Jobsite::Instance();
    engine::GameObject* parent =
        jobsite ? jobsite->FindGameObjectInJobSite(merged.Parent) : engine::GameObject::Find(merged.Parent);
    // A parent name that finds nothing passes. Only a loop is refused: with B under A, making B
    // the parent of A would cut both off from the tree.
    if (!parent || (parent != object && !parent->transform()->IsChildOf(object->transform()))) return true;
    engine::Debug::LogError("EditObject: Cannot make '" + object->name + "' a child of '" + merged.Parent +
                            "', which is itself or under it; nothing edited.");
    return false;
}

void EditObjectCommand::Apply(engine::GameObject* object) {
    if (object->CompareTag("CustomDimension")) return;
    auto* logic = object->GetComponent<BasicObjectLogic>();
    if (!logic || !logic->Settings()) return; // not a settings-driven object: left unchanged
    if (!mMergedSettings) {
        // The text is merged into a clone, so a parse that fails halfway leaves the live record as
        // it was.
        std::unique_ptr<BaseObjectSettingsParameter> merged = EngineUtils::CloneObject(logic->Settings().get());
        std::string error;
        if (!merged || !JsonUtil::PopulateObject(*merged, mJsonParams, &error)) {
            engine::Debug::LogError("EditObject: " + object->name + " not edited: " + error);
            mRefused = true;
            return;
        }
        if (!ParentIsAllowed(object, *merged)) {
            mRefused = true;
            return;
        }
        mMergedSettings = std::move(merged);
    } else if (!ParentIsAllowed(object, *mMergedSettings)) {
        mRefused = true; // a redo after the tree changed
        return;
    }
    mEditedObject = object;
    // Old record, parent and index are read before the new record goes in, since applying it can
    // change them.
    mPreviousSettings = logic->Settings();
    engine::Transform* parent = object->transform()->parent();
    mPreviousParent = parent ? parent->gameObject() : nullptr;
    mPreviousSiblingIndex = object->transform()->GetSiblingIndex();
    logic->Settings(mMergedSettings);
    logic->wasEdited = true;
    logic->RecomputeBounds();
    if (auto* lines = object->GetComponent<SupportLinesLogic>()) lines->UpdateAllLineEnds();
}

void EditObjectCommand::Undo() {
    mWait.Cancel();
    engine::GameObject* object = mEditedObject.get();
    // mEditedObject is empty when the edit was refused, never ran or is already undone, so Undo
    // then changes nothing.
    if (!object || !mPreviousSettings) return;
    auto* logic = object->GetComponent<BasicObjectLogic>();
    if (!logic) return;
    logic->Settings(mPreviousSettings);
    // Back at its place among its siblings, so the stored order is as before.
    engine::Transform* parent = object->transform()->parent();
    if (parent && parent->gameObject() == mPreviousParent.get())
        object->transform()->SetSiblingIndex(mPreviousSiblingIndex);
    logic->RecomputeBounds();
    mEditedObject.reset();
}
