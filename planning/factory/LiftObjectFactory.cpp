/*
 * Builds scene objects from records through a table that maps a record class to a creator
 * function. Awake fills the table, CreateObject looks up the record's class and runs the creator
 * found. A creator makes or fetches the object, adds the logic component for its kind and passes
 * the record on through Settings. Null is an ordinary result that callers have to handle: it
 * stands for a null record, a class without a creator, or a creator that could not make its
 * object.
 */
#include "planning/factory/LiftObjectFactory.h"

#include <algorithm>

#include "core/AssetLoader.h"
#include "core/LastCreated.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "planning/objects/BoxObjectLogic.h"
#include "planning/objects/ComplexObjectLogic.h"
#include "planning/objects/CraneObjectLogic.h"
#include "planning/objects/CustomObjectLogic.h"
#include "planning/objects/CylinderObjectLogic.h"
#include "planning/objects/GroundObjectLogic.h"
#include "planning/objects/SphereObjectLogic.h"
#include "planning/objects/TextObjectLogic.h"
#include "planning/objects/ZCylinderObjectLogic.h"
#include "planning/records/BoxSettingsParameter.h"
#include "planning/records/CraneParameters.h"
#include "planning/records/CustomSettingsParameter.h"
#include "planning/records/GroundSettingsParameter.h"
#include "planning/records/ShapeSettingsParameters.h"
#include "planning/supportlines/SupportLinesLogic.h"

VQ_DEFINE_TYPE(LiftObjectFactory)

void LiftObjectFactory::Register(engine::TypeInfo&) {}

LiftObjectFactory* LiftObjectFactory::Instance() { return LastCreated<LiftObjectFactory>::Get(); }

void LiftObjectFactory::Awake() {
    // The lambdas below capture this and live in this factory's own table, so they must not be
    // copied to anything that outlives it. SetCreator overwrites, so a row added for one of these
    // classes before Awake is replaced here.
    LastCreated<LiftObjectFactory>::Set(this);
    // The kinds built here; the others are added by their own parts.
    SetCreator(BoxSettingsParameter::StaticRecordClass(), [this](const auto& r) { return CreateBox(r); });
    SetCreator(CustomSettingsParameter::StaticRecordClass(), [this](const auto& r) { return CreateCustom(r); });
    SetCreator(WidthHeightLengthSettingsParameter::StaticRecordClass(),
               [this](const auto& r) { return CreateComplex(r); });
    SetCreator(CylinderSettingsParameter::StaticRecordClass(), [this](const auto& r) { return CreateCylinder(r); });
    SetCreator(ZCylinderSettingsParameter::StaticRecordClass(), [this](const auto& r) { return CreateZCylinder(r); });
    SetCreator(SphereSettingsParameter::StaticRecordClass(), [this](const auto& r) { return CreateSphere(r); });
    SetCreator(TextSettingsParameter::StaticRecordClass(), [this](const auto& r) { return CreateText(r); });
    SetCreator(GroundSettingsParameter::StaticRecordClass(), [this](const auto& r) { return CreateGround(r); });
    SetCreator(CraneSettingParameter::StaticRecordClass(), [this](const auto& r) { return CreateCrane(r); });
    SetCreator(SupportLinesParameter::StaticRecordClass(), [this](const auto& r) { return CreateSupportLines(r); });
}

// A name outside the list gives false at once: "BoxSettingsParameter" counts as built even when no
// factory exists. A listed name gives true until three things hold: there is a factory, the
// registry knows the class, and the factory has a creator for it. Being static, it can be asked
// before a factory has been created.
bool LiftObjectFactory::IsNotBuiltYet(std::string_view recordClassName) {
    // Asked for every object added: a few length checks, no tree walk.
    static constexpr std::string_view later[] = {
        "CylinderSettingsParameter", "ZCylinderSettingsParameter", "SphereSettingsParameter", "TextSettingsParameter",
        "CraneSettingParameter",     "SupportLinesParameter",      "GroundSettingsParameter"};
    if (std::find(std::begin(later), std::end(later), recordClassName) == std::end(later)) return false;
    LiftObjectFactory* factory = Instance();
    const engine::RecordClass* type = engine::RecordRegistry::Instance().Find(recordClassName);
    return !(factory && type && factory->HasCreator(*type));
}

engine::GameObject* LiftObjectFactory::CreateObject(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord) {
    if (!aRecord) return nullptr;
    // The key is the address of the class descriptor, not its name. The descriptor given to
    // SetCreator must therefore be the same object that GetRecordClass returns; an equal copy
    // would not be found.
    auto it = mCreators.find(&aRecord->GetRecordClass());
    return it == mCreators.end() ? nullptr : it->second(aRecord);
}

bool LiftObjectFactory::HasCreator(const engine::RecordClass& recordClass) const {
    return mCreators.count(&recordClass) > 0;
}

void LiftObjectFactory::SetCreator(const engine::RecordClass& recordClass, ObjectCallback creator) {
    // A second creator for the same class replaces the first. The table does not own the
    // descriptor, which has to outlive the row. The creator must not be empty: HasCreator would
    // still report it, and the call in CreateObject would throw std::bad_function_call.
    mCreators[&recordClass] = std::move(creator);
}

bool LiftObjectFactory::IsComplex(const engine::GameObject* object) { return AbstractObjectLogic::IsComplex(object); }

namespace {
// The convex collider of the filter's mesh (none without a filter).
void AddConvexCollider(engine::GameObject* object, const engine::MeshFilter* filter) {
    auto* meshCollider = object->AddComponent<engine::MeshCollider>();
    // Convexity and cooking options are set before the mesh is assigned, so they are already in
    // place when the collider receives it.
    meshCollider->SetConvex(true);
    meshCollider->cookingOptions = engine::MeshColliderCookingOptions::CookForFasterSimulation;
    if (filter) meshCollider->SetSharedMesh(filter->sharedMesh().get());
}
} // namespace

void LiftObjectFactory::SwapCollider(engine::GameObject* object) {
    // The old collider is removed before the new one is added; a delayed destroy would leave both
    // on the object for a while. Just the one collider that GetComponent returns is removed, and
    // an object without a collider simply gains the convex one.
    if (auto* collider = object->GetComponent<engine::Collider>()) engine::Object::DestroyImmediate(collider);
    AddConvexCollider(object, object->GetComponent<engine::MeshFilter>());
}

namespace {
// The primitive as CreatePrimitive makes it, with its collider already swapped:
// no box collider is made only to be destroyed, and none is looked for.
engine::GameObject* SwappedPrimitive(engine::PrimitiveType type) {
    engine::GameObject* object = engine::GameObject::Create(engine::Primitives::Name(type));
    auto* filter = object->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(engine::Primitives::GetMesh(type));
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Primitives::DefaultMaterial());
    // This comes after SetSharedMesh because the collider takes its mesh from the filter.
    AddConvexCollider(object, filter);
    return object;
}
} // namespace

engine::GameObject* LiftObjectFactory::CreateBox(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord) {
    engine::GameObject* box = SwappedPrimitive(engine::PrimitiveType::Cube);
    // The logic is added last, so mesh, renderer and collider are already on the cube when
    // Settings applies the record.
    box->AddComponent<BoxObjectLogic>()->Settings(aRecord);
    return box;
}

// Null has three causes here: a record that is null or of another class, no loader in the scene,
// and a model the loader does not have ready. Only the missing loader is logged as an error, since
// a model still being fetched is an expected state.
engine::GameObject* LiftObjectFactory::CreateCustom(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord) {
    auto record = std::dynamic_pointer_cast<CustomSettingsParameter>(aRecord);
    AssetLoader* loader = AssetLoader::Instance();
    if (!record || !loader) {
        if (!loader) engine::Debug::LogError("AddObject: no download cache in the scene; model not made.");
        return nullptr;
    }
    engine::GameObject* model = loader->GetObject(record->URL, record->Version);
    if (!model) return nullptr; // the cache fetches it; the command waits for it
    // The logic goes straight onto the object the loader returned, so this relies on a separate
    // instance for each record; a shared one would collect a second logic component.
    model->AddComponent<CustomObjectLogic>()->Settings(aRecord);
    return model;
}

engine::GameObject* LiftObjectFactory::CreateComplex(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord) {
    // The group starts as a bare object: the factory gives it no mesh, renderer or collider, only
    // the logic.
    engine::GameObject* group = engine::GameObject::Create();
    group->AddComponent<ComplexObjectLogic>()->Settings(aRecord);
    return group;
}

engine::GameObject* LiftObjectFactory::CreateCylinder(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord) {
    engine::GameObject* cylinder = SwappedPrimitive(engine::PrimitiveType::Cylinder);
    cylinder->AddComponent<CylinderObjectLogic>()->Settings(aRecord);
    return cylinder;
}

engine::GameObject* LiftObjectFactory::CreateZCylinder(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord) {
    engine::GameObject* cylinder = SwappedPrimitive(engine::PrimitiveType::Cylinder);
    cylinder->tag = "55555";
    // The cylinder primitive stands along y, and the quarter turn about x lays its axis along z.
    // It is set before Settings runs, so the logic starts from the turned object.
    cylinder->transform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
    cylinder->AddComponent<ZCylinderObjectLogic>()->Settings(aRecord);
    return cylinder;
}

engine::GameObject* LiftObjectFactory::CreateSphere(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord) {
    engine::GameObject* sphere = engine::CreatePrimitive(engine::PrimitiveType::Sphere); // keeps its sphere collider
    sphere->AddComponent<SphereObjectLogic>()->Settings(aRecord);
    return sphere;
}

engine::GameObject* LiftObjectFactory::MakeTextTemplate() {
    engine::GameObject* prefab = engine::GameObject::Create("TextObject");
    // The template is switched off before its parts are added, so it does not show up in the scene
    // itself. CreateText switches on each copy.
    prefab->SetActive(false);
    engine::GameObject* label = engine::GameObject::Create("Text");
    label->transform()->SetParent(prefab->transform(), false);
    auto* text = label->AddComponent<engine::TextMesh>();
    text->color = engine::Color::white;
    // The logic sits on the parent and the 3D text on the child, so the link between them is made
    // here.
    prefab->AddComponent<TextObjectLogic>()->mText = text;
    return prefab;
}

engine::GameObject* LiftObjectFactory::CreateText(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord) {
    engine::GameObject* prefab = textObjectPrefab.get();
    if (!prefab) {
        engine::Debug::LogError("AddObject: the factory has no text template; text not made.");
        return nullptr;
    }
    engine::GameObject* text = engine::Object::Instantiate(prefab);
    auto* logic = text->GetComponent<TextObjectLogic>();
    // A template without the logic still works as a source, but the logic added here has no mText
    // assigned by this method, unlike one from MakeTextTemplate.
    if (!logic) logic = text->AddComponent<TextObjectLogic>();
    logic->Settings(aRecord);
    // Activation comes after Settings, so a copy of an inactive template first becomes active with
    // its record applied.
    text->SetActive(true);
    return text;
}

engine::GameObject* LiftObjectFactory::CreateGround(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord) {
    // A ground is built from the same convex cube as a box; only the logic component differs.
    engine::GameObject* slab = SwappedPrimitive(engine::PrimitiveType::Cube);
    slab->AddComponent<GroundObjectLogic>()->Settings(aRecord);
    return slab;
}

// Follows the same path as CreateCustom, including its three causes of null, with the crane's
// record class and logic. A change to the loading steps in one is likely to be needed in the
// other.
engine::GameObject* LiftObjectFactory::CreateCrane(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord) {
    auto record = std::dynamic_pointer_cast<CraneSettingParameter>(aRecord);
    AssetLoader* loader = AssetLoader::Instance();
    if (!record || !loader) {
        if (!loader) engine::Debug::LogError("AddObject: no download cache in the scene; crane model not made.");
        return nullptr;
    }
    engine::GameObject* model = loader->GetObject(record->URL, record->Version);
    if (!model) return nullptr; // the cache fetches it; the command waits for it
    model->AddComponent<CraneObjectLogic>()->Settings(aRecord);
    return model;
}

engine::GameObject* LiftObjectFactory::CreateSupportLines(const std::shared_ptr<BaseObjectSettingsParameter>& aRecord) {
    // As with a group, the object starts without mesh or collider, and SupportLinesLogic is all
    // the factory adds.
    engine::GameObject* lines = engine::GameObject::Create();
    lines->AddComponent<SupportLinesLogic>()->Settings(aRecord);
    return lines;
}
