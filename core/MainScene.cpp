/*
 * Assembles the main scene's managers, each on a named object, and finds the planning camera.
 * BuildManagers creates them in a fixed order and links those that need one another;
 * BuildQualitySettings adds the quality component and its dropdowns to the scene manager's object.
 */
#include "core/MainScene.h"

#include "core/AssetLoader.h"
#include "core/AudioLibrary.h"
#include "core/DoNotDestroyData.h"
#include "core/FontsHandler.h"
#include "core/GameStateManager.h"
#include "core/GlobalInputController.h"
#include "core/IxoSceneManager.h"
#include "core/QualitySettingsManager.h"
#include "core/SettingsManager.h"
#include "core/UserModeHandler.h"
#include "core/commands/CommLineIn.h"
#include "core/commands/Commander.h"
#include "core/web/SceneSerializer.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Selectable.h"

namespace {

// The quality settings with their two dropdowns, whose changes apply them.
void BuildQualitySettings(engine::GameObject& owner) {
    auto* quality = owner.AddComponent<QualitySettingsManager>();
    // Creates one dropdown as a child of the owner and ties it to a setter of the quality
    // settings. The entries are added before the listener, so filling the list cannot call the
    // setter.
    auto dropdown = [&](const char* name, std::vector<std::string> entries, void (QualitySettingsManager::*set)(int)) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform()->SetParent(owner.transform(), false);
        auto* list = object->AddComponent<engine::Dropdown>();
        list->AddOptions(entries);
        // The listener captures a reference that reads empty once its target is destroyed, so a
        // dropdown that outlives the settings does nothing.
        engine::Ref<QualitySettingsManager> target(quality);
        list->onValueChanged.AddListener([target, set](int value) {
            if (QualitySettingsManager* manager = target.get()) (manager->*set)(value);
        });
        return list;
    };
    quality->antiAliasingDropDown =
        dropdown("AntiAliasingDropdown", {"Off", "2x", "4x", "8x"}, &QualitySettingsManager::SetAntiAliasing);
    quality->textureQualityDropDown = dropdown("TextureQualityDropdown", {"Full", "Half", "Quarter", "Eighth"},
                                               &QualitySettingsManager::SetTextureQuality);
}

} // namespace

// Falls back to the engine's main camera both when the named object is missing and when it has no
// Camera component.
engine::Camera* MainScene::PlanningCamera() {
    if (engine::GameObject* go = engine::GameObject::Find(kPlanningCamera))
        if (auto* camera = go->GetComponent<engine::Camera>()) return camera;
    return engine::Camera::main();
}

void MainScene::BuildManagers(engine::Scene&) {
    // Creation order is start order: the commander's lists exist before the entry object takes it.
    engine::GameObject::Create("Commander")->AddComponent<Commander>();
    engine::GameObject::Create(kCommandEntryObject)->AddComponent<CommLineIn>();
    engine::GameObject::Create("FontsHandler")->AddComponent<FontsHandler>();
    engine::GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
    engine::GameObject::Create("UserModeHandler")->AddComponent<UserModeHandler>();

    engine::GameObject* jobsite = engine::GameObject::Create(kJobsiteObject);
    auto* sceneManager = engine::GameObject::Create("IxoSceneManager")->AddComponent<IxoSceneManager>();
    // Gives the resets their root directly; Start searches by name only if this field is empty.
    sceneManager->jobsite = jobsite;
    // Must be the scene manager's own object, because IxoSceneManager::Start takes the quality
    // settings with GetComponent.
    BuildQualitySettings(*sceneManager->gameObject());
    engine::GameObject* gameState = engine::GameObject::Create("GameStateManager");
    gameState->AddComponent<GameStateManager>();
    gameState->AddComponent<ChangeScene>();
    engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    auto* input = engine::GameObject::Create("GlobalInputController")->AddComponent<GlobalInputController>();
    engine::GameObject::Create("AssetLoader")->AddComponent<AssetLoader>();
    engine::GameObject::Create("SceneSerializer")->AddComponent<SceneSerializer>();
    SceneSerializer::InstallRoutes();
    engine::GameObject::Create("AudioLibrary")->AddComponent<AudioLibrary>();
    // The profile outlives reloads of this scene: one per run.
    auto* profile = engine::FindObjectOfType<DoNotDestroyData>(true);
    // A profile kept from an earlier load is reused, so a reload does not add a second one.
    if (!profile) profile = engine::GameObject::Create("DoNotDestroyData")->AddComponent<DoNotDestroyData>();
    // Set on a reused profile too: its link would otherwise still refer to the input controller of
    // the previous load.
    profile->gIC = input;
}
