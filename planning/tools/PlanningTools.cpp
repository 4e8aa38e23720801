/*
 * Creates the objects behind the planning aids and wires their references together. Build adds the
 * support-line parts only where they are absent, then creates the gizmo and the menus without such
 * a test, so it is meant to run once per scene. The gizmo stands far below the scene on a layer of
 * its own, and a second camera draws it into a small part of the screen. The menus and the load
 * guide start with the references that their own methods later switch on and off.
 */
#include "planning/tools/PlanningTools.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Selectable.h"
#include "planning/gizmos/LocalGizmo.h"
#include "planning/gizmos/WorldGizmo.h"
#include "planning/gizmos/WorldGizmoSettingsHandler.h"
#include "planning/supportlines/SupportLinesBackupCamera.h"
#include "planning/supportlines/SupportLinesManager.h"
#include "planning/tools/CHMenuManager.h"
#include "planning/tools/LoadDistanceManager.h"
#include "planning/tools/QuickActivateMenus.h"

namespace {

constexpr float kGizmoDepth = -1000.0f; // out of the planning view, below the ground

// Attaches the new object with false as the second argument, so that its local pose is kept and it
// sits at the parent's origin.
engine::GameObject* Child(const char* name, engine::Transform* parent) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform()->SetParent(parent, false);
    return child;
}

// Recurses through the whole subtree, because a camera's culling mask tests the layer of each
// object and not that of its parent. Objects attached later are not reached.
void Layered(engine::GameObject* object, int layer) {
    object->SetLayer(layer);
    for (engine::Transform* child : object->transform()->children()) Layered(child->gameObject(), layer);
}

// One axis: a coloured bar along it and its label past its end.
void Axis(const char* label, const engine::Vector3& direction, const engine::Color& color, WorldGizmo& gizmo) {
    engine::GameObject* bar = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    bar->name = std::string("Axis") + label;
    // The cube's collider is removed at once, so the bar is only something to look at and takes no
    // part in physics.
    if (auto* collider = bar->GetComponent<engine::Collider>()) engine::Object::DestroyImmediate(collider);
    bar->transform()->SetParent(gizmo.transform(), false);
    // For X the scale is 0.05 + 0.95 = 1 along x and 0.05 along y and z, which makes a thin bar of
    // length 1.
    bar->transform()->SetLocalScale(engine::Vector3::one * 0.05f + direction * 0.95f);
    // A cube is centred on its position, so moving it by half its length makes it run from 0 to 1.
    // The label at 1.2 then stands clear of the end.
    bar->transform()->SetLocalPosition(direction * 0.5f);
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
    material->SetColor(color);
    bar->GetComponent<engine::Renderer>()->SetMaterial(material);
    engine::GameObject* text = Child((std::string("Label") + label).c_str(), gizmo.transform());
    text->transform()->SetLocalPosition(direction * 1.2f);
    auto* mesh = text->AddComponent<engine::TextMesh>();
    mesh->text = label;
    mesh->color = color;
    // The gizmo receives the label's transform here; the order of the Axis calls is therefore the
    // order of texts: X, Y, Z.
    gizmo.texts.emplace_back(text->transform());
}

void BuildGizmos() {
    engine::GameObject* root = engine::GameObject::Create(PlanningTools::kWorldGizmo);
    root->transform()->SetPosition({0, kGizmoDepth, 0});
    auto* gizmo = root->AddComponent<WorldGizmo>();
    Axis("X", {1, 0, 0}, {1, 0, 0, 1}, *gizmo);
    Axis("Y", {0, 1, 0}, {0, 1, 0, 1}, *gizmo);
    Axis("Z", {0, 0, 1}, {0, 0, 1, 1}, *gizmo);
    // Has to come after the three axes, since it only reaches children that already exist.
    Layered(root, PlanningTools::kGizmoLayer);

    // The interface camera draws only the gizmo, in a corner over the view.
    engine::GameObject* cameraObject = engine::GameObject::Create(PlanningTools::kGizmoCamera);
    // The camera shares the gizmo's height and stands four units away on the negative z side. Both
    // use kGizmoDepth, so a change there moves them together.
    cameraObject->transform()->SetPosition({0, kGizmoDepth, -4});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // The higher depth makes this camera draw late, and clearing only the depth buffer keeps the
    // picture already on the screen behind the gizmo.
    camera->depth = 10;
    // The mask has one bit per layer: 1 << 5 is 32, which selects layer 5 alone.
    camera->cullingMask = 1 << PlanningTools::kGizmoLayer;
    camera->clearFlags = engine::CameraClearFlags::Depth;
    // The rectangle is in fractions of the screen: 15 percent of the width and 20 percent of the
    // height, starting at the origin corner.
    camera->rect = {0.0f, 0.0f, 0.15f, 0.2f};
    gizmo->uiCamera = cameraObject->transform();

    // The settings holder lives on its own object, so it stays active when the gizmo root is
    // switched off below.
    auto* holder = engine::GameObject::Create("WorldGizmoSettings")->AddComponent<WorldGizmoSettingsHandler>();
    holder->worldGizmo = root;
    root->SetActive(false); // until the settings ask for the axes

    engine::GameObject::Create("LocalGizmo")->AddComponent<LocalGizmo>();
}

void BuildMenus() {
    engine::GameObject* object = engine::GameObject::Create("QuickActivateMenus");
    auto* menus = object->AddComponent<QuickActivateMenus>();
    menus->mainMenu = Child("MainMenu", object->transform());
    menus->toggleMainMenu = Child("ToggleMainMenu", object->transform());
    // The order must follow QuickActivateMenus::Menus, because ActivateMenu uses the enum value as
    // the index into submenus. The dropdown options below need the same order: "EditJobsite" and
    // "Edit Jobsite" both stand at index 2, the value of EDIT_JOBSITE.
    for (const char* name : {"Clearances", "SearchSetup", "EditJobsite", "CustomDimensions", "EditGrid"})
        menus->submenus.emplace_back(Child(name, menus->mainMenu->transform()));
    auto* dropdown = Child("MenuDropdown", menus->mainMenu->transform())->AddComponent<engine::Dropdown>();
    dropdown->AddOptions({"Clearances", "Search Setup", "Edit Jobsite", "Custom Dimensions", "Edit Grid"});
    menus->dropdownMenu = dropdown;
    menus->controlPanel = Child("ControlPanel", object->transform());
    menus->controlPanelButton = Child("ControlPanelButton", object->transform());
    menus->mousePanel = Child("MousePanel", object->transform());

    engine::GameObject* fieldOperator = engine::GameObject::Create("FieldOperatorMenus");
    fieldOperator->AddComponent<CHMenuManager>()->menusContainer = Child("MenusContainer", fieldOperator->transform());

    engine::GameObject* guide = engine::GameObject::Create("LoadDistanceManager");
    auto* distance = guide->AddComponent<LoadDistanceManager>();
    // Makes a hidden line object with two points, matching the pair of positions that
    // LoadDistanceManager::DrawLinesToLoad sets when it switches the object on.
    auto line = [&](const char* name) {
        engine::GameObject* lineObject = Child(name, guide->transform());
        auto* renderer = lineObject->AddComponent<engine::LineRenderer>();
        renderer->SetPositionCount(2);
        renderer->SetWidth(0.01f, 0.01f);
        lineObject->SetActive(false);
        return lineObject;
    };
    distance->loadLineHeight = line("LoadLineHeight");
    distance->loadLineDistanceFromMid = line("LoadLineDistanceFromMid");
}

} // namespace

void PlanningTools::Build() {
    if (!engine::FindObjectOfType<SupportLinesManager>())
        engine::GameObject::Create("SupportLinesManager")->AddComponent<SupportLinesManager>();
    // Without an object named "MainCamera" this step is skipped silently, which is why the camera
    // has to exist before Build runs.
    if (engine::GameObject* camera = engine::GameObject::Find("MainCamera"))
        if (!camera->GetComponent<SupportLinesBackupCamera>()) camera->AddComponent<SupportLinesBackupCamera>();
    BuildGizmos();
    BuildMenus();
}
