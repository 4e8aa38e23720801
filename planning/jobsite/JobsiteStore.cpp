// The jobsite's side of the stored scene: which records are saved, in which
// order, and which classes a stored element may name.
#include <functional>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/JsonRecord.h"
#include "planning/factory/LiftObjectFactory.h"
#include "planning/jobsite/Jobsite.h"
#include "planning/objects/BasicObjectLogic.h"
#include "planning/objects/ComplexObjectLogic.h"
#include "planning/objects/CraneLogic.h"
#include "planning/objects/CranePartLogic.h"
#include "planning/records/BoxSettingsParameter.h"
#include "planning/records/CraneParameters.h"
#include "planning/records/CustomSettingsParameter.h"
#include "planning/records/GroundSettingsParameter.h"
#include "planning/records/ObjectCommandParameters.h"
#include "planning/records/ShapeSettingsParameters.h"
#include "planning/supportlines/SupportLinesParameter.h"

namespace {

struct StoredClass {
    std::string keyword;
    const engine::RecordClass* type = nullptr; // looked up once
};

// The classes a stored element may name, with the keyword that rebuilds each.
// Nothing else is made from server text.
const std::unordered_map<std::string, StoredClass>& StoredClasses() {
    static const std::unordered_map<std::string, StoredClass> classes = [] {
        const std::unordered_map<std::string, std::string> keywords{
            {"BaseObjectSettingsParameter", "AddObject"}, {"WidthHeightLengthSettingsParameter", "AddObject"},
            {"ComplexSettingsParameter", "AddObject"},    {"DimensionsSettingsParameter", "AddObject"},
            {"BoxSettingsParameter", "AddObject"},        {"CustomSettingsParameter", "AddObject"},
            {"CraneSettingParameter", "AddObject"},       {"CylinderSettingsParameter", "AddObject"},
            {"ZCylinderSettingsParameter", "AddObject"},  {"SphereSettingsParameter", "AddObject"},
            {"TextSettingsParameter", "AddObject"},       {"GroundSettingsParameter", "AddObject"},
            {"SupportLinesParameter", "AddObject"},       {"CraneParameters", "AddCrane"},
            {"CraneLevelParameters", "AddCraneLevel"},    {"CompleteComplexObjectParameter", "CompleteComplexObject"},
        };
        std::unordered_map<std::string, StoredClass> byName;
        // A class the registry does not know at this first call keeps a null type, and
        // ReadStoredRecord then looks it up by name on each read.
        for (const auto& [name, keyword] : keywords)
            byName.emplace(name, StoredClass{keyword, engine::RecordRegistry::Instance().Find(name)});
        return byName;
    }();
    return classes;
}

// Roots with these names are passed over both when saving and when clearing the jobsite, so what
// they hold is neither written nor destroyed.
bool IsUndoHolder(const engine::GameObject* root) {
    return root->name == "MasterRemoved" || root->name == "MasterCleared";
}

// Compared by identity, so a copy made from the prefab still counts as an ordinary root.
bool IsTemplate(const engine::GameObject* root) {
    LiftObjectFactory* factory = LiftObjectFactory::Instance();
    return factory && factory->textObjectPrefab.get() == root;
}

// Inactive children are searched too, so hidden objects count. A root whose logics have not been
// applied has nothing to store and is not destroyed with the jobsite.
bool HoldsPlanningObject(const engine::GameObject* root) {
    for (AbstractObjectLogic* logic : root->GetComponentsInChildren<AbstractObjectLogic>(true))
        if (logic->HasBeenApplied()) return true;
    return false;
}

// Returns a list of its own, which lets DestroyCurrentJobsite destroy roots while walking it.
std::vector<engine::GameObject*> SceneRoots() {
    std::vector<engine::GameObject*> roots;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        if (engine::Scene* scene = engine::SceneManager::GetSceneAt(i))
            for (engine::GameObject* root : scene->GetRootGameObjects()) roots.push_back(root);
    return roots;
}

} // namespace

// Walks the scene depth first, so an object's record precedes those of its children. For a merged
// group G with a child A and a pending model M the order is G, M, A, then the closing record of G.
std::vector<std::shared_ptr<const AbstractParameter>> Jobsite::RecordsToStore() {
    std::vector<std::shared_ptr<const AbstractParameter>> records;
    // Models still without their object go right after their parent's record,
    // before any child that may name them; those on the root first.
    std::unordered_map<std::string, std::vector<std::shared_ptr<const AbstractParameter>>> pendingUnder;
    for (const auto& pending : mPendingModels) pendingUnder[pending->Parent].push_back(pending);
    auto pendingOf = [&](const std::string& parent) {
        auto it = pendingUnder.find(parent);
        if (it == pendingUnder.end()) return;
        records.insert(records.end(), it->second.begin(), it->second.end());
        // Erasing makes each pending record be written once, even if two objects share the
        // parent's name. What is left in the map at the end has found no parent.
        pendingUnder.erase(it);
    };
    // The root itself is never visited, so its pending models, and those that name no parent, are
    // written here.
    pendingOf(gameObject()->name);
    pendingOf("");
    // Rigging levels moved under the root while cranes are hidden are stored under their own parent.
    std::unordered_map<engine::Transform*, std::vector<engine::Transform*>> detached;
    // Collected before the walk, since a level's remembered parent may be reached before or after
    // the level itself.
    for (engine::Transform* child : transform()->children())
        if (auto* level = child->GetComponent<CranePartLogic>(); level && level->RememberedParent())
            detached[level->RememberedParent()].push_back(child);

    std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
        engine::GameObject* o = t->gameObject();
        // The order of the tests decides which record an object gives, and it gives one at most.
        // Only the last case also asks whether the settings were applied.
        if (auto* crane = o->GetComponent<CraneLogic>(); crane && crane->Settings())
            records.push_back(crane->Settings());
        else if (auto* level = o->GetComponent<CranePartLogic>(); level && level->Parameter())
            records.push_back(level->Parameter());
        else if (auto* logic = o->GetComponent<BasicObjectLogic>();
                 logic && logic->Settings() && logic->HasBeenApplied())
            records.push_back(logic->Settings());
        // Done even when the object gave no record of its own, because pending models are matched
        // by object name alone.
        if (!pendingUnder.empty()) pendingOf(o->name);
        for (engine::Transform* child : t->children()) {
            auto* level = child->GetComponent<CranePartLogic>();
            if (level && level->RememberedParent() && t == transform()) continue; // visited under its parent
            visit(child);
        }
        // A moved level is visited after the children its parent still has, and its own subtree
        // goes with it.
        if (auto it = detached.find(t); it != detached.end())
            for (engine::Transform* level : it->second) visit(level);
        // The closing record holds only the group's ID and must follow the whole subtree, so that
        // all the parts are listed before the group is completed.
        if (auto* group = o->GetComponent<ComplexObjectLogic>(); group && group->Merged() && group->Settings()) {
            auto done = std::make_shared<CompleteComplexObjectParameter>();
            CompleteComplexObjectParameter::StaticRecordClass().StampClassType(*done);
            done->ID = group->Settings()->ID;
            records.push_back(std::move(done));
        }
    };
    for (engine::GameObject* root : SceneRoots()) {
        if (IsUndoHolder(root) || IsTemplate(root)) continue;
        if (root == gameObject()) {
            // The root's children are taken directly, without the HoldsPlanningObject test other
            // roots must pass. Levels with a remembered parent are left out here because the walk
            // reaches them through that parent; visiting them here too would store them twice.
            for (engine::Transform* child : transform()->children()) {
                auto* level = child->GetComponent<CranePartLogic>();
                if (level && level->RememberedParent()) continue;
                visit(child);
            }
        } else if (HoldsPlanningObject(root)) {
            visit(root->transform());
        }
    }
    // Their parent is not in the scene: kept all the same.
    for (const auto& pending : mPendingModels)
        if (pendingUnder.count(pending->Parent)) records.push_back(pending);
    return records;
}

// There are three outcomes: a record, an error text, or a class name with neither, which means a
// class outside the table. The name is set before the lookup, so it is also there when reading the
// record fails.
IPlanningSceneStore::StoredRecord Jobsite::ReadStoredRecord(std::string_view text) {
    StoredRecord stored;
    // Written elements name their class first, plainly: found without a token.
    if (std::optional<std::string_view> plain = engine::JsonRecord::QuickFindPlainText("ClassType", text)) {
        stored.className = *plain;
    } else {
        std::optional<std::string> className = engine::JsonRecord::TokenValue("ClassType", text);
        if (!className) {
            stored.error = "no \"ClassType\"";
            return stored;
        }
        stored.className = std::move(*className);
    }
    auto found = StoredClasses().find(stored.className);
    if (found == StoredClasses().end()) return stored; // not a class the scene stores: skipped
    if (found->second.type) {
        // Made straight into the shared record the scene keeps.
        std::shared_ptr<engine::Record> record =
            engine::JsonRecord::ReadShared(*found->second.type, text, stored.error);
        // Nothing is checked at this cast or the one below: a class added to the table must derive
        // from AbstractParameter.
        stored.record = std::static_pointer_cast<AbstractParameter>(std::move(record));
        return stored;
    }
    // Reached only for a class whose lookup gave no type when the table was built.
    engine::JsonRead<engine::Record> read = engine::JsonRecord::ReadAs(stored.className, text);
    if (!read.record) {
        stored.error = read.error;
        return stored;
    }
    // Ownership passes from the read result to the shared record; release keeps the two from both
    // freeing it.
    stored.record.reset(static_cast<AbstractParameter*>(read.record.release()));
    return stored;
}

// Uses the same table as reading, so a class that can be stored has one keyword: CraneParameters
// gives "AddCrane". A class outside it gives an empty string.
std::string Jobsite::RebuildKeyword(const AbstractParameter& record) {
    auto it = StoredClasses().find(record.GetRecordClass().name());
    return it == StoredClasses().end() ? std::string() : it->second.keyword;
}

std::optional<IPlanningSceneStore::Bundle> Jobsite::BundleOf(const AbstractParameter& record) {
    // The record class's chain, not a cast: a stored scene asks for every record.
    if (!record.GetRecordClass().IsA(CustomSettingsParameter::StaticRecordClass())) return std::nullopt;
    // The IsA test above is what makes this unchecked cast valid.
    const auto* model = static_cast<const CustomSettingsParameter*>(&record);
    return Bundle{model->URL, model->Version};
}

void Jobsite::DestroyCurrentJobsite() {
    // Cleared first, so that a model still waiting no longer belongs to the plan.
    mPendingModels.clear();
    auto destroy = [](engine::GameObject* object) {
        // Each logic must unregister before the object goes, because UnregisterObject reads the
        // object's name and compares the object itself. Inactive ones are included, as hidden
        // objects are registered too.
        for (AbstractObjectLogic* logic : object->GetComponentsInChildren<AbstractObjectLogic>(true))
            logic->ObjectDestroyed();
        engine::Object::DestroyImmediate(object);
    };
    // A copy, since destroying a child changes the parent's own list. The root stays, along with
    // its registry entry.
    std::vector<engine::Transform*> children = transform()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) destroy((*it)->gameObject());
    for (engine::GameObject* root : SceneRoots())
        if (root != gameObject() && !IsUndoHolder(root) && !IsTemplate(root) && HoldsPlanningObject(root))
            destroy(root);
}
