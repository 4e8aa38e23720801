/*
 * Gives the doubles their type registrations and the bodies kept out of the header. SeatReceiver
 * publishes its methods by name so that messages and scene bindings can reach them. ChangeRoom
 * reads the loader's state, and the dash moves a transform over frames.
 */
#include "venue/support/VenueDoubles.h"

#include "engine/core/Time.h"
#include "venue/RoomLoader.h"

namespace vqtest {

VQ_DEFINE_TYPE(SeatReceiver)
VQ_DEFINE_TYPE(VenueAvatar)
VQ_DEFINE_TYPE(RecordingDriver)
VQ_DEFINE_TYPE(RecordingPanel)
VQ_DEFINE_TYPE(RecordingButton)
VQ_DEFINE_TYPE(RecordingGroupTrigger)
VQ_DEFINE_TYPE(FakePointer)

void SeatReceiver::Register(engine::TypeInfo& type) {
    type.Method("TeleportToSeat", &SeatReceiver::TeleportToSeat)
        .Method("TeleportToPodium", &SeatReceiver::TeleportToPodium)
        .Method("StartAutomatedPathWalking", &SeatReceiver::StartAutomatedPathWalking)
        .Method("Selected", &SeatReceiver::Selected);
}

void RecordingDriver::ChangeRoom() {
    RoomLoader* loader = RoomLoader::Instance();
    std::string name = RoomLoader::Name(loader->currentRoom);
    // Meeting rooms share one enum value, so the ID is appended to tell them apart in the log.
    if (loader->currentRoom == RoomLoader::ROOMS::MEETING_ROOM) name += std::to_string(loader->meetingRoomID);
    rooms.push_back(name);
}

engine::Routine FakeMovements::DashCoroutine(engine::Transform& t, engine::Vector3 goal) {
    engine::Ref<engine::Transform> moved = &t;
    const engine::Vector3 start = t.position();
    // The first half metre is free: 3 units give 2.5 / 50 = 0.05 s, and 5.5 or more reach the 0.1
    // s cap. At 0.5 or less the time is 0, so the loop and its division are skipped.
    const float time = std::min(0.1f, std::max(0.0f, engine::Vector3::Distance(start, goal) - 0.5f) / 50.0f);
    float elapsed = 0;
    while (elapsed < time && moved) {
        co_yield nullptr;
        elapsed += engine::Time::deltaTime();
        moved->SetPosition(engine::Vector3::Lerp(start, goal, std::min(1.0f, elapsed / time)));
    }
    if (moved) moved->SetPosition(goal);
}

} // namespace vqtest
