/*
 * Registers one shared builder under each controller name, so whichever model is asked for, the
 * same grey capsule is built under the given root.
 */
#include "tracking/ControllerModels.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"

namespace Kardel::Tracking {

namespace {

void BuildGrip(engine::GameObject& root) {
    engine::GameObject* grip = engine::GameObject::CreateTemplate("Grip");
    grip->transform()->SetParent(root.transform(), false);
    // 4 cm across and 12 cm long, along the controller's forward axis.
    grip->transform()->SetLocalScale({0.04f, 0.06f, 0.04f});
    // The capsule mesh stands along y, so a quarter turn about x lays its length along z.
    grip->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    grip->AddComponent<engine::MeshFilter>()->SetSharedMesh(
        engine::Primitives::GetMesh(engine::PrimitiveType::Capsule));
    // The default material is copied before it is coloured. Changing the shared one would turn
    // everything else that uses it grey.
    auto material = std::make_shared<engine::Material>(*engine::Primitives::DefaultMaterial());
    material->name = "Controller";
    material->SetColor(engine::Color(0.3f, 0.3f, 0.32f, 1.0f));
    grip->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
}

} // namespace

void ControllerModels::Register() {
    for (const char* name :
         {"Left Quest Controller", "Right Quest Controller", "OculusGo Controller", "GearVR Controller",
          "Left Touch Controller", "Right Touch Controller", "Generic Controller", "Vive Controller"})
        engine::Resources::RegisterTemplate(name, BuildGrip);
}

} // namespace Kardel::Tracking
