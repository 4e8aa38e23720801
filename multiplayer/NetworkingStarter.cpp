/*
 * Start chooses a way to connect from the scene's settings and leaves the work to the back end in
 * starter. The room service's answers come back to the callbacks here, which tell the back end
 * first and then the LogInOnPC on the same object, if there is one. A join request that could not
 * be sent and a join that was refused end in the same two calls, so both handle one kind of
 * failure.
 */
#include "multiplayer/NetworkingStarter.h"

#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/io/DataFolders.h"
#include "multiplayer/LogInOnPC.h"
#include "multiplayer/RelayStarter.h"

VQ_DEFINE_TYPE(NetworkingStarter)

NetworkingStarter::NetworkingStarter() : starter(std::make_unique<RelayStarter>()) {}

// A copy gets a back end of its own.
NetworkingStarter::NetworkingStarter(const NetworkingStarter& other)
    : engine::RoomCallbackBehaviour(other), autoStart(other.autoStart), starter(std::make_unique<RelayStarter>()),
      serverIpAddress(other.serverIpAddress), roomName(other.roomName), lobbyName(other.lobbyName),
      gameVersion(other.gameVersion), playerPrefab(other.playerPrefab), serverType(other.serverType),
      useRoleFile(other.useRoleFile), roleFileName(other.roleFileName), role(other.role), sendRate(other.sendRate) {}

NetworkingStarter::~NetworkingStarter() = default;

void NetworkingStarter::Register(engine::TypeInfo& type) {
    type.Field("autoStart", &NetworkingStarter::autoStart);
    type.Field("serverIpAddress", &NetworkingStarter::serverIpAddress);
    type.Field("roomName", &NetworkingStarter::roomName);
    type.Field("lobbyName", &NetworkingStarter::lobbyName);
    type.Field("gameVersion", &NetworkingStarter::gameVersion);
    type.Field("useRoleFile", &NetworkingStarter::useRoleFile);
    type.Field("roleFileName", &NetworkingStarter::roleFileName);
    type.Field("sendRate", &NetworkingStarter::sendRate);
    // StartClient is overloaded, so the cast is needed to pick the form without arguments.
    type.Method("StartClient", static_cast<void (NetworkingStarter::*)()>(&NetworkingStarter::StartClient));
    type.Method("StartHost", &NetworkingStarter::StartHost);
}

void NetworkingStarter::Start() {
    if (!autoStart || !starter) return;
    // A prefab already set is kept; the back end's own is only the fallback. OnJoinedRoom later
    // hands the result to the back end.
    if (!playerPrefab) playerPrefab = starter->GetHumanoidPrefab();
    // With the cloud server the role and the role file play no part: the start is as a client,
    // with the room name and version set here.
    if (serverType == ServerType::CloudServer) {
        StartClient(roomName, gameVersion);
        return;
    }
    if (useRoleFile) ReadRoleFile();
    if (role == Role::Client)
        StartClient();
    else
        StartHost();
}

bool NetworkingStarter::ReadRoleFile() {
    // The name is scene data: it is kept inside the read-only data folder.
    std::optional<std::filesystem::path> path = engine::DataFolders::ResolveReadOnly(roleFileName);
    // A name that does not resolve inside the folder and a file that cannot be read both end as an
    // empty text, and so in the same warning.
    std::optional<std::string> text = path ? engine::DataFolders::ReadAllText(*path) : std::nullopt;
    if (!text) {
        engine::Debug::LogWarning("Role file " + roleFileName + " could not be read; role and server stay as set");
        return false;
    }
    std::istringstream lines(*text);
    std::string line;
    auto next = [&] {
        if (!std::getline(lines, line)) return false;
        // getline splits at the line feed only. In a file with CRLF line ends the first line would
        // otherwise read "Host" plus a carriage return and match neither role.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    if (next()) {
        if (line == "Host")
            role = Role::Host;
        else if (line == "Client")
            role = Role::Client;
    }
    // Without a second line the address stays as set; a second line that is there but empty clears
    // it.
    if (next()) serverIpAddress = line;
    return true;
}

void NetworkingStarter::StartClient(const std::string& room, int version) {
    if (starter) starter->StartClient(*this, room, version);
}

void NetworkingStarter::StartClient() {
    if (starter) starter->StartClient(*this);
}

void NetworkingStarter::StartHost() {
    if (starter) starter->StartHost(*this);
}

void NetworkingStarter::JoinRoomFromLobby(const std::string& room) {
    if (starter) starter->JoinRoomFromLobby(room);
}

void NetworkingStarter::OnConnectedToMaster() {
    // Without a back end no join was asked for, so no failure is reported to the session either.
    if (!starter) return;
    if (starter->OnConnectedToMaster()) return;
    // The request did not go out (logged by the client): a failed join all the same.
    starter->OnJoinRoomFailed();
    if (LogInOnPC* session = GetComponent<LogInOnPC>()) session->OnJoinFailed();
}

void NetworkingStarter::OnJoinRoomFailed(int, const std::string&) {
    if (starter) starter->OnJoinRoomFailed();
    if (LogInOnPC* session = GetComponent<LogInOnPC>()) session->OnJoinFailed();
}

void NetworkingStarter::OnRoomListUpdate(const std::vector<engine::RoomInfo>&) {
    engine::Debug::Log("Room List Updated");
}

void NetworkingStarter::OnJoinedRoom() {
    if (starter) starter->OnJoinedRoom(playerPrefab.get());
    // Without a LogInOnPC on this object the join ends with the back end's part: no presence
    // object is asked for and no voice room is joined.
    if (LogInOnPC* session = GetComponent<LogInOnPC>()) {
        if (IRelayPlayerManager* manager = session->RelayPlayerManager()) manager->Init();
        session->JoinAudioRoom();
    }
    engine::Debug::Log("Room Joined " + roomName);
}
