#include "core/MainScene.h"

#include "core/FontsHandler.h"
#include "core/SettingsManager.h"
#include "core/UserModeHandler.h"
#include "core/commands/CommLineIn.h"
#include "core/commands/Commander.h"
#include "engine/core/GameObject.h"

void MainScene::BuildManagers(engine::Scene&) {
    // Creation order is start order: the commander's lists exist before the entry object takes it.
    engine::GameObject::Create("Commander")->AddComponent<Commander>();
    engine::GameObject::Create(kCommandEntryObject)->AddComponent<CommLineIn>();
    engine::GameObject::Create("FontsHandler")->AddComponent<FontsHandler>();
    engine::GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
    engine::GameObject::Create("UserModeHandler")->AddComponent<UserModeHandler>();
}
