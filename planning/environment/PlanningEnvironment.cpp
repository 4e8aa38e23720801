/*
 * Puts together the surroundings of the planning scene in one pass: camera, screenshot objects,
 * sun, sky, ground and shadow holder. An existing main camera is reused and only completed, while
 * the other objects are created anew on each call, so Build() is meant to run once per scene.
 * Within each group the objects come first and the components that refer to them are wired up
 * afterwards.
 */
#include "planning/environment/PlanningEnvironment.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/Texture.h"
#include "planning/PlanningScene.h"
#include "planning/commands/EnvironmentCommands.h"
#include "planning/environment/EnvironmentHolders.h"
#include "planning/environment/SkyboxHandler.h"
#include "planning/environment/StandInMaterials.h"
#include "planning/environment/Sun.h"
#include "planning/views/ScreenShot.h"

void PlanningEnvironment::Build() {
    engine::GameObject* cameraObject = engine::GameObject::Find(PlanningScene::kMainCamera);
    if (!cameraObject) {
        cameraObject = engine::GameObject::Create(PlanningScene::kMainCamera);
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<engine::Camera>();
        // A view of the origin from above the front edge of the jobsite.
        cameraObject->transform()->SetPosition({0.0f, 20.0f, -40.0f});
        // Has to follow SetPosition(), because the direction depends on where the camera stands.
        // From (0, 20, -40) the view drops 20 over a distance of 40, about 27 degrees below the
        // horizontal.
        cameraObject->transform()->LookAt(engine::Vector3::zero);
    }
    // The checks keep a camera that was already in the scene from getting a second copy of either
    // component.
    if (!cameraObject->GetComponent<engine::Skybox>()) cameraObject->AddComponent<engine::Skybox>();
    if (!cameraObject->GetComponent<ScreenShotCamera>()) cameraObject->AddComponent<ScreenShotCamera>();

    // The capturer and the quad that previews its last picture.
    engine::GameObject* shotObject = engine::GameObject::Create("ScreenShot");
    auto* shot = shotObject->AddComponent<ScreenShot>();
    engine::GameObject* preview = engine::CreatePrimitive(engine::PrimitiveType::Quad);
    preview->name = "ScreenShotPreview";
    // The preview is only for looking at, so it should not take part in physics queries.
    if (auto* collider = preview->GetComponent<engine::Collider>()) engine::Object::DestroyImmediate(collider);
    preview->GetComponent<engine::Renderer>()->SetMaterial(StandInMaterials::Plain(engine::Color::white));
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
    // Half the intensity of the main light (0.7 / 2 = 0.35).
    secondLight->intensity = 0.35f;
    auto* sun = sunObject->AddComponent<Sun>();
    sun->sun = sunObject->transform();
    sun->customLight = second->transform();

    auto* skies = engine::GameObject::Create("SkyboxHandler")->AddComponent<SkyboxHandler>();
    skies->skyboxMaterials = StandInMaterials::Skies();

    engine::GameObject* terrain = engine::CreatePrimitive(engine::PrimitiveType::Plane);
    terrain->name = PlanningScene::kTerrainObject;
    terrain->transform()->SetLocalScale({10.0f, 1.0f, 10.0f});
    terrain->GetComponent<engine::Renderer>()->SetMaterial(StandInMaterials::Plain(engine::Color::white));
    auto* ground = engine::GameObject::Create("TerrainHandler")->AddComponent<TerrainHandler>();
    ground->mTerrain = terrain;
    ground->mPossibleTerrains = StandInMaterials::Grounds();
    // Must come last: SelectTexture() applies the texture at once and gives up quietly if the
    // terrain, its material or the texture list is not yet in place.
    ground->SelectTexture(TerrainHandler::WHITE_GROUND);

    engine::GameObject::Create("ShadowSettings")->AddComponent<ShadowSettings>();
}
