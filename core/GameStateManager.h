#pragma once
// The session's state and its two transitions with side effects: starting the
// game, and resetting it (leave the network room, reload the main scene).
#include <vector>

#include "core/IxoSingleton.h"
#include "engine/core/Routine.h"
#include "engine/net/RoomCallbacks.h"

struct IRelayPlayer;

class GameStateManager : public IxoSingleton<GameStateManager> {
    VQ_TYPE(GameStateManager, IxoSingleton<GameStateManager>)

public:
    enum class GameState {
        ALIGNING_CAMERA = 0,
        COMPANY_LOGIN = 1,
        CREATE_OR_JOIN_GAME = 2,
        HOST_LOGIN = 3,
        CLIENT_LOGIN = 4,
        LOADING_WORLD = 5,
        START_GAME = 6,
        RESET_GAME = 7,
        RESTART_GAME = 8,
    };
    enum class LoginErrorCodes { NETWORK_UNAVAILABLE = 0, ROOM_UNAVAILABLE = 1, QUANDOR_UNAVAILABLE = 2, NONE = -1 };
    enum class ClientType { MASTER_CLIENT = 0, CLIENT = 1 };
    enum class ServerStatus { LOADING_WORLD = 0, SELECTING_ROLE = 1, READY_TO_GO = 2 };
    enum class Roles { NONE = -1, CRANE_OPERATOR = 0, FIELD_OPERATOR = 1 };

    GameStateManager() = default;
    GameStateManager(const GameStateManager& other) = default;

    void SetGamestate(GameState gameState);
    void StartGame();
    void CreateGame();
    void JoinGame();
    void ResetNetworkState();
    void BeginOperationButton();

    GameState currentGameState = GameState::CREATE_OR_JOIN_GAME;
    LoginErrorCodes loginErrorCode = LoginErrorCodes::NONE;
    ClientType clientType = ClientType::MASTER_CLIENT;
    IRelayPlayer* player = nullptr; // nothing in the core sets or reads it
    bool bOperatorStartedSim = false;
    std::vector<engine::RoomInfo> roomList;

    static void Register(engine::TypeInfo& type);

private:
    void StartGameSteps();
    engine::Routine RestartSimCo();
};

// Loads scenes by name alone, replacing all loaded scenes.
class ChangeScene : public engine::Behaviour {
    VQ_TYPE(ChangeScene, engine::Behaviour)

public:
    void LoadScene();
    void ResetMainScene();

    std::string transitionScene;
    static void Register(engine::TypeInfo& type);
};

class GameDataManager : public IxoSingleton<GameDataManager> {
    VQ_TYPE(GameDataManager, IxoSingleton<GameDataManager>)

public:
    GameDataManager() = default;
    GameDataManager(const GameDataManager& other) = default;
};
