/*
 * Adds cranes and crane levels to the jobsite and edits existing levels. The adding commands find
 * their parent by name, build the object from the record and keep a reference, through which Undo
 * unregisters and destroys it. The edit command instead swaps the level's record for a merged
 * copy, keeps the former one for Undo, and has the support lines refreshed after either step.
 */
#include "planning/commands/CraneCommands.h"

#include "core/JsonUtil.h"
#include "core/MainScene.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonRecord.h"
#include "planning/jobsite/Jobsite.h"
#include "planning/objects/CraneLogic.h"
#include "planning/objects/CranePartLogic.h"
#include "planning/supportlines/SupportLinesLogic.h"

namespace {

// With a Jobsite the name is looked up through it alone; the engine's search by name is used only
// when there is no Jobsite.
engine::GameObject* FindInJobsite(const std::string& name) {
    Jobsite* jobsite = Jobsite::Instance();
    return jobsite ? jobsite->FindGameObjectInJobSite(name) : engine::GameObject::Find(name);
}

// Out of the registry, then gone at the end of the frame (now when not in play).
void Unmake(engine::GameObject* object) {
    if (!object) return;
    // Passing true includes inactive children, so hidden parts leave the registry as well.
    for (AbstractObjectLogic* logic : object->GetComponentsInChildren<AbstractObjectLogic>(true))
        logic->ObjectDestroyed();
    // Destroy may wait until the end of the frame; deactivating hides the object right away.
    object->SetActive(false);
    engine::Object::Destroy(object);
}

} // namespace

bool AddCraneCommand::Execute() {
    auto record = RecordAs<CraneParameters>(mParameters);
    if (!record) return false;
    engine::GameObject* root = FindInJobsite(MainScene::kJobsiteObject);
    engine::GameObject* crane = engine::GameObject::Create(record->ID);
    crane->tag = "Crane";
    // Without a jobsite root the crane is still made, just with no parent.
    if (root) crane->transform()->SetParent(root->transform(), true);
    crane->AddComponent<CraneLogic>()->Settings(record);
    mAdded = crane;
    return true;
}

void AddCraneCommand::Undo() {
    Unmake(mAdded.get());
    mAdded.reset();
}

bool AddCraneLevel::Execute() {
    auto record = RecordAs<CraneLevelParameters>(mParameters);
    if (!record) return false;
    engine::GameObject* parent = FindInJobsite(record->Parent);
    engine::GameObject* crane = nullptr;
    // The search starts at the named parent itself and climbs until it meets a CraneLogic, so a
    // level can be attached to another level. An unknown parent skips the loop and ends in the
    // error below.
    for (engine::Transform* t = parent ? parent->transform() : nullptr; t && !crane; t = t->parent())
        if (t->GetComponent<CraneLogic>()) crane = t->gameObject();
    if (!crane) {
        engine::Debug::LogError("A crane level was added to something that is not a crane.");
        return false;
    }
    // The name comes from the crane, not the direct parent: level 2 of crane "K1", attached to
    // "K1_L1", is called "K1_L2".
    engine::GameObject* level = engine::GameObject::Create(crane->name + "_L" + std::to_string(record->Level));
    level->transform()->SetParent(parent->transform(), true);
    level->AddComponent<CranePartLogic>()->SetParameter(record);
    level->tag = "CraneLevel";
    mAdded = level;
    return true;
}

void AddCraneLevel::Undo() {
    Unmake(mAdded.get());
    mAdded.reset();
}

EditCraneLevelCommand::EditCraneLevelCommand(std::shared_ptr<AbstractParameter> aParams, std::string aJsonParams)
    : AbstractCommand(std::move(aParams)), mJsonParams(std::move(aJsonParams)) {}

bool EditCraneLevelCommand::Execute() {
    auto record = RecordAs<CraneLevelParameters>(mParameters);
    if (!record) return false;
    engine::GameObject* object = FindInJobsite(record->ID);
    CranePartLogic* level = object ? object->GetComponent<CranePartLogic>() : nullptr;
    if (!level || !level->Parameter()) {
        engine::Debug::LogError("The required crane level does not exist.");
        return false;
    }
    // The merge is done once and kept, so a redo applies the same record and does not read the
    // JSON again.
    if (!mMerged) {
        // The JSON is applied to a clone, so text that fails to parse midway leaves the level's
        // own record untouched.
        std::shared_ptr<CraneLevelParameters> merged = engine::JsonRecord::Clone(*level->Parameter());
        std::string error;
        if (!JsonUtil::PopulateObject(*merged, mJsonParams, &error)) {
            engine::Debug::LogError("EditCraneLevel: " + object->name + " not edited: " + error);
            return false;
        }
        // The level is neither moved to another parent nor renamed by an edit, so the record keeps its own.
        const CraneLevelParameters& own = *level->Parameter();
        auto refuse = [&](bool differs, const char* key) {
            if (differs)
                engine::Debug::LogWarning(std::string("EditCraneLevel: \"") + key + "\" of " + object->name +
                                          " cannot change by an edit; kept.");
        };
        // The comparisons must come before the three assignments, which remove the differences. A
        // refused key only logs a warning; the other edited values still apply.
        refuse(merged->Parent != own.Parent, "Parent");
        refuse(merged->Level != own.Level, "Level");
        refuse(merged->ID != own.ID, "ID");
        merged->Parent = own.Parent;
        merged->Level = own.Level;
        merged->ID = own.ID;
        mMerged = std::move(merged);
    }
    mLevel = object;
    // Taken before SetParameter replaces it; this is the record that Undo applies again.
    mPrevious = level->Parameter();
    level->SetParameter(mMerged);
    UpdateAllLineEnds();
    return true;
}

void EditCraneLevelCommand::Undo() {
    engine::GameObject* object = mLevel.get();
    CranePartLogic* level = object ? object->GetComponent<CranePartLogic>() : nullptr;
    // Nothing is undone if the level is gone or no Execute has succeeded.
    if (!level || !mPrevious) return;
    level->SetParameter(mPrevious);
    UpdateAllLineEnds();
}

// Goes over all support lines found, not just those near the edited level, so callers need not
// know which lines are affected.
void UpdateAllLineEnds() {
    // Hidden ones too, so they are right when shown again.
    for (SupportLinesLogic* lines : engine::FindObjectsOfType<SupportLinesLogic>(true)) lines->UpdateAllLineEnds();
}
