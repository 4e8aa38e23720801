#include "planning/jobsite/Jobsite.h"

#include "core/CraneMarkers.h"
#include "core/ExtensionMethods.h"
#include "core/LastCreated.h"
#include "core/Settings.h"
#include "engine/core/Debug.h"
#include "planning/objects/AbstractObjectLogic.h"
#include "planning/objects/ComplexObjectLogic.h"
#include "planning/records/BaseObjectSettingsParameter.h"

VQ_DEFINE_TYPE(Jobsite)

void Jobsite::Register(engine::TypeInfo&) {}

Jobsite* Jobsite::Instance() { return LastCreated<Jobsite>::Get(); }

void Jobsite::Awake() {
    LastCreated<Jobsite>::Set(this);
    Enter(gameObject()->name, gameObject());
}

void Jobsite::Enter(const std::string& name, engine::GameObject* object) {
    mOrder.push_back({name, object});
    // The key is the entry's own name: list nodes stay where they are.
    mRegisteredObjects[mOrder.back().name] = std::prev(mOrder.end());
}

void Jobsite::RegisterObject(AbstractObjectLogic* aLogic) {
    if (!aLogic) return;
    engine::GameObject* object = aLogic->gameObject();
    const std::string& name = object->name;
    auto found = mRegisteredObjects.find(name);
    if (found != mRegisteredObjects.end()) {
        engine::GameObject* holder = found->second->object.get();
        if (holder == object) return;
        if (holder) {
            engine::Debug::LogWarning("Jobsite: a second object is named " + name +
                                      "; the first keeps the name in the registry.");
            return;
        }
        // The entry's object was destroyed: the new one takes the name.
        const auto entry = found->second;
        mRegisteredObjects.erase(found); // before the entry that holds its key
        mOrder.erase(entry);
    }
    Enter(name, object);
    HandleVisibility(object);
}

void Jobsite::UnregisterObject(AbstractObjectLogic* aLogic) {
    if (!aLogic) return;
    auto found = mRegisteredObjects.find(aLogic->gameObject()->name);
    if (found == mRegisteredObjects.end() || found->second->object.get() != aLogic->gameObject()) return;
    const auto entry = found->second;
    mRegisteredObjects.erase(found); // before the entry that holds its key
    mOrder.erase(entry);
}

void Jobsite::RegisterPendingModel(std::shared_ptr<BaseObjectSettingsParameter> aRecord) {
    if (!aRecord) return;
    for (const auto& pending : mPendingModels)
        if (pending == aRecord) return;
    mPendingModels.push_back(std::move(aRecord));
}

void Jobsite::UnregisterPendingModel(const BaseObjectSettingsParameter* aRecord) {
    std::erase_if(mPendingModels, [aRecord](const auto& pending) { return pending.get() == aRecord; });
}

std::shared_ptr<BaseObjectSettingsParameter> Jobsite::TakePendingModel(std::string_view aName) {
    for (auto it = mPendingModels.begin(); it != mPendingModels.end(); ++it)
        if ((*it)->IdText() == aName) {
            std::shared_ptr<BaseObjectSettingsParameter> record = std::move(*it);
            mPendingModels.erase(it);
            return record;
        }
    return nullptr;
}

engine::GameObject* Jobsite::FindGameObjectInJobSite(std::string_view aName) const {
    auto found = mRegisteredObjects.find(aName);
    if (found != mRegisteredObjects.end())
        if (engine::GameObject* object = found->second->object.get()) return object;
    return engine::GameObject::Find(aName);
}

bool Jobsite::IsRegistered(std::string_view aName) const { return mRegisteredObjects.count(aName) > 0; }

void Jobsite::RegisterSupportLine(engine::Behaviour* aLine) {
    if (!aLine) return;
    for (const auto& line : mSupportLines)
        if (line.get() == aLine) return;
    mSupportLines.emplace_back(aLine);
}

void Jobsite::UnregisterSupportLine(engine::Behaviour* aLine) {
    std::erase_if(mSupportLines, [&](const engine::Ref<engine::Behaviour>& line) { return line.get() == aLine; });
}

std::vector<engine::Behaviour*> Jobsite::SupportLines() const {
    std::vector<engine::Behaviour*> out;
    for (const auto& line : mSupportLines)
        if (line) out.push_back(line.get());
    return out;
}

void Jobsite::ChangeSettings(const std::shared_ptr<Settings>& aAppSettings) {
    mSettings = aAppSettings;
    // Switching objects can register or unregister: walk a copy, last entered first.
    std::vector<engine::Ref<engine::GameObject>> objects;
    objects.reserve(mOrder.size());
    for (auto it = mOrder.rbegin(); it != mOrder.rend(); ++it) objects.push_back(it->object);
    for (const auto& object : objects) HandleVisibility(object.get());
}

void Jobsite::FetchSettings(Settings& aAppSettings) {
    aAppSettings.ShowJobsite = true;
    aAppSettings.ShowCranes = true;
}

engine::GameObject* Jobsite::GetHighestComplexParent(engine::GameObject* object) {
    engine::GameObject* current = object;
    while (current) {
        engine::Transform* parent = current->transform()->parent();
        if (!parent) break;
        engine::GameObject* p = parent->gameObject();
        if (!p->GetComponent<ComplexObjectLogic>() && !p->GetComponent<ICraneLogic>() &&
            !p->GetComponent<ICranePartLogic>())
            break;
        current = p;
    }
    return current;
}

void Jobsite::HandleVisibility(engine::GameObject* object) {
    if (!object || !mSettings || !object->GetComponent<AbstractObjectLogic>()) return;
    const bool riggingOrLoad = ExtensionMethods::IsPartOfRiggingOrLoad(object);
    const bool cranePart = ExtensionMethods::IsPartOfCrane(object);
    if (cranePart && !riggingOrLoad) {
        engine::GameObject* group = GetHighestComplexParent(object);
        if (group && group->activeInHierarchy() != mSettings->ShowCranes) group->SetActive(mSettings->ShowCranes);
    } else if (!cranePart && !riggingOrLoad) {
        object->SetActive(mSettings->ShowJobsite);
    } else if (auto* level = object->GetComponent<ICranePartLogic>(); level && level->GetLevelNumber() == 16) {
        level->HandleLoadVisibility(mSettings->ShowCranes);
    }
}
