#pragma once
// Stands in for the multiplayer library's session driver until that library
// is built: the attendee is signed in to company "ZEFA" and sent to the
// lobby, and every room change leaves the current network room and joins (or
// creates) the one named after the room loader's current room in lobby "ZEFA".
#include <string>

#include "core/services/MultiplayerServices.h"
#include "engine/core/Behaviour.h"

class LogInOnPCStandIn : public engine::Behaviour, public ILogInOnPC {
    VQ_TYPE(LogInOnPCStandIn, engine::Behaviour)

public:
    static constexpr const char* kCompanyID = "ZEFA";
    // Game seconds a network step may take before it is given up (logged).
    static constexpr float kNetworkWait = 30.0f;

    void Start() override;
    void ChangeRoom() override;

    // The network room of RoomLoader's current room ("MEETING_ROOM" + number for the meeting room).
    static std::string NetworkRoomName();
    const std::string& joinedRoom() const { return mJoined; }

    static void Register(engine::TypeInfo& type);

private:
    engine::Routine ChangeRoomCo(std::string room);
    engine::Coroutine mChange;
    std::string mJoined;
};
