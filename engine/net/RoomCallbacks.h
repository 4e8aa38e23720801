#pragma once
// What the room client tells its callback targets. Every callback runs on the
// main thread, from the client's service step in the frame loop.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class NetworkView;
class RoomClient;

// The numbers are the ones the venue code compares against: 7 connected to
// the server and in no room, 9 in a room, 14 disconnected.
enum class ClientState : int {
    Idle = 0,           // never connected
    Connecting = 1,     // transport handshake
    Authenticating = 2, // hello sent, waiting for the server's welcome
    JoiningLobby = 3,
    JoinedLobby = 4,
    LeavingLobby = 5,
    ConnectedToGameServer = 7,
    Joining = 8,
    Joined = 9,
    Leaving = 10,
    Disconnecting = 12,
    Disconnected = 14,
};
const char* ClientStateName(ClientState state);

enum class DisconnectCause { None, ClientRequest, ConnectFailed, ServerRefused, ConnectionLost };

struct Player {
    int actorNumber = 0;
    bool isLocal = false;
    bool isMasterClient = false;
};

struct RoomInfo {
    std::string name;
    int playerCount = 0;
    int maxPlayers = 0; // 0: unlimited
    bool isVisible = true;
    bool isOpen = true;
};

class RoomCallbacks {
public:
    virtual ~RoomCallbacks() = default;
    virtual void OnConnectedToMaster() {}
    virtual void OnJoinedLobby() {}
    virtual void OnLeftLobby() {}
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) { (void)rooms; }
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(int code, const std::string& message) {
        (void)code;
        (void)message;
    }
    virtual void OnLeftRoom() {}
    virtual void OnDisconnected(DisconnectCause cause) { (void)cause; }
    virtual void OnPlayerEnteredRoom(const Player& player) { (void)player; }
    virtual void OnPlayerLeftRoom(const Player& player) { (void)player; }
    virtual void OnMasterClientSwitched(const Player& master) { (void)master; }
    // Only for views whose ownership option is Request; the owner decides by
    // calling TransferOwnership.
    virtual void OnOwnershipRequest(NetworkView& view, const Player& requester) {
        (void)view;
        (void)requester;
    }
    virtual void OnOwnershipTransferred(NetworkView& view, const Player& previousOwner) {
        (void)view;
        (void)previousOwner;
    }
};

// A behaviour that is a callback target while it is enabled. Its client is
// the one of the object's network view, else the application's client.
class RoomCallbackBehaviour : public Behaviour, public RoomCallbacks {
    VQ_TYPE(RoomCallbackBehaviour, Behaviour)

public:
    RoomCallbackBehaviour() = default;
    RoomCallbackBehaviour(const RoomCallbackBehaviour& other) : Behaviour(other), RoomCallbacks(other) {}
    ~RoomCallbackBehaviour() override;

    void OnEnable() override;
    void OnDisable() override;
    RoomClient& roomClient() const;

private:
    RoomClient* registeredWith_ = nullptr;
};

} // namespace engine
