#pragma once
// The room-service back end of NetworkingStarter: sets the service's rates and
// game version, connects with the stored settings, joins or creates the named
// room in the named lobby and, once joined, instances the networked player on
// every peer.
#include <string>

#include "engine/core/Object.h"
#include "multiplayer/NetworkingStarter.h"

namespace engine {
class RoomClient;
}

class RelayStarter : public INetworkingStarter {
public:
    static constexpr const char* kPlayerTemplate = "HumanoidPlayer";
    // Outgoing flushes and stream ticks per second.
    static constexpr int kServiceRate = 15;

    engine::Ref<engine::GameObject> playerPrefab;
    std::string roomName;
    std::string lobbyName;
    int gameVersion = 1;
    int sendRate = 25; // kept only: the service's rates are set here
    NetworkingStarter::Role role = NetworkingStarter::Role::Host;

    void StartHost(NetworkingStarter& starter) override;
    void StartClient(NetworkingStarter& starter) override;
    void StartClient(NetworkingStarter& starter, const std::string& room, int version) override;
    engine::GameObject* GetHumanoidPrefab() override;

    bool OnConnectedToMaster() override;
    void OnJoinRoomFailed() override;
    virtual void OnJoinedRoom(engine::GameObject* prefab) override;
    void JoinRoomFromLobby(const std::string& room) override;
    void SetRoom(const std::string& room, const std::string& lobby) override;
    void OnConnectedToRelay();

private:
    // The starter's client, the application's until a start names one.
    engine::RoomClient& client() const;
    engine::RoomClient* client_ = nullptr;
};
