#pragma once
// Starts the room connection through its back end and forwards the room
// service's callbacks to it; once a room is joined it also has the session
// driver on the same object make the presence object and rejoin voice.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/net/RoomCallbacks.h"
#include "multiplayer/INetworkingStarter.h"

class NetworkingStarter : public engine::RoomCallbackBehaviour {
    VQ_TYPE(NetworkingStarter, engine::RoomCallbackBehaviour)

public:
    enum class ServerType : int { CloudServer = 0, OwnServer = 1 };
    enum class Role : int { Host = 0, Client = 1 };

    NetworkingStarter();
    NetworkingStarter(const NetworkingStarter& other);
    ~NetworkingStarter() override;

    bool autoStart = true;
    std::unique_ptr<INetworkingStarter> starter; // a RelayStarter unless replaced
    std::string serverIpAddress = "127.0.0.1";   // from the role file; used by no back end
    std::string roomName = "default";
    std::string lobbyName = "default";
    int gameVersion = 1;
    engine::Ref<engine::GameObject> playerPrefab;
    bool connected = false, connecting = false;
    ServerType serverType = ServerType::CloudServer;
    bool useRoleFile = false;
    std::string roleFileName = "Role.txt"; // in the read-only data folder
    Role role = Role::Host;
    int sendRate = 25;

    void Start() override;

    void StartClient(const std::string& room, int version);
    void StartClient();
    void StartHost();
    void JoinRoomFromLobby(const std::string& room);
    // Line 1 "Host" or "Client" (exactly; anything else keeps the role), line 2 the server address.
    // False (logged) when the file cannot be read.
    bool ReadRoleFile();

    void OnConnectedToMaster() override;
    void OnJoinRoomFailed(int code, const std::string& message) override;
    void OnRoomListUpdate(const std::vector<engine::RoomInfo>& rooms) override;
    void OnJoinedRoom() override;

    static void Register(engine::TypeInfo& type);
};
