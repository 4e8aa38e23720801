/*
 * Holds the current game phase and carries out the work tied to it. SetGamestate records the
 * phase, then starting prepares cameras, views and sky, while resetting runs a routine that leaves
 * the network and reloads the main scene. Other phases are only recorded. ChangeScene does the
 * reload when it sits on the same object.
 */
#include "core/GameStateManager.h"

#include "core/MainScene.h"
#include "core/services/NeighbourServices.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/net/RoomClient.h"
#include "engine/render/Camera.h"

VQ_DEFINE_TYPE(GameStateManager)
VQ_DEFINE_TYPE(ChangeScene)
VQ_DEFINE_TYPE(GameDataManager)

void GameStateManager::Register(engine::TypeInfo& type) {
    type.Method("StartGame", &GameStateManager::StartGame);
    type.Method("CreateGame", &GameStateManager::CreateGame);
    type.Method("JoinGame", &GameStateManager::JoinGame);
    type.Method("ResetNetworkState", &GameStateManager::ResetNetworkState);
    type.Method("BeginOperationButton", &GameStateManager::BeginOperationButton);
}

// The phase is stored before its work starts, so code called from there already reads the new
// value.
void GameStateManager::SetGamestate(GameState gameState) {
    currentGameState = gameState;
    if (gameState == GameState::RESET_GAME)
        StartCoroutine(RestartSimCo());
    else if (gameState == GameState::START_GAME)
        StartGameSteps();
}

void GameStateManager::StartGame() { SetGamestate(GameState::START_GAME); }
void GameStateManager::CreateGame() { currentGameState = GameState::HOST_LOGIN; }
void GameStateManager::JoinGame() { currentGameState = GameState::CLIENT_LOGIN; }
// Runs the same restart as RESET_GAME but leaves currentGameState as it was.
void GameStateManager::ResetNetworkState() { StartCoroutine(RestartSimCo()); }

void GameStateManager::BeginOperationButton() {
    bOperatorStartedSim = true;
    engine::RoomClient& client = engine::RoomClient::Main();
    // Visibility belongs to a joined room, so it is changed only while in one.
    if (client.InRoom()) client.SetRoomVisible(false);
    Ixo_OvrInputUtility::isHandButtonUILocked = false;
}

void GameStateManager::StartGameSteps() {
    Ixo_OvrInputUtility::isHandButtonUIOnCooldown = false;
    // The host page starts the plan: its views and sky stay on the planning
    // camera even while an attendee walks a room.
    engine::Camera* mainCamera = MainScene::PlanningCamera();
    if (IViewManager* views = NeighbourServices::Find<IViewManager>()) {
        // The start camera is handed over before Init, so it is already set when the views
        // initialise. It may be null here; only the culling mask below tests for that.
        views->SetStartCamera(mainCamera);
        views->Init();
    }
    if (ISkyboxHandler* sky = NeighbourServices::Find<ISkyboxHandler>()) sky->SetSkyBox(4, true);
    // All bits set: the camera draws every layer.
    if (mainCamera) mainCamera->cullingMask = ~0;
}

engine::Routine GameStateManager::RestartSimCo() {
    engine::RoomClient& client = engine::RoomClient::Main();
    if (!client.IsConnected()) {
        // Even offline, the routine gives up one frame, so the scene is not loaded inside the call
        // that asked for the restart.
        co_yield nullptr;
    } else {
        // Leaving takes several frames. The loop holds until the client is out of the room and no
        // longer in the Leaving state, and only then is the connection closed.
        client.LeaveRoom(true);
        while (client.InRoom() || client.state() == engine::ClientState::Leaving) co_yield nullptr;
        client.Disconnect();
        co_yield nullptr;
    }
    // Without a ChangeScene the restart still completes: the main scene is loaded directly after a
    // warning.
    if (auto* change = gameObject()->GetComponent<ChangeScene>()) {
        change->ResetMainScene();
    } else {
        engine::Debug::LogWarning("GameStateManager: no ChangeScene on its object; reloading the main scene directly.");
        engine::SceneManager::LoadScene(MainScene::kName);
    }
}

void ChangeScene::Register(engine::TypeInfo& type) {
    type.Method("LoadScene", &ChangeScene::LoadScene);
    type.Method("ResetMainScene", &ChangeScene::ResetMainScene);
    type.Field("transitionScene", &ChangeScene::transitionScene);
}

void ChangeScene::LoadScene() {
    // The name is checked first, so an unknown one logs an error and the current scene stays
    // loaded.
    if (!engine::SceneManager::IsSceneRegistered(transitionScene)) {
        engine::Debug::LogError("ChangeScene: no scene named \"" + transitionScene + "\"");
        return;
    }
    engine::SceneManager::LoadScene(transitionScene, engine::LoadSceneMode::Single);
}

void ChangeScene::ResetMainScene() { engine::SceneManager::LoadScene(MainScene::kName, engine::LoadSceneMode::Single); }
