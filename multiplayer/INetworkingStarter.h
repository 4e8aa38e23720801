#pragma once
// The back end behind NetworkingStarter: how the room connection is made and
// what happens on the room service's callbacks that the starter forwards.
#include <string>

namespace engine {
class GameObject;
}

class NetworkingStarter;

struct INetworkingStarter {
    virtual ~INetworkingStarter() = default;
    virtual void StartHost(NetworkingStarter& starter) = 0;
    virtual void StartClient(NetworkingStarter& starter) = 0;
    virtual void StartClient(NetworkingStarter& starter, const std::string& roomName, int gameVersion) = 0;
    // The networked-player template instanced on joining.
    virtual engine::GameObject* GetHumanoidPrefab() = 0;

    // Connected to the server: join (or create) the room. False when the request could not go out.
    virtual bool OnConnectedToMaster() { return false; }
    virtual void OnJoinRoomFailed() {}
    virtual void OnJoinedRoom(engine::GameObject* playerPrefab) { (void)playerPrefab; }
    virtual void JoinRoomFromLobby(const std::string& roomName) { (void)roomName; }
    // A newer room asked for before the join went out: join that one instead.
    virtual void SetRoom(const std::string& roomName, const std::string& lobbyName) {
        (void)roomName;
        (void)lobbyName;
    }
};
