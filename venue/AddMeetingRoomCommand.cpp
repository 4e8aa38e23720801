/*
 * Instances the meeting room, sets it on the jobsite's origin and runs the dressing steps on it.
 * The session kind and the video address are read from the room loader during Execute, so they
 * have to be set before it runs. Undo also empties the seating list kept by the MeetingRoomLoader.
 */
#include "venue/AddMeetingRoomCommand.h"

#include "venue/MeetingRoomLoader.h"
#include "venue/RoomDressing.h"
#include "venue/RoomLoader.h"

AddMeetingRoomCommand::AddMeetingRoomCommand(std::shared_ptr<AbstractParameter> p)
    : AbstractCommand(p), mSettings(RecordAs<AddMeetingRoomParameter>(p)) {}

bool AddMeetingRoomCommand::Execute() {
    RoomLoader* loader = RoomLoader::Instance();
    engine::Transform* jobsite = RoomDressing::Jobsite("AddMeetingRoom");
    // Tested before anything is instanced, so this exit leaves the scene as it was.
    if (!loader || !jobsite) return false;
    engine::GameObject* room = RoomDressing::Instance("Meeting_Room", "AddMeetingRoom");
    if (!room) return false;
    room->transform()->SetParent(jobsite, false);
    room->transform()->SetLocalPosition({});
    room->transform()->SetLocalEulerAngles({});
    mAddedObject = room;
    loader->KeepWithRoomScene(room);
    loader->CreateDoorAssignments(room->transform());
    RoomDressing::MeetingSeatStep(room->transform());
    RoomDressing::PodiumStep(room->transform());
    RoomDressing::SponsorBoardStep(room->transform(), loader->sessionType);
    RoomDressing::PlatformStep(room->transform());
    RoomDressing::MeetingWallStep(room->transform());
    RoomDressing::VideoStep(loader->meetingRoomVideoURL);
    return true;
}

// When the room was never built or is already gone, the seating list is left alone too. Without a
// MeetingRoomLoader in the scene only the room is removed.
void AddMeetingRoomCommand::Undo() {
    if (mAddedObject) {
        // The seating list loses the chairs that go with the room.
        if (MeetingRoomLoader* seating = engine::FindObjectOfType<MeetingRoomLoader>()) seating->chairs.clear();
        engine::Object::Destroy(mAddedObject.get());
    }
    mAddedObject = nullptr;
}
