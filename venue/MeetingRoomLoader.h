#pragma once
// The meeting room scene's loader: builds the room when the scene wakes, keeps
// the list of meeting chairs (filled by the room command) and can seat the
// arriving attendee on the first free chair: rows of 30, the left block of 15
// from its highest index down, then the right block upward.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

class IxoSitInChair;

class MeetingRoomLoader : public engine::Behaviour {
    VQ_TYPE(MeetingRoomLoader, engine::Behaviour)

public:
    // How long seating waits for the other attendees' avatars to appear.
    static constexpr float kRemoteWait = 10.0f;

    std::string MeetingRoomURL = "MeetingRoom";
    std::string BoothURL, BoothImageURL; // read by nothing
    std::vector<engine::Ref<IxoSitInChair>> chairs;
    // Set in the meeting room's scene: seat the attendee arriving through a meeting door.
    bool seatArrivingAttendee = false;

    void Awake() override { LoadRoom(); }
    void Start() override;
    void LoadRoom();
    void FindAChairToSitIn();
    // The chair index tried for attempt i.
    static int SeatOrder(int i);

    static void Register(engine::TypeInfo& type);

private:
    engine::Routine FindAChairToSitInCo();
};
