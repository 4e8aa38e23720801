/*
 * Keeps named objects in a list of entries with a hash table of indexes into it, and switches
 * their visibility by the settings record last received. Registering probes for the name, enters
 * the object and applies the held settings at once. Removing only marks the entry and repairs the
 * slots; Rebuild later drops the marked entries and renumbers the rest. A slot number or entry
 * pointer therefore holds only until the next change to the table.
 */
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
    Enter(gameObject()->name, gameObject(), HashOf(gameObject()->name));
}

size_t Jobsite::HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

// Needs a non-empty table whose size is a power of two, so that the mask wraps the index, and at
// least one free slot, or a probe for an absent name would not end. Enter keeps both true. The
// hash is compared first to spare most string comparisons.
size_t Jobsite::SlotOf(std::string_view name, size_t hash) const {
    const size_t mask = mSlots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        if (mSlots[i] == kFree) return i;
        if (const Entry& e = mEntries[mSlots[i]]; e.hash == hash && e.name == name) return i;
    }
}

Jobsite::Entry* Jobsite::Find(std::string_view name) {
    if (mSlots.empty()) return nullptr;
    const uint32_t index = mSlots[SlotOf(name, HashOf(name))];
    return index == kFree ? nullptr : &mEntries[index];
}

const Jobsite::Entry* Jobsite::Find(std::string_view name) const { return const_cast<Jobsite*>(this)->Find(name); }

void Jobsite::Rebuild(size_t slots) {
    // Drops the removed entries, keeping the others' order.
    if (mGone) {
        std::erase_if(mEntries, [](const Entry& e) { return e.gone; });
        mGone = 0;
    }
    // The names left are distinct: each goes to the first free slot from its home.
    mSlots.assign(slots, kFree);
    const size_t mask = slots - 1;
    // Dropping entries shifts the indexes, so the slots are refilled from scratch. With 64 slots,
    // hash 70 has home 70 & 63 = 6; if slot 6 is taken the entry goes to 7.
    for (size_t k = 0; k < mEntries.size(); ++k) {
        size_t i = mEntries[k].hash & mask;
        while (mSlots[i] != kFree) i = (i + 1) & mask;
        mSlots[i] = static_cast<uint32_t>(k);
    }
}

// The name must have no entry yet: this does not check, and would point the old entry's slot at
// the new one.
void Jobsite::Enter(const std::string& name, engine::GameObject* object, size_t hash, size_t freeSlot) {
    // Removed entries still in the list count too. The first entry makes 64 slots; the 32nd still
    // fits (2 * 32 = 64), and the 33rd doubles the table to 128.
    if (2 * (mEntries.size() + 1) > mSlots.size()) {
        Rebuild(std::max<size_t>(64, 2 * mSlots.size()));
        freeSlot = kNoSlot; // the slots moved
    }
    mSlots[freeSlot == kNoSlot ? SlotOf(name, hash) : freeSlot] = static_cast<uint32_t>(mEntries.size());
    mEntries.push_back({name, object, hash});
}

void Jobsite::Remove(size_t slot) {
    Entry& entry = mEntries[mSlots[slot]];
    entry.gone = true;
    entry.object = {};
    ++mGone;
    // Backward-shift deletion: the entries probed past this slot move up, so no marker is left.
    const size_t mask = mSlots.size() - 1;
    // Say slots 5, 6 and 7 hold entries with homes 5, 5 and 6. Removing slot 5 moves the second to
    // 5 and the third to 6, and slot 7 becomes free. Simply freeing slot 5 would end the probe for
    // the second entry's name too early.
    size_t hole = slot;
    for (size_t i = (slot + 1) & mask; mSlots[i] != kFree; i = (i + 1) & mask) {
        // An entry already between the hole and its own slot by home must stay: with the hole at
        // 5, an entry at 6 with home 6 would be lost at 5, since its probe starts at 6.
        const size_t home = mEntries[mSlots[i]].hash & mask;
        // Moves up unless its home lies cyclically in (hole, i].
        if ((i > hole && (home <= hole || home > i)) || (i < hole && home <= hole && home > i)) {
            mSlots[hole] = mSlots[i];
            hole = i;
        }
    }
    mSlots[hole] = kFree;
    // Compacts only when more than 64 entries are gone and they outnumber the live ones, so the
    // cost is spread over many removals. 65 gone of 129 rebuilds, 65 of 130 does not.
    if (mGone > 64 && 2 * mGone > mEntries.size()) Rebuild(mSlots.size());
}

void Jobsite::RegisterObject(AbstractObjectLogic* aLogic) {
    if (!aLogic) return;
    engine::GameObject* object = aLogic->gameObject();
    const std::string& name = object->name;
    const size_t hash = HashOf(name);
    size_t freeSlot = kNoSlot;
    // With an empty table the 0 is only a placeholder; the second test keeps it from being used as
    // a slot.
    if (const size_t slot = mSlots.empty() ? 0 : SlotOf(name, hash); !mSlots.empty() && mSlots[slot] != kFree) {
        engine::GameObject* holder = mEntries[mSlots[slot]].object.get();
        // A repeat registration ends here, without touching visibility again.
        if (holder == object) return;
        if (holder) {
            engine::Debug::LogWarning("Jobsite: a second object is named " + name +
                                      "; the first keeps the name in the registry.");
            return;
        }
        // The entry's object was destroyed: the new one takes the name.
        Remove(slot);
    } else if (!mSlots.empty()) {
        freeSlot = slot; // where the name's probe ended: its place
    }
    // After a Remove freeSlot is still kNoSlot, so Enter probes afresh, as slots may have moved.
    // The object is entered before its visibility is switched because activating it can register
    // it again, and that call must find the entry.
    Enter(name, object, hash, freeSlot);
    HandleVisibility(object);
}

void Jobsite::UnregisterObject(AbstractObjectLogic* aLogic) {
    if (!aLogic || mSlots.empty()) return;
    const std::string& name = aLogic->gameObject()->name;
    const size_t slot = SlotOf(name, HashOf(name));
    if (mSlots[slot] == kFree || mEntries[mSlots[slot]].object.get() != aLogic->gameObject()) return;
    Remove(slot);
}

void Jobsite::RegisterPendingModel(std::shared_ptr<BaseObjectSettingsParameter> aRecord) {
    if (!aRecord) return;
    // Compared by pointer, not by ID text: two records with the same text both stay, and
    // TakePendingModel takes the earlier.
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
    if (const Entry* found = Find(aName))
        if (engine::GameObject* object = found->object.get()) return object;
    return engine::GameObject::Find(aName);
}

bool Jobsite::IsRegistered(std::string_view aName) const { return Find(aName) != nullptr; }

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
    // Kept because objects registered later take their visibility from this record.
    mSettings = aAppSettings;
    // Switching objects can register or unregister: walk a copy, last entered first.
    std::vector<engine::Ref<engine::GameObject>> objects;
    objects.reserve(mEntries.size());
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it)
        if (!it->gone) objects.push_back(it->object);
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
        // The whole crane is switched through its topmost group, not part by part. Many parts lead
        // to the same group, so the state is compared first and only the first of them needs to
        // switch it.
        engine::GameObject* group = GetHighestComplexParent(object);
        if (group && group->activeInHierarchy() != mSettings->ShowCranes) group->SetActive(mSettings->ShowCranes);
    } else if (!cranePart && !riggingOrLoad) {
        object->SetActive(mSettings->ShowJobsite);
    } else if (auto* level = object->GetComponent<ICranePartLogic>(); level && level->GetLevelNumber() == 16) {
        // Rigging or load objects get here; those without a level numbered 16 are left as they
        // are.
        level->HandleLoadVisibility(mSettings->ShowCranes);
    }
}
