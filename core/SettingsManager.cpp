/*
 * Holds the current settings record, hands it to the holders found at Start, and converts lengths
 * and label texts by the record's Units. It also prepares loaded objects: shader, layer,
 * description and collider. Instance finds this manager only once Awake has run, and changes reach
 * holders only after Start has collected them. GlobalEvents at the end is independent of the
 * manager: a process-wide subscriber list that is replaced whole and never edited in place.
 */
#include "core/SettingsManager.h"

#include <atomic>

#include "core/Description.h"
#include "core/ExtensionMethods.h"
#include "core/GameObjectHelpers.h"
#include "core/GlobalSettings.h"
#include "core/LastCreated.h"
#include "core/TextLabels.h"
#include "core/UnitConversion.h"
#include "core/Utilities.h"
#include "engine/core/Debug.h"
#include "engine/math/NumberFormat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

VQ_DEFINE_TYPE(SettingsManager)

namespace {
// Removes every `mark`, reads the rest as a number; none when it does not read.
std::optional<float> ReadLabel(const std::string& text, char mark) {
    std::string rest;
    for (char c : text)
        if (c != mark) rest += c;
    float value = 0;
    if (!engine::NumberFormat::ParseFloat(rest, value)) return std::nullopt;
    return value;
}
} // namespace

void SettingsManager::Register(engine::TypeInfo& type) {
    type.Method("UpdateMetrics", &SettingsManager::UpdateMetrics).Method("UpdateTexts", &SettingsManager::UpdateTexts);
}

SettingsManager* SettingsManager::Instance() { return LastCreated<SettingsManager>::Get(); }

// The headless loop never pauses on focus loss, so there is no background flag to set.
void SettingsManager::Awake() { LastCreated<SettingsManager>::Set(this); }

void SettingsManager::Start() {
    mSettings = std::make_shared<Settings>();
    // Collected once, so a holder that appears after this point is not told of later changes.
    mSettingsHolder = GameObjectHelpers::GetAllInterfaceRefs<ISettingHolder>();
    // The record starts with the holders' state; they first receive it at the first change.
    for (const auto& holder : mSettingsHolder)
        if (ISettingHolder* live = holder.get()) live->FetchSettings(*mSettings);
    // A copy of the record's Units; it has to be refreshed wherever mSettings is replaced, as
    // ChangeSettings does too.
    currentUnits = mSettings->Units;
}

void SettingsManager::ChangeSettings(std::shared_ptr<Settings> aSettings) {
    // Null keeps the current record and notifies nobody.
    if (!aSettings) return;
    // The record and currentUnits are replaced before the holders are called, so a holder that
    // asks the manager during its call already sees the new values.
    mSettings = std::move(aSettings);
    currentUnits = mSettings->Units;
    for (const auto& holder : mSettingsHolder)
        if (ISettingHolder* live = holder.get()) live->ChangeSettings(mSettings);
}

std::vector<ISettingHolder*> SettingsManager::holders() const {
    std::vector<ISettingHolder*> out;
    for (const auto& holder : mSettingsHolder)
        if (ISettingHolder* live = holder.get()) out.push_back(live);
    return out;
}

std::string SettingsManager::GetMetricLabel() const { return mSettings && mSettings->Units == 0 ? "'" : "m"; }

engine::Vector3 SettingsManager::ConvertMetrics(const engine::Vector3& vec, bool isInMeters) const {
    if (!mSettings) return vec;
    // With Units at Foot, 1 marked as metres becomes about 3.28, while 1 marked as feet comes back
    // as 1.
    if (mSettings->Units == static_cast<int>(EWorldUnit::Foot) && isInMeters) return ExtensionMethods::ToFeet(vec);
    if (mSettings->Units == static_cast<int>(EWorldUnit::Meter) && !isInMeters) return ExtensionMethods::ToMeters(vec);
    return vec;
}

float SettingsManager::ConvertMetrics(float unit, bool isInMeters) const {
    if (!mSettings) return unit;
    if (mSettings->Units == static_cast<int>(EWorldUnit::Foot) && isInMeters) return UnitConversion::MetersToFeet(unit);
    if (mSettings->Units == static_cast<int>(EWorldUnit::Meter) && !isInMeters)
        return UnitConversion::FeetToMeters(unit);
    return unit;
}

void SettingsManager::UpdateMetrics() {
    if (!mSettings) return;
    // Any nonzero Units counts as metres here, as in GetMetricLabel; ConvertMetrics compares with
    // the exact enum values instead.
    bool toMeters = mSettings->Units != 0;
    for (TextLabel& label : TextLabels::All()) {
        std::string text = label.GetText();
        // The mark of the unit being left. A label already in the target unit lacks it and is
        // skipped, so a second call does not convert twice.
        char mark = toMeters ? '\'' : 'm';
        if (text.find(mark) == std::string::npos) continue;
        std::optional<float> value = ReadLabel(text, mark);
        if (!value) {
            engine::Debug::LogWarning("UpdateMetrics: the label \"" + text + "\" is not a number; left as it was.");
            continue;
        }
        float converted = toMeters ? UnitConversion::FeetToMeters(*value) : UnitConversion::MetersToFeet(*value);
        // "10'" becomes 3.048 and is written as "3.05m". The text is the only store of the number,
        // so a later conversion starts from the rounded value.
        label.SetText(engine::NumberFormat::Format(converted, "0.##") + (toMeters ? "m" : "'"));
    }
}

void SettingsManager::InitSingleObject(engine::GameObject* newObj, const std::optional<std::string>& description) {
    // No description leaves an existing component untouched, whereas an empty string is still
    // written.
    if (!newObj || !description) return;
    auto* d = newObj->GetComponent<Description>();
    if (!d) d = newObj->AddComponent<Description>();
    if (d) d->description = *description;
}

void SettingsManager::SetupLayer(engine::GameObject* obj, int layer) {
    if (obj && obj->layer() == 0) obj->SetLayer(layer);
}

void SettingsManager::SetupObject(engine::GameObject* objectToFix, int layer) {
    SetupShader(objectToFix);
    SetupLayer(objectToFix, layer);
}

namespace {
// Edits the material objects themselves, so another renderer that holds the same material changes
// with this one.
void RefindShaders(engine::Renderer& renderer, const std::shared_ptr<engine::Shader>& fallback, bool replaceErrors) {
    for (const auto& material : renderer.sharedMaterials()) {
        if (!material) continue;
        const auto& shader = material->shader();
        bool failed = !shader || shader->name == "Hidden/InternalErrorShader";
        // Without replaceErrors a failed shader that still has a name is only looked up again, and
        // a null one is left alone. With it, a missing fallback leaves the material as it is.
        if (failed && replaceErrors) {
            if (fallback) material->SetShader(fallback);
        } else if (shader) {
            material->SetShader(engine::Shader::Find(shader->name));
        }
    }
}
} // namespace

void SettingsManager::SetupShader(engine::GameObject* objectToFix) {
    if (!objectToFix) return;
    if (auto* renderer = objectToFix->GetComponent<engine::Renderer>()) RefindShaders(*renderer, diffuse, true);
}

void SettingsManager::CorrectChildrenShaders(engine::GameObject* objectToFix) {
    if (!objectToFix) return;
    // The object's own materials are only looked up again; the fallback is used for its direct
    // children, through SetupShader. Deeper descendants are not visited.
    if (auto* renderer = objectToFix->GetComponent<engine::Renderer>()) RefindShaders(*renderer, diffuse, false);
    for (engine::Transform* child : objectToFix->transform()->children()) SetupShader(child->gameObject());
}

namespace {
// Every triangle has one normal at its three corners (fewer than three indices count as flat).
bool IsFlatShaded(const engine::Mesh& mesh) {
    const auto triangles = mesh.triangles();
    if (triangles.size() < 3) return true;
    const auto& normals = mesh.normals();
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        size_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // A corner without a normal makes the mesh count as not flat, so a mesh with triangles but
        // no normals never gets the box.
        if (a >= normals.size() || b >= normals.size() || c >= normals.size()) return false;
        // The comparison is exact: three corners with (0, 1, 0) pass, and one differing corner
        // settles the answer for the whole mesh.
        if (!(normals[a] == normals[b]) || !(normals[a] == normals[c])) return false;
    }
    return true;
}
} // namespace

void SettingsManager::SetupCollider(engine::GameObject* objectToFix) {
    if (!objectToFix || Utilities::HasDescription(objectToFix, "Cab")) return;
    // An existing collider of any kind is kept, which also makes repeated calls harmless to the
    // object.
    if (objectToFix->GetComponent<engine::Collider>()) return;
    std::shared_ptr<engine::Mesh> mesh;
    if (auto* filter = objectToFix->GetComponent<engine::MeshFilter>()) mesh = filter->sharedMesh();
    if (mesh && IsFlatShaded(*mesh)) {
        auto* box = objectToFix->AddComponent<engine::BoxCollider>();
        // A new box fits the mesh it is added to.
        box->SetCenter(mesh->bounds().center);
        box->SetSize(mesh->bounds().size());
        const engine::Vector3 size = box->bounds().size();
        // One thin side is enough: a box measuring 3 x 0.1 x 3 stays, while 1 x 1 x 1 goes on to
        // the mesh collider.
        if (size.x < 0.4f || size.y < 0.4f || size.z < 0.4f) return;
        // Removed at once, so that the object does not carry the box and the mesh collider
        // together.
        engine::Object::DestroyImmediate(box);
    }
    auto* collider = objectToFix->AddComponent<engine::MeshCollider>();
    // An object without a mesh still gets the collider, only with no mesh assigned.
    if (mesh) collider->SetSharedMesh(mesh.get());
    collider->cookingOptions = engine::MeshColliderCookingOptions::CookForFasterSimulation;
    collider->SetConvex(true);
}

// ---- GlobalEvents ----

namespace {
struct Subscriber {
    int id;
    GlobalEvents::UnitsChangedHandler handler;
};
using SubscriberList = std::vector<Subscriber>;
// The published list is const and reference-counted: a reader keeps its snapshot alive while
// writers publish a new one.
std::atomic<std::shared_ptr<const SubscriberList>>& Subscribers() {
    static std::atomic<std::shared_ptr<const SubscriberList>> list{std::make_shared<const SubscriberList>()};
    return list;
}
std::atomic<int> nextSubscriberId{0};

template <class Edit>
void Swap(Edit edit) {
    auto& slot = Subscribers();
    std::shared_ptr<const SubscriberList> current = slot.load();
    for (;;) {
        // Copied anew on each attempt, because a failed exchange loads the newer list into
        // current. The edit can therefore run several times and must change nothing but the list
        // it is given.
        auto next = std::make_shared<SubscriberList>(*current);
        edit(*next);
        if (slot.compare_exchange_weak(current, std::shared_ptr<const SubscriberList>(std::move(next)))) return;
    }
}
} // namespace

int GlobalEvents::SubscribeUnitsChanged(UnitsChangedHandler handler) {
    // Taken outside the edit, so retries store the same id. The first id is 1.
    int id = ++nextSubscriberId;
    // The handler is copied rather than moved, since a retry needs it again.
    Swap([&](SubscriberList& list) { list.push_back({id, handler}); });
    return id;
}

void GlobalEvents::UnsubscribeUnitsChanged(int id) {
    // An unknown id removes nothing.
    Swap([&](SubscriberList& list) { std::erase_if(list, [id](const Subscriber& s) { return s.id == id; }); });
}

void GlobalEvents::LaunchUnitsChanged(int aOldUnits, int aNewUnits) {
    // Handlers run on the calling thread from this snapshot, so they may subscribe or unsubscribe
    // meanwhile. One removed during the launch can still be called by it.
    std::shared_ptr<const SubscriberList> list = Subscribers().load();
    for (const Subscriber& s : *list)
        if (s.handler) s.handler(aOldUnits, aNewUnits);
}
