/*
 * Turns the local avatar's contact with a door's trigger into a room change. Ordinary doors call
 * the room loader straight from the trigger, while a meeting-room door only opens a panel there
 * and leaves the loading to EnterRoom. What the next room needs travels through fields of the
 * shared RoomLoader, so EnterRoom fills those before it asks for the load.
 */
#include "venue/DoorMessenger.h"

#include "core/services/NeighbourServices.h"
#include "venue/IHudPanel.h"
#include "venue/LocalAttendee.h"
#include "venue/ScheduleItem.h"
#include "venue/VenueLog.h"

VQ_DEFINE_TYPE(DoorMessenger)

void DoorMessenger::Register(engine::TypeInfo& type) {
    type.Field("room", &DoorMessenger::room)
        .Field("meetingRoomID", &DoorMessenger::meetingRoomID)
        .Field("sessionType", &DoorMessenger::sessionType)
        .Field("videoURL", &DoorMessenger::videoURL)
        .Method("EnterRoom", &DoorMessenger::EnterRoom);
}

void DoorMessenger::OnTriggerEnter(engine::Collider* other) {
    if (!LocalAttendee::IsLocalAvatar(other)) return;
    if (room != RoomLoader::ROOMS::MEETING_ROOM) {
        if (RoomLoader* loader = RoomLoader::Instance()) loader->LoadNewRoom(room);
        return;
    }
    if (IHudPanel* panel = NeighbourServices::FindOn<IHudPanel>(IHudPanel::kMeetingRoomHud))
        panel->SetActive(true);
    else
        VenueLog::MissingOnce("MeetingRoomHud", "the meeting-room panel");
}

void DoorMessenger::OnTriggerExit(engine::Collider* other) {
    if (room == RoomLoader::ROOMS::MEETING_ROOM && LocalAttendee::IsLocalAvatar(other))
        LocalAttendee::SetNotification("");
}

void DoorMessenger::EnterRoom() {
    RoomLoader* loader = RoomLoader::Instance();
    if (!loader) return;
    if (room == RoomLoader::ROOMS::MEETING_ROOM) {
        // The door's position among its siblings replaces any meetingRoomID set in the scene: the
        // third child gets 2. Reordering the doors under their parent therefore renumbers the
        // meetings.
        meetingRoomID = transform()->GetSiblingIndex();
        loader->meetingRoomID = meetingRoomID;
        if (IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar())
            if (IHumanoidBehaviours* behaviours = avatar->humanoidBehaviours()) behaviours->SetInSeat(true);
        loader->sessionType = sessionType;
        loader->meetingRoomVideoURL = videoURL;
        loader->KeepMeetingScheduleItem(gameObject()->GetComponent<ScheduleItem>());
    }
    loader->LoadNewRoom(room);
}
