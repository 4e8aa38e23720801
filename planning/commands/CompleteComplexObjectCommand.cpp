/*
 * Merges a group's children once the group is complete, and remembers whether this command did it.
 * Execute looks the group up by ID and does nothing if there is none or it is already merged. Undo
 * acts only on a merge made here.
 */
#include "planning/commands/CompleteComplexObjectCommand.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "planning/jobsite/Jobsite.h"
#include "planning/objects/ComplexObjectLogic.h"

CompleteComplexObjectCommand::CompleteComplexObjectCommand(std::shared_ptr<AbstractParameter> aParams)
    : AbstractCommand(aParams), mParams(RecordAs<CompleteComplexObjectParameter>(aParams)) {}

bool CompleteComplexObjectCommand::Execute() {
    // Cleared on each run, so an Undo after a run that merged nothing changes nothing.
    mMergedHere = false;
    if (!mParams) return false;
    Jobsite* jobsite = Jobsite::Instance();
    engine::GameObject* object = jobsite ? jobsite->FindGameObjectInJobSite(std::to_string(mParams->ID)) : nullptr;
    auto* group = object ? object->GetComponent<ComplexObjectLogic>() : nullptr;
    if (!group) return true;
    mObject = object;
    if (group->Merged()) return true;
    // Must be read before MergeChilds, as Undo puts this rotation back.
    mRotationBefore = object->transform()->localRotation();
    group->MergeChilds();
    mMergedHere = true;
    return true;
}

void CompleteComplexObjectCommand::Undo() {
    engine::GameObject* object = mObject.get();
    if (!mMergedHere || !object) return;
    mMergedHere = false;
    auto* group = object->GetComponent<ComplexObjectLogic>();
    if (!group) return;
    // Tested before anything is changed, so such a group stays merged.
    if (object->CompareTag(ComplexObjectLogic::kMergeTag)) {
        engine::Debug::LogWarning("CompleteComplexObject: group " + object->name +
                                  " was merged into meshes; its children cannot be put back.");
        return;
    }
    group->Merged(false);
    object->transform()->SetLocalRotation(mRotationBefore);
}
