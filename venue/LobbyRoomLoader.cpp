/*
 * Sends the single command that builds the lobby, through RoomCommands, so it is logged as the
 * room's own and leaves no undo step.
 */
#include "venue/LobbyRoomLoader.h"

#include "core/web/WebCallsUtil.h"
#include "venue/RoomCommands.h"

VQ_DEFINE_TYPE(LobbyRoomLoader)

void LobbyRoomLoader::Register(engine::TypeInfo& type) {
    type.Field("LobbyRoomURL", &LobbyRoomLoader::LobbyRoomURL).Method("LoadRoom", &LobbyRoomLoader::LoadRoom);
}

void LobbyRoomLoader::LoadRoom() {
    RoomCommands::Issue("LOBBY",
                        [&](CommLineIn& entry) { WebCallsUtil::AddLobby(entry, "Jobsite", 2, LobbyRoomURL, 1); });
}
