/*
 * Empties a group in a way that can be reversed: the children are parked under an inactive holder
 * instead of being destroyed. Execute saves the group's scale, rotation and merged flag along with
 * its child order, and Undo relies on these to rebuild it. The parent of the holders and their
 * running number are shared by the commands of one world.
 */
#include "planning/commands/ClearObjectCommand.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerWorld.h"
#include "planning/jobsite/Jobsite.h"
#include "planning/objects/ComplexObjectLogic.h"

namespace {
struct ClearedState {
    engine::Ref<engine::GameObject> holder;
    // Undo does not lower it, so a redo gets a new holder name.
    int counter = 0;
};
} // namespace

engine::GameObject* ClearObjectCommand::MasterCleared() {
    ClearedState& state = engine::PerWorld<ClearedState>();
    // Made on first use, and again if the earlier one was destroyed; DontDestroyOnLoad keeps it
    // across scene loads.
    if (!state.holder) {
        engine::GameObject* holder = engine::GameObject::Create("MasterCleared");
        engine::Object::DontDestroyOnLoad(holder);
        state.holder = holder;
    }
    return state.holder.get();
}

int ClearObjectCommand::ClearedCount() { return engine::PerWorld<ClearedState>().counter; }

ClearObjectCommand::ClearObjectCommand(std::shared_ptr<AbstractParameter> aParams)
    : AbstractCommand(aParams), mParams(RecordAs<BaseObjectSettingsParameter>(aParams)) {
    MasterCleared();
}

bool ClearObjectCommand::Execute() {
    if (!mParams) {
        engine::Debug::LogError("ClearSubObjects: the record is not an object record; nothing cleared.");
        return false;
    }
    Jobsite* jobsite = Jobsite::Instance();
    engine::GameObject* object = jobsite ? jobsite->FindGameObjectInJobSite(mParams->IdText()) : nullptr;
    // An ID that is not found falls back to the jobsite root. Whatever is found, without a
    // ComplexObjectLogic only the numbered holder is made and nothing moves.
    if (!object && jobsite) object = jobsite->FindGameObjectInJobSite("Jobsite");
    mObject = object;
    engine::GameObject* holder =
        engine::GameObject::Create("Cleared" + std::to_string(engine::PerWorld<ClearedState>().counter++));
    holder->SetActive(false);
    mHolder = holder;
    mChildren.clear();
    auto* group = object ? object->GetComponent<ComplexObjectLogic>() : nullptr;
    mWasGroup = group != nullptr;
    if (!group) return true;

    engine::Transform* t = object->transform();
    mScale = t->localScale();
    mRotation = t->localRotation();
    mWasMerged = group->Merged();
    // The reset comes while the children are still attached, so they follow it. With group scale
    // 2, a child at local x = 3 goes from world offset 6 to 3 and keeps that under the holder;
    // Undo attaches it at 3 to the reset group, and restoring scale 2 brings back 6.
    t->SetLocalScale(engine::Vector3::one);
    t->SetLocalRotation(engine::Quaternion::identity);
    holder->transform()->SetParent(MasterCleared()->transform(), true);
    // The order is recorded before any move, since each SetParent takes a child out of the group.
    // Children A, B, C go to the holder as C, B, A; Undo walks this list forward and restores A,
    // B, C.
    for (engine::Transform* child : t->children()) mChildren.emplace_back(child->gameObject());
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it)
        (*it)->transform()->SetParent(holder->transform(), true);
    group->Merged(false);
    return true;
}

void ClearObjectCommand::Undo() {
    engine::GameObject* object = mObject.get();
    if (mWasGroup && object) {
        engine::Transform* t = object->transform();
        // The children left the group in its reset frame; they come back in it.
        t->SetLocalScale(engine::Vector3::one);
        t->SetLocalRotation(engine::Quaternion::identity);
        for (const auto& child : mChildren)
            if (child) child->transform()->SetParent(t, true);
        t->SetLocalScale(mScale);
        t->SetLocalRotation(mRotation);
        if (auto* group = object->GetComponent<ComplexObjectLogic>()) group->Merged(mWasMerged);
    }
    mChildren.clear();
    // Destroyed only after the children have moved out, because whatever is still below the holder
    // goes with it.
    if (engine::GameObject* holder = mHolder.get()) engine::Object::DestroyImmediate(holder);
    mHolder.reset();
}
