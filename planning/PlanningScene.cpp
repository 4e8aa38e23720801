/*
 * Prepares the planning scene in two layers: registration of records and routes, which happens
 * once per run, and the scene objects, which are made on each build. Build runs the registration
 * first, then makes the jobsite root, the factory and the origin markers, and only then calls the
 * environment, view and tool builders. Shader settings that are still empty are filled in last.
 */
#include "planning/PlanningScene.h"

#include "core/FunctionDelayer.h"
#include "core/MainScene.h"
#include "core/SettingsManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "planning/commands/PlanningRoutes.h"
#include "planning/environment/PlanningEnvironment.h"
#include "planning/factory/LiftObjectFactory.h"
#include "planning/jobsite/JobSiteOriginSettings.h"
#include "planning/jobsite/Jobsite.h"
#include "planning/records/PlanningRecords.h"
#include "planning/tools/PlanningTools.h"
#include "planning/views/PlanningViews.h"

namespace {

// A thin bar marking an axis of the jobsite origin; no collider.
engine::GameObject* Marker(const char* name, const engine::Vector3& scale, engine::Transform* parent) {
    engine::GameObject* marker = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    marker->name = name;
    if (auto* collider = marker->GetComponent<engine::Collider>()) engine::Object::DestroyImmediate(collider);
    marker->transform()->SetParent(parent, false);
    marker->transform()->SetLocalScale(scale);
    // With a unit cube centred on its pivot, half the scale puts one corner on the parent's
    // origin: scale (1, 0.02, 0.02) gives position (0.5, 0.01, 0.01), so the bar runs from x = 0
    // to x = 1 instead of straddling the origin.
    marker->transform()->SetLocalPosition(scale * 0.5f);
    return marker;
}

} // namespace

void PlanningScene::Install() {
    // The initialiser of a function-local static runs on the first call only, so Build can call
    // Install again after the application has done so without registering twice.
    static const bool installed = [] {
        PlanningRecords::Register();
        PlanningRoutes::Set();
        return true;
    }();
    (void)installed;
}

void PlanningScene::Build(engine::Scene&) {
    Install();
    engine::GameObject* root = engine::GameObject::Find(MainScene::kJobsiteObject);
    // An existing root is reused, and the component is added only if it lacks one, so there is one
    // registry on it.
    if (!root) root = engine::GameObject::Create(MainScene::kJobsiteObject);
    if (!root->GetComponent<Jobsite>()) root->AddComponent<Jobsite>();
    auto* factory = engine::GameObject::Create(kFactoryObject)->AddComponent<LiftObjectFactory>();
    factory->textObjectPrefab = LiftObjectFactory::MakeTextTemplate();
    if (!FunctionDelayer::Instance()) engine::GameObject::Create("FunctionDelayer")->AddComponent<FunctionDelayer>();

    engine::GameObject* origin = engine::GameObject::Create(kOriginObject);
    auto* originSettings = origin->AddComponent<JobSiteOriginSettings>();
    originSettings->originPiece.emplace_back(Marker("OriginX", {1.0f, 0.02f, 0.02f}, origin->transform()));
    originSettings->originPiece.emplace_back(Marker("OriginZ", {0.02f, 0.02f, 1.0f}, origin->transform()));
    originSettings->YOriginPiece = Marker("OriginY", {0.02f, 1.0f, 0.02f}, origin->transform());

    PlanningEnvironment::Build();
    PlanningViews::Build();
    PlanningTools::Build();

    // The standard shaders of planning objects, as the scene sets them.
    if (SettingsManager* settings = SettingsManager::Instance()) {
        // Only null entries are filled; a shader chosen earlier stays.
        if (!settings->diffuse) settings->diffuse = engine::Shader::Find("Legacy Shaders/Diffuse");
        if (!settings->transDiffuse)
            settings->transDiffuse = engine::Shader::Find("Legacy Shaders/Transparent/Diffuse");
    }
}
