#pragma once
// The registry of commanded objects, on the root object "Jobsite": finds an
// object by its name (a planning object's ID text) and, as a settings holder,
// shows or hides the jobsite's objects and cranes.
//
// Entries keep insertion order with constant-time lookup; a settings change
// visits each once, last entered first. An object registers only once its
// record has been applied; a destroyed entry is replaced by the next object of
// that name; a second live object under one name keeps the first (warned).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ISettingHolder.h"
#include "core/services/PlanningVenueServices.h"
#include "engine/core/Behaviour.h"

class AbstractObjectLogic;
struct BaseObjectSettingsParameter;

class Jobsite : public engine::Behaviour, public ISettingHolder, public IPlanningSceneStore {
    VQ_TYPE(Jobsite, engine::Behaviour)

public:
    static Jobsite* Instance();

    // Enters the root under its own name.
    void Awake() override;

    void RegisterObject(AbstractObjectLogic* aLogic);
    // Removes the entry of the logic's name only while it holds the logic's object.
    void UnregisterObject(AbstractObjectLogic* aLogic);
    // The live registered object of that name, else an active scene object of that name, else null.
    engine::GameObject* FindGameObjectInJobSite(std::string_view aName) const;
    // True while an entry of that name exists, its object destroyed or not.
    bool IsRegistered(std::string_view aName) const;
    size_t RegisteredCount() const { return mEntries.size() - mGone; }

    // The support lines, as their logic components.
    void RegisterSupportLine(engine::Behaviour* aLine);
    void UnregisterSupportLine(engine::Behaviour* aLine);
    std::vector<engine::Behaviour*> SupportLines() const;

    void ChangeSettings(const std::shared_ptr<Settings>& aAppSettings) override;
    // Always reports "ShowJobsite" and "ShowCranes" as true.
    void FetchSettings(Settings& aAppSettings) override;

    // Model records whose model has not arrived (still downloading, or its
    // bundle failed): part of the plan all the same, so a save writes them.
    void RegisterPendingModel(std::shared_ptr<BaseObjectSettingsParameter> aRecord);
    void UnregisterPendingModel(const BaseObjectSettingsParameter* aRecord);
    // Takes the pending model record of that ID text out of the plan, or null.
    std::shared_ptr<BaseObjectSettingsParameter> TakePendingModel(std::string_view aName);
    size_t PendingModelCount() const { return mPendingModels.size(); }

    // The stored scene (JobsiteStore.cpp).
    std::vector<std::shared_ptr<const AbstractParameter>> RecordsToStore() override;
    StoredRecord ReadStoredRecord(std::string_view text) override;
    std::string RebuildKeyword(const AbstractParameter& record) override;
    std::optional<Bundle> BundleOf(const AbstractParameter& record) override;
    void DestroyCurrentJobsite() override;

    // From the object upward while the parent is a group, crane root or crane level.
    static engine::GameObject* GetHighestComplexParent(engine::GameObject* object);

    static void Register(engine::TypeInfo& type);

private:
    struct Entry {
        std::string name;
        engine::Ref<engine::GameObject> object;
        size_t hash = 0;   // of the name
        bool gone = false; // removed; dropped at the next rebuild
    };
    static constexpr uint32_t kFree = UINT32_MAX;
    static size_t HashOf(std::string_view name);
    static constexpr size_t kNoSlot = SIZE_MAX;
    // freeSlot: where a probe for the name just ended, when known.
    void Enter(const std::string& name, engine::GameObject* object, size_t hash, size_t freeSlot = kNoSlot);
    // The slot of the entry of that name, or of the free slot where it would go.
    size_t SlotOf(std::string_view name, size_t hash) const;
    Entry* Find(std::string_view name);
    const Entry* Find(std::string_view name) const;
    void Remove(size_t slot);
    void Rebuild(size_t slots);
    void HandleVisibility(engine::GameObject* object);

    std::shared_ptr<Settings> mSettings;
    // Entries in the order entered, removed ones kept until the next rebuild; mSlots finds an entry's index by its name
    // (open addressing, linear probes, at most half full).
    std::vector<Entry> mEntries;
    std::vector<uint32_t> mSlots;
    size_t mGone = 0;
    std::vector<engine::Ref<engine::Behaviour>> mSupportLines;
    std::vector<std::shared_ptr<BaseObjectSettingsParameter>> mPendingModels; // in the order added
};
