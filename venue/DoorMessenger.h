#pragma once
// A door: touching it loads the room behind it; a meeting-room door first
// shows the meeting-room panel and loads only when the attendee confirms
// (EnterRoom), handing its meeting number, session kind, video address and
// schedule entry to the room loader.
#include <string>

#include "engine/core/Behaviour.h"
#include "venue/RoomLoader.h"

class DoorMessenger : public engine::Behaviour {
    VQ_TYPE(DoorMessenger, engine::Behaviour)

public:
    RoomLoader::ROOMS room = RoomLoader::ROOMS::ENTRANCE;
    int meetingRoomID = 0;
    RoomLoader::SessionType sessionType = RoomLoader::SessionType::EDUCATIONAL;
    std::string videoURL;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void EnterRoom();

    static void Register(engine::TypeInfo& type);
};
