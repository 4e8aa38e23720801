#include "planning/PlanningScene.h"

#include "core/FunctionDelayer.h"
#include "core/MainScene.h"
#include "core/SettingsManager.h"
#include "core/commands/CommandRoutes.h"
#include "core/commands/LoadFileCommand.h"
#include "core/commands/ParametersHelper.h"
#include "engine/core/CallOutcome.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/Texture.h"
#include "planning/commands/AddObjectCommand.h"
#include "planning/commands/ClearObjectCommand.h"
#include "planning/commands/CompleteComplexObjectCommand.h"
#include "planning/commands/CraneCommands.h"
#include "planning/commands/EditObjectCommand.h"
#include "planning/commands/EnvironmentCommands.h"
#include "planning/commands/RemoveObjectCommand.h"
#include "planning/commands/SelectObjectCommand.h"
#include "planning/cranes/CabViewCommand.h"
#include "planning/cranes/CraneDataCommands.h"
#include "planning/environment/EnvironmentHolders.h"
#include "planning/environment/SkyboxHandler.h"
#include "planning/environment/Sun.h"
#include "planning/factory/LiftObjectFactory.h"
#include "planning/jobsite/JobSiteOriginSettings.h"
#include "planning/jobsite/Jobsite.h"
#include "planning/records/BoxSettingsParameter.h"
#include "planning/records/CraneParameters.h"
#include "planning/records/CustomSettingsParameter.h"
#include "planning/records/EnvironmentParameters.h"
#include "planning/records/GroundSettingsParameter.h"
#include "planning/records/ObjectCommandParameters.h"
#include "planning/records/ShapeSettingsParameters.h"
#include "planning/supportlines/SupportLinesParameter.h"
#include "planning/tools/PlanningTools.h"
#include "planning/views/PlanningViews.h"
#include "planning/views/ScreenShot.h"

namespace {

void RegisterRecordClasses() {
    BaseObjectSettingsParameter::StaticRecordClass();
    WidthHeightLengthSettingsParameter::StaticRecordClass();
    ComplexSettingsParameter::StaticRecordClass();
    DimensionsSettingsParameter::StaticRecordClass();
    CylinderSettingsParameter::StaticRecordClass();
    ZCylinderSettingsParameter::StaticRecordClass();
    SphereSettingsParameter::StaticRecordClass();
    TextSettingsParameter::StaticRecordClass();
    BoxSettingsParameter::StaticRecordClass();
    CustomSettingsParameter::StaticRecordClass();
    CompleteComplexObjectParameter::StaticRecordClass();
    SelectObjectParameter::StaticRecordClass();
    SelectImageParameter::StaticRecordClass();
    View2DObjectParameter::StaticRecordClass();
    View3DObjectParameter::StaticRecordClass();
    ShowJobsiteParameter::StaticRecordClass();
    RemoveCraneParameter::StaticRecordClass();
    GroundSettingsParameter::StaticRecordClass();
    LineDistanceParameter::StaticRecordClass();
    CraneSettingParameter::StaticRecordClass();
    CraneParameters::StaticRecordClass();
    CraneLevelParameters::StaticRecordClass();
    SelectCraneParameter::StaticRecordClass();
    SunPositionParameter::StaticRecordClass();
    SkyboxParameter::StaticRecordClass();
    SupportLinesParameter::StaticRecordClass();
}

CommandRoute::ReadFn ObjectRead() {
    return [](std::string_view text) { return ParametersHelper::ParseObjectParams(text); };
}

// A blank text gives no record: refused here rather than built into a command.
template <class Make>
CommandRoute::BuildFn Build(std::string keyword, Make make) {
    return [keyword, make](std::shared_ptr<AbstractParameter> record,
                           std::string_view raw) -> std::shared_ptr<AbstractCommand> {
        if (!record) {
            engine::Debug::LogError(keyword + ": an empty text is no record; nothing done.");
            return nullptr;
        }
        return make(std::move(record), raw);
    };
}

CommandRoute Route(std::string recordClass, std::string commandClass, CommandRoute::ReadFn read,
                   CommandRoute::BuildFn build) {
    CommandRoute route;
    route.recordClass = std::move(recordClass);
    route.commandClass = std::move(commandClass);
    route.read = std::move(read);
    route.build = std::move(build);
    return route;
}

std::shared_ptr<AbstractCommand> MakeRemove(std::shared_ptr<AbstractParameter> record, std::string_view) {
    std::optional<std::string> name = RemoveObjectCommand::NameToRemove(record);
    if (!name) return nullptr;
    return std::make_shared<RemoveObjectCommand>(std::move(record), *name);
}

template <class Command>
std::shared_ptr<AbstractCommand> Make(std::shared_ptr<AbstractParameter> record, std::string_view) {
    return std::make_shared<Command>(std::move(record));
}

template <class Record, class Command>
void SetDataRoute(const std::string& keyword) {
    CommandRoutes::Set(keyword, Route(Record::StaticRecordClass().name(), std::string(Command(nullptr).CommandClass()),
                                      CommandRoutes::StrictRead<Record>(), Build(keyword, Make<Command>)));
}

// The crane data keywords and the cab viewpoint; a command list reads
// "SetCraneColors" into the colour table record.
void SetCraneDataRoutes() {
    SetDataRoute<CraneColorsParameter, CraneColorsCommand>("SetCraneColors");
    SetDataRoute<CraneConfigsParameter, CraneConfigsCommand>("SetCraneConfigs");
    SetDataRoute<CraneDescriptionParameter, CraneDescriptionCommand>("SetCraneDescription");
    SetDataRoute<CraneDimensionsParameter, CraneDimensionsCommand>("SetCraneDimensions");
    SetDataRoute<CraneGraphicsParameter, CraneGraphicsCommand>("SetCraneGraphics");
    SetDataRoute<CraneLoadChartNotesParameter, CraneLoadChartNotesCommand>("SetCraneLoadChartNotes");
    SetDataRoute<CraneWeightsParameter, CraneWeightsCommand>("SetCraneWeightsParameter");
    SetDataRoute<AddBoomModeParameter, AddBoomModeCommand>("AddBoomMode");
    SetDataRoute<AddBoomConfigParameter, AddBoomConfigCommand>("AddBoomConfig");
    SetDataRoute<AddJoystickConfigParameter, AddJoystickConfigCommand>("AddJoystickConfig");
    SetDataRoute<EditJoystickConfigParameter, EditJoystickConfigCommand>("EditJoystickConfig");
    SetDataRoute<CollisionParameter, CollisionDetectionCommand>("CollisionDetection");
    SetDataRoute<CabViewParameter, CabViewCommand>("SetCabViewpoint");
    LoadFileCommand::SetListRoute("SetCraneColors", Route("CraneColorsParameters", "SetCraneColors",
                                                          CommandRoutes::StrictRead<CraneColorsParameters>(),
                                                          Build("SetCraneColors", Make<SetCraneColors>)));
}

void SetRoutes() {
    const std::string objectRecord = "object record by \"Type\"";
    CommandRoutes::Set(
        "AddObject", Route(objectRecord, "AddObjectCommand", ObjectRead(), Build("AddObject", Make<AddObjectCommand>)));
    CommandRoutes::Set("EditObject",
                       Route(objectRecord, "EditObjectCommand", ObjectRead(),
                             Build("EditObject", [](std::shared_ptr<AbstractParameter> r, std::string_view raw) {
                                 return std::make_shared<EditObjectCommand>(std::move(r), std::string(raw));
                             })));
    CommandRoutes::Set("RemoveObject",
                       Route(objectRecord, "RemoveObjectCommand", ObjectRead(), Build("RemoveObject", MakeRemove)));
    CommandRoutes::Set("RemoveCrane",
                       Route("RemoveCraneParameter", "RemoveObjectCommand",
                             CommandRoutes::StrictRead<RemoveCraneParameter>(), Build("RemoveCrane", MakeRemove)));
    CommandRoutes::Set("ClearSubObjects", Route(objectRecord, "ClearObjectCommand", ObjectRead(),
                                                Build("ClearSubObjects", Make<ClearObjectCommand>)));
    CommandRoutes::Set("CompleteComplexObject",
                       Route("CompleteComplexObjectParameter", "CompleteComplexObjectCommand",
                             CommandRoutes::StrictRead<CompleteComplexObjectParameter>(),
                             Build("CompleteComplexObject", Make<CompleteComplexObjectCommand>)));
    CommandRoutes::Set("SelectObject",
                       Route("SelectObjectParameter", "SelectObjectCommand",
                             CommandRoutes::StrictRead<SelectObjectParameter>(),
                             Build("SelectObject", [](std::shared_ptr<AbstractParameter> r, std::string_view) {
                                 if (auto select = RecordAs<SelectObjectParameter>(r)) select->CalledFromBrowser = true;
                                 return std::make_shared<SelectObjectCommand>(std::move(r));
                             })));
    CommandRoutes::Set("SelectObjectToScale", Route("SelectImageParameter", "SelectImageToScaleCommand",
                                                    CommandRoutes::StrictRead<SelectImageParameter>(),
                                                    Build("SelectObjectToScale", Make<SelectImageToScaleCommand>)));
    CommandRoutes::Set("View3DObject", Route("View3DObjectParameter", "View3DObjectCommand",
                                             CommandRoutes::StrictRead<View3DObjectParameter>(),
                                             Build("View3DObject", Make<View3DObjectCommand>)));
    CommandRoutes::Set("View2DObject", Route("View2DObjectParameter", "View2DObjectCommand",
                                             CommandRoutes::StrictRead<View2DObjectParameter>(),
                                             Build("View2DObject", Make<View2DObjectCommand>)));

    CommandRoutes::Set("AddCrane",
                       Route("CraneParameters", "AddCraneCommand", CommandRoutes::StrictRead<CraneParameters>(),
                             Build("AddCrane", Make<AddCraneCommand>)));
    CommandRoutes::Set("AddCraneLevel",
                       Route("CraneLevelParameters", "AddCraneLevel", CommandRoutes::StrictRead<CraneLevelParameters>(),
                             Build("AddCraneLevel", Make<AddCraneLevel>)));
    CommandRoutes::Set("EditCraneLevel",
                       Route("CraneLevelParameters", "EditCraneLevelCommand",
                             CommandRoutes::StrictRead<CraneLevelParameters>(),
                             Build("EditCraneLevel", [](std::shared_ptr<AbstractParameter> r, std::string_view raw) {
                                 return std::make_shared<EditCraneLevelCommand>(std::move(r), std::string(raw));
                             })));
    CommandRoutes::Set("SetCurrentCrane", Route("SelectCraneParameter", "SetCurrentCraneCommand",
                                                CommandRoutes::StrictRead<SelectCraneParameter>(),
                                                Build("SetCurrentCrane", Make<SetCurrentCraneCommand>)));

    CommandRoutes::Set("ChangeSunPosition", Route("SunPositionParameter", "SetSunPositionCommand",
                                                  CommandRoutes::StrictRead<SunPositionParameter>(),
                                                  Build("ChangeSunPosition", Make<SetSunPositionCommand>)));
    CommandRoutes::Set("AddSkybox",
                       Route("SkyboxParameter", "AddSkyboxCommand", CommandRoutes::StrictRead<SkyboxParameter>(),
                             Build("AddSkybox", Make<AddSkyboxCommand>)));
    CommandRoutes::Set("SetCameraTarget", Route("SelectObjectParameter", "SetCameraSelectionCommand",
                                                CommandRoutes::StrictRead<SelectObjectParameter>(),
                                                Build("SetCameraTarget", Make<SetCameraSelectionCommand>)));

    CommandRoute snapshot;
    snapshot.kind = RouteKind::Direct;
    snapshot.act = [](std::string_view) {
        if (ScreenShot* shot = ScreenShot::Instance()) {
            shot->TakeSnapshot();
        } else {
            engine::Debug::LogWarning("TakeSnapshot: there is no ScreenShot in the scene; nothing done.");
            engine::CallOutcome::Refuse();
        }
    };
    CommandRoutes::Set("TakeSnapshot", std::move(snapshot));

    SetCraneDataRoutes();

    // List lines of these two are read into the common record itself.
    LoadFileCommand::SetListRoute("RemoveObject", Route("BaseObjectSettingsParameter", "RemoveObjectCommand",
                                                        CommandRoutes::StrictRead<BaseObjectSettingsParameter>(),
                                                        Build("RemoveObject", MakeRemove)));
    LoadFileCommand::SetListRoute("ClearSubObjects", Route("BaseObjectSettingsParameter", "ClearObjectCommand",
                                                           CommandRoutes::StrictRead<BaseObjectSettingsParameter>(),
                                                           Build("ClearSubObjects", Make<ClearObjectCommand>)));
}

// A thin bar marking an axis of the jobsite origin; no collider.
engine::GameObject* Marker(const char* name, const engine::Vector3& scale, engine::Transform* parent) {
    engine::GameObject* marker = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    marker->name = name;
    if (auto* collider = marker->GetComponent<engine::Collider>()) engine::Object::DestroyImmediate(collider);
    marker->transform()->SetParent(parent, false);
    marker->transform()->SetLocalScale(scale);
    marker->transform()->SetLocalPosition(scale * 0.5f);
    return marker;
}

std::shared_ptr<engine::Material> PlainMaterial(const engine::Color& color) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Legacy Shaders/Diffuse"));
    material->SetColor(color);
    return material;
}

// One sky per sky number, each its own colour so pictures tell them apart.
std::vector<std::shared_ptr<engine::Material>> SkyMaterials() {
    std::vector<std::shared_ptr<engine::Material>> skies;
    for (int sky = 0; sky <= SkyboxHandler::SKYBOX02; ++sky) {
        const float t = static_cast<float>(sky) / static_cast<float>(SkyboxHandler::SKYBOX02);
        auto material = PlainMaterial({0.2f + 0.6f * t, 0.5f, 0.9f - 0.6f * t, 1.0f});
        material->SetColor("_Tint", material->color());
        material->name = "Sky" + std::to_string(sky);
        skies.push_back(std::move(material));
    }
    return skies;
}

void BuildEnvironment() {
    engine::GameObject* cameraObject = engine::GameObject::Find(PlanningScene::kMainCamera);
    if (!cameraObject) {
        cameraObject = engine::GameObject::Create(PlanningScene::kMainCamera);
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<engine::Camera>();
        // A view of the origin from above the front edge of the jobsite.
        cameraObject->transform()->SetPosition({0.0f, 20.0f, -40.0f});
        cameraObject->transform()->LookAt(engine::Vector3::zero);
    }
    if (!cameraObject->GetComponent<engine::Skybox>()) cameraObject->AddComponent<engine::Skybox>();
    if (!cameraObject->GetComponent<ScreenShotCamera>()) cameraObject->AddComponent<ScreenShotCamera>();

    // The capturer and the quad that previews its last picture.
    engine::GameObject* shotObject = engine::GameObject::Create("ScreenShot");
    auto* shot = shotObject->AddComponent<ScreenShot>();
    engine::GameObject* preview = engine::CreatePrimitive(engine::PrimitiveType::Quad);
    preview->name = "ScreenShotPreview";
    if (auto* collider = preview->GetComponent<engine::Collider>()) engine::Object::DestroyImmediate(collider);
    preview->GetComponent<engine::Renderer>()->SetMaterial(PlainMaterial(engine::Color::white));
    preview->SetActive(false);
    shot->mTester = preview;
    shotObject->AddComponent<CaptureScreenShot>();

    // The sun stands still (no day cycle), so pictures repeat.
    engine::GameObject* sunObject = engine::GameObject::Create(SetSunPositionCommand::kLightObject);
    auto* light = sunObject->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->intensity = 0.7f;
    sunObject->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});
    sunObject->AddComponent<engine::LensFlare>();
    engine::GameObject* second = engine::GameObject::Create("Sun_SecondLight");
    second->transform()->SetParent(sunObject->transform(), false);
    auto* secondLight = second->AddComponent<engine::Light>();
    secondLight->type = engine::LightType::Directional;
    secondLight->intensity = 0.35f;
    auto* sun = sunObject->AddComponent<Sun>();
    sun->sun = sunObject->transform();
    sun->customLight = second->transform();

    auto* skies = engine::GameObject::Create("SkyboxHandler")->AddComponent<SkyboxHandler>();
    skies->skyboxMaterials = SkyMaterials();

    engine::GameObject* terrain = engine::CreatePrimitive(engine::PrimitiveType::Plane);
    terrain->name = PlanningScene::kTerrainObject;
    terrain->transform()->SetLocalScale({10.0f, 1.0f, 10.0f});
    terrain->GetComponent<engine::Renderer>()->SetMaterial(PlainMaterial(engine::Color::white));
    auto* ground = engine::GameObject::Create("TerrainHandler")->AddComponent<TerrainHandler>();
    ground->mTerrain = terrain;
    const engine::Color grounds[] = {{1.0f, 1.0f, 1.0f, 1.0f},    {0.7f, 0.7f, 0.68f, 1.0f},  {0.2f, 0.2f, 0.22f, 1.0f},
                                     {0.86f, 0.78f, 0.55f, 1.0f}, {0.45f, 0.33f, 0.2f, 1.0f}, {0.3f, 0.6f, 0.25f, 1.0f},
                                     {0.2f, 0.4f, 0.7f, 1.0f},    {0.5f, 0.5f, 0.5f, 1.0f}};
    for (const engine::Color& color : grounds) {
        auto texture = std::make_shared<engine::Texture2D>(4, 4, engine::TextureFormat::RGBA32, false);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, color);
        texture->Apply(false);
        ground->mPossibleTerrains.push_back(std::move(texture));
    }
    ground->SelectTexture(TerrainHandler::WHITE_GROUND);

    engine::GameObject::Create("ShadowSettings")->AddComponent<ShadowSettings>();
}

} // namespace

void PlanningScene::Install() {
    static const bool installed = [] {
        RegisterRecordClasses();
        SetRoutes();
        return true;
    }();
    (void)installed;
}

void PlanningScene::Build(engine::Scene&) {
    Install();
    engine::GameObject* root = engine::GameObject::Find(MainScene::kJobsiteObject);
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

    BuildEnvironment();
    PlanningViews::Build();
    PlanningTools::Build();

    // The standard shaders of planning objects, as the scene sets them.
    if (SettingsManager* settings = SettingsManager::Instance()) {
        if (!settings->diffuse) settings->diffuse = engine::Shader::Find("Legacy Shaders/Diffuse");
        if (!settings->transDiffuse)
            settings->transDiffuse = engine::Shader::Find("Legacy Shaders/Transparent/Diffuse");
    }
}
