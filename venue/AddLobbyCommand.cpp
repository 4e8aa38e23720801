/*
 * Instances the lobby under the jobsite, then has its doors, seats and walls set up from its
 * transform.
 */
#include "venue/AddLobbyCommand.h"

#include "venue/RoomDressing.h"
#include "venue/RoomLoader.h"

AddLobbyCommand::AddLobbyCommand(std::shared_ptr<AbstractParameter> p)
    : AbstractCommand(p), mSettings(RecordAs<AddLobbyParameter>(p)) {}

bool AddLobbyCommand::Execute() {
    RoomLoader* loader = RoomLoader::Instance();
    engine::Transform* jobsite = RoomDressing::Jobsite("AddLobby");
    // Both are checked before the lobby is instanced, so this exit leaves nothing to undo.
    if (!loader || !jobsite) return false;
    engine::GameObject* lobby = RoomDressing::Instance("Lobby", "AddLobby");
    if (!lobby) return false;
    // With true the world pose is kept: under an unturned, unscaled jobsite at x = 5, a lobby at x
    // = 0 stays there and gets local x = -5.
    lobby->transform()->SetParent(jobsite, true);
    mAddedObject = lobby;
    loader->KeepWithRoomScene(lobby);
    loader->CreateDoorAssignments(lobby->transform());
    RoomDressing::SeatStep(lobby->transform(), RoomLoader::ROOMS::LOBBY, true);
    RoomDressing::WallStep(lobby->transform(),
                           {"LobbyCarpet", "Lobby_Floor_Tile", "Ceiling_Tray", "Wall_Sconce", "Sofa", "Chair",
                            "Window_Background", "MeetingRoomHud", "MeetingRoomToolTip", "Lobby_Ceiling_Tile"});
    return true;
}

void AddLobbyCommand::Undo() {
    if (mAddedObject) engine::Object::Destroy(mAddedObject.get());
    mAddedObject = nullptr;
}
