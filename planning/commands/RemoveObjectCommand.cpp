/*
 * Removes an object tree by moving it under an inactive holder, from which Undo can bring it back.
 * Execute finds the object, tells each logic in the tree that it is gone, notes the parent and
 * sibling index and then moves the tree. Whether the command owns the tree is read from the tree's
 * present parent, and both Undo and the destructor depend on that test. A model record still
 * waiting for its object is taken and given back in the same way.
 */
#include "planning/commands/RemoveObjectCommand.h"

#include "core/CraneMarkers.h"
#include "core/Utilities.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerWorld.h"
#include "planning/jobsite/Jobsite.h"
#include "planning/objects/AbstractObjectLogic.h"
#include "planning/records/BaseObjectSettingsParameter.h"
#include "planning/records/ObjectCommandParameters.h"

namespace {
struct Holders {
    engine::Ref<engine::GameObject> removed;
};
} // namespace

engine::GameObject* RemoveObjectCommand::MasterRemoved() {
    Holders& holders = engine::PerWorld<Holders>();
    // Made on first use, and again if the holder has been destroyed, as the reference then reads
    // as null.
    if (!holders.removed) {
        engine::GameObject* holder = engine::GameObject::Create("MasterRemoved");
        holder->SetActive(false);
        engine::Object::DontDestroyOnLoad(holder); // lives as long as the commands that keep trees in it
        holders.removed = holder;
    }
    return holders.removed.get();
}

std::optional<std::string> RemoveObjectCommand::NameToRemove(const std::shared_ptr<AbstractParameter>& aParams) {
    if (auto crane = RecordAs<RemoveCraneParameter>(aParams)) {
        std::string digits;
        // "C12" gives "12"; "C" alone leaves nothing and is refused, as is "C1a", which leaves
        // "1a".
        for (char c : crane->ID)
            if (c != 'C') digits += c;
        if (digits.empty() || !Utilities::IsAllDigits(digits)) {
            engine::Debug::LogError("RemoveCrane: \"" + crane->ID + "\" is not a crane name; nothing removed.");
            return std::nullopt;
        }
        return digits;
    }
    if (auto object = RecordAs<BaseObjectSettingsParameter>(aParams)) return object->IdText();
    engine::Debug::LogError("RemoveObject: the record names no object; nothing removed.");
    return std::nullopt;
}

RemoveObjectCommand::RemoveObjectCommand(std::shared_ptr<AbstractParameter> aParams, std::string aName)
    : AbstractCommand(std::move(aParams)), mNameToRemove(std::move(aName)) {
    MasterRemoved();
}

RemoveObjectCommand::~RemoveObjectCommand() {
    // After an undo the tree belongs to the scene again, so it is destroyed only while it sits
    // under the holder.
    if (HoldsTree()) engine::Object::Destroy(mRemovedObject.get());
}

bool RemoveObjectCommand::HoldsTree() const {
    engine::GameObject* object = mRemovedObject.get();
    engine::Transform* parent = object ? object->transform()->parent() : nullptr;
    // A top-level or destroyed object gives a null parent and so counts as not held.
    return parent && parent->gameObject() == engine::PerWorld<Holders>().removed.get();
}

bool RemoveObjectCommand::Execute() {
    Jobsite* jobsite = Jobsite::Instance();
    auto find = [&](const std::string& name) {
        return jobsite ? jobsite->FindGameObjectInJobSite(name) : engine::GameObject::Find(name);
    };
    engine::GameObject* object = nullptr;
    // A redo searches by name afresh, so what an earlier run kept must not leak into this one.
    mUnregistered.clear();
    mRemovedObject.reset();
    mPendingModel.reset();
    if (auto crane = RecordAs<RemoveCraneParameter>(mParameters)) {
        // Only a crane: a crane root is named "C" and its number, and the
        // number alone names some other object, left alone.
        for (const std::string& name : {crane->ID, mNameToRemove})
            if (engine::GameObject* root = find(name); root && root->GetComponent<ICraneLogic>()) {
                object = root;
                break;
            }
        if (!object) {
            engine::Debug::LogWarning("RemoveCrane: no crane named " + crane->ID + "; nothing removed.");
            return true;
        }
    } else {
        object = find(mNameToRemove);
    }
    if (!object) {
        // A model still without its object leaves the plan all the same.
        if (Jobsite* site = Jobsite::Instance()) mPendingModel = site->TakePendingModel(mNameToRemove);
        if (!mPendingModel)
            engine::Debug::LogWarning("RemoveObject: no object named " + mNameToRemove + "; nothing removed.");
        return true;
    }
    // A slab goes with its pivot holder.
    if (auto* logic = object->GetComponent<AbstractObjectLogic>()) object = logic->RemovalRoot();
    // Every logic of the tree, hidden ones too.
    for (AbstractObjectLogic* logic : object->GetComponentsInChildren<AbstractObjectLogic>(true)) {
        // Called while the tree is still in its old place. The logics are remembered so that Undo
        // restores exactly these.
        logic->ObjectDestroyed();
        mUnregistered.emplace_back(logic);
    }
    engine::Transform* parent = object->transform()->parent();
    mPreviousParent = parent ? parent->gameObject() : nullptr;
    // Tells an object that was at the top level from one whose parent was destroyed later;
    // mPreviousParent is null in both cases.
    mHadParent = parent != nullptr;
    mSiblingIndex = object->transform()->GetSiblingIndex();
    object->transform()->SetParent(MasterRemoved()->transform(), true);
    mRemovedObject = object;
    return true;
}

void RemoveObjectCommand::Undo() {
    if (mPendingModel) {
        if (Jobsite* site = Jobsite::Instance()) site->RegisterPendingModel(mPendingModel);
        mPendingModel.reset();
    }
    if (!HoldsTree()) return;
    engine::GameObject* object = mRemovedObject.get();
    engine::GameObject* parent = mPreviousParent.get();
    if (!mHadParent) {
        object->transform()->SetParent(nullptr, true);
    } else if (parent) {
        object->transform()->SetParent(parent->transform(), true);
        // The index counts within a parent, so it can be set only after the tree is back under it.
        object->transform()->SetSiblingIndex(mSiblingIndex);
    } else {
        engine::Debug::LogWarning("RemoveObject: the parent of " + mNameToRemove +
                                  " is gone; it comes back at the scene's top level.");
        object->transform()->SetParent(nullptr, true);
    }
    // Runs once the tree is in place again; a logic destroyed in the meantime reads as null and is
    // skipped.
    for (const auto& logic : mUnregistered)
        if (logic) logic->ObjectRestored();
    mUnregistered.clear();
}
