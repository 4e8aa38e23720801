/*
 * Carries a NetworkingStarter's settings into the room client and follows the connection through
 * its callbacks. A start copies the settings and connects; OnConnectedToMaster then joins or
 * creates the room from the stored names, and OnJoinedRoom instances the player. Hosting takes the
 * same path as joining as a client.
 */
#include "multiplayer/RelayStarter.h"

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/net/RoomClient.h"

engine::RoomClient& RelayStarter::client() const { return client_ ? *client_ : engine::RoomClient::Main(); }

void RelayStarter::StartHost(NetworkingStarter& starter) { StartClient(starter); }

void RelayStarter::StartClient(NetworkingStarter& starter) {
    StartClient(starter, starter.roomName, starter.gameVersion);
}

// The names are copied before connecting because OnConnectedToMaster has only these fields to
// read. The client is kept as a plain pointer that is not owned, so it must outlive its use here.
void RelayStarter::StartClient(NetworkingStarter& starter, const std::string& room, int version) {
    client_ = &starter.roomClient();
    lobbyName = starter.lobbyName;
    role = starter.role;
    sendRate = starter.sendRate;
    roomName = room;
    gameVersion = version;
    playerPrefab = GetHumanoidPrefab();
    // The rates and version are set before ConnectUsingSettings, which takes them from these
    // settings.
    engine::NetworkSettings& settings = client().settings();
    settings.sendRate = kServiceRate;
    settings.serializationRate = kServiceRate;
    settings.gameVersion = std::to_string(gameVersion);
    client().ConnectUsingSettings(); // a refusal is logged by the client and ends as a disconnect
}

engine::GameObject* RelayStarter::GetHumanoidPrefab() { return engine::Resources::LoadTemplate(kPlayerTemplate); }

bool RelayStarter::OnConnectedToMaster() {
    engine::RoomOptions options;
    options.maxPlayers = 0;
    options.isVisible = true;
    options.isOpen = true;
    return client().JoinOrCreateRoom(roomName, options, lobbyName);
}

void RelayStarter::OnJoinRoomFailed() { engine::Debug::LogError("Could not joint the " + roomName + " room"); }

void RelayStarter::OnJoinedRoom(engine::GameObject* prefab) {
    const engine::Room* room = client().CurrentRoom();
    engine::Debug::Log(std::string("Auto Clean") + (room && room->autoCleanUp ? "True" : "False"));
    // Only the prefab's name is passed on; a null prefab joins the room without instancing a
    // player.
    if (prefab) client().Instantiate(prefab->name, engine::Vector3{}, engine::Quaternion::identity, 0);
}

// Any lobby is left first, and the room name is stored so that OnJoinRoomFailed reports the room
// that was asked for. Unlike OnConnectedToMaster, this path does not ask for the room to be
// created.
void RelayStarter::JoinRoomFromLobby(const std::string& room) {
    if (client().InLobby()) client().LeaveLobby();
    roomName = room;
    client().JoinRoom(roomName);
}

void RelayStarter::SetRoom(const std::string& room, const std::string& lobby) {
    roomName = room;
    lobbyName = lobby;
}

void RelayStarter::OnConnectedToRelay() { engine::Debug::Log("Relay"); }
