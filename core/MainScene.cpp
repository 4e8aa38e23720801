#include "core/MainScene.h"

#include "core/AssetLoader.h"
#include "core/AudioLibrary.h"
#include "core/DoNotDestroyData.h"
#include "core/FontsHandler.h"
#include "core/GameStateManager.h"
#include "core/GlobalInputController.h"
#include "core/IxoSceneManager.h"
#include "core/SettingsManager.h"
#include "core/UserModeHandler.h"
#include "core/commands/CommLineIn.h"
#include "core/commands/Commander.h"
#include "core/web/SceneSerializer.h"
#include "engine/core/GameObject.h"

void MainScene::BuildManagers(engine::Scene&) {
    // Creation order is start order: the commander's lists exist before the entry object takes it.
    engine::GameObject::Create("Commander")->AddComponent<Commander>();
    engine::GameObject::Create(kCommandEntryObject)->AddComponent<CommLineIn>();
    engine::GameObject::Create("FontsHandler")->AddComponent<FontsHandler>();
    engine::GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
    engine::GameObject::Create("UserModeHandler")->AddComponent<UserModeHandler>();

    engine::GameObject* jobsite = engine::GameObject::Create(kJobsiteObject);
    auto* sceneManager = engine::GameObject::Create("IxoSceneManager")->AddComponent<IxoSceneManager>();
    sceneManager->jobsite = jobsite;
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
    if (!profile) profile = engine::GameObject::Create("DoNotDestroyData")->AddComponent<DoNotDestroyData>();
    profile->gIC = input;
}
