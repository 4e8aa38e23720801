/*
 * Issues the command that builds the meeting room and, where the scene asks for it, seats the
 * arriving attendee. Start decides whether to seat, and a coroutine then waits for the scene and
 * the other avatars before trying the chairs in SeatOrder. The chairs list is filled elsewhere
 * while the room is dressed, so the coroutine reads it after its waits.
 */
#include "venue/MeetingRoomLoader.h"

#include "core/services/NeighbourServices.h"
#include "core/web/WebCallsUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/net/RoomClient.h"
#include "engine/render/Camera.h"
#include "venue/IxoSitInChair.h"
#include "venue/RoomCommands.h"

VQ_DEFINE_TYPE(MeetingRoomLoader)

void MeetingRoomLoader::Register(engine::TypeInfo& type) {
    type.Field("MeetingRoomURL", &MeetingRoomLoader::MeetingRoomURL)
        .Field("BoothURL", &MeetingRoomLoader::BoothURL)
        .Field("BoothImageURL", &MeetingRoomLoader::BoothImageURL)
        .List("chairs", &MeetingRoomLoader::chairs)
        .Field("seatArrivingAttendee", &MeetingRoomLoader::seatArrivingAttendee)
        .Method("LoadRoom", &MeetingRoomLoader::LoadRoom)
        .Method("FindAChairToSitIn", &MeetingRoomLoader::FindAChairToSitIn);
}

void MeetingRoomLoader::LoadRoom() {
    RoomCommands::Issue("MEETING_ROOM", [&](CommLineIn& entry) {
        WebCallsUtil::AddMeetingRoom(entry, "Jobsite", 2, MeetingRoomURL, 1);
    });
}

void MeetingRoomLoader::Start() {
    if (!seatArrivingAttendee) return;
    // Only someone who came through a meeting door (its choice set the seat flag) is seated.
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    IHumanoidBehaviours* behaviours = avatar ? avatar->humanoidBehaviours() : nullptr;
    if (behaviours && behaviours->isInSeat()) FindAChairToSitIn();
}

void MeetingRoomLoader::FindAChairToSitIn() { StartCoroutine(FindAChairToSitInCo()); }

// Maps an attempt to a chair index within its row of 30. Attempts 0 to 14 give 14 down to 0,
// attempts 15 to 29 give 15 up to 29, and attempt 30 starts the next row at 44.
int MeetingRoomLoader::SeatOrder(int i) {
    const int row = i / 30, k = i % 30;
    return k < 15 ? 30 * row + 14 - k : 30 * row + k;
}

engine::Routine MeetingRoomLoader::FindAChairToSitInCo() {
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    engine::Camera* camera = nullptr;
    if (avatar && avatar->firstPersonCamera())
        camera = avatar->firstPersonCamera()->gameObject()->GetComponent<engine::Camera>();
    // Held as a reference because the coroutine is suspended before the camera is used again; it
    // is tested anew after the yield.
    engine::Ref<engine::Camera> cameraRef = camera;
    if (cameraRef) cameraRef->SetEnabled(false);
    // The camera stays off for one frame and comes back with its local rotation cleared.
    co_yield nullptr;
    if (cameraRef) {
        cameraRef->SetEnabled(true);
        cameraRef->transform()->SetLocalEulerAngles({});
    }
    co_yield engine::WaitForSeconds(5.0f);

    // Wait for the other attendees' avatars, but not forever: one that never comes must not keep everyone standing.
    const float until = engine::Time::time() + kRemoteWait;
    auto remotes = [] {
        return static_cast<int>(engine::GameObject::FindGameObjectsWithTag(kRemoteHumanoidTag).size());
    };
    // Outside a network room the count is 1, the attendee alone, so the loop below waits for
    // nobody.
    auto players = [] {
        const engine::Room* room = engine::RoomClient::Main().CurrentRoom();
        return room ? room->playerCount() : 1;
    };
    while (remotes() < players() - 1) {
        if (engine::Time::time() >= until) {
            engine::Debug::LogWarning("Remotes Loaded: " + std::to_string(remotes()) + " of " +
                                      std::to_string(players() - 1) + " after " +
                                      std::to_string(static_cast<int>(kRemoteWait)) + " s; seating now");
            break;
        }
        engine::Debug::Log("Remotes Loaded:" + std::to_string(remotes()));
        co_yield nullptr;
    }
    engine::Debug::Log("Final Remotes Loaded:" + std::to_string(remotes()));

    // Whole rows of 30 are walked, so a short last row's chairs are all tried
    // (its order names chairs past the list too: they are passed over).
    const int count = static_cast<int>(chairs.size());
    // Rounded up to full rows. With 40 chairs this gives 60 attempts: 30 to 34 name the absent
    // chairs 44 to 40, and 35 to 44 reach 39 down to 30. Stopping after 40 attempts would miss
    // chairs 34 to 30.
    const int tries = (count + 29) / 30 * 30;
    for (int i = 0; i < tries; ++i) {
        const int index = SeatOrder(i);
        // The size is read again on each pass because the list may change while the coroutine is
        // suspended.
        if (index >= static_cast<int>(chairs.size()) || !chairs[index]) continue;
        IxoSitInChair* chair = chairs[index].get();
        if (chair->isOccupied) {
            // A taken chair costs a short pause before the next try. If every chair is taken, the
            // coroutine ends and the attendee is not seated.
            co_yield engine::WaitForSeconds(0.1f);
            continue;
        }
        chair->TeleportToSeat();
        // The avatar is fetched again, since the pointer from the start of the coroutine is older
        // than the waits.
        if (IIxoHumanoidManger* a = NeighbourServices::LocalAvatar()) {
            if (IHumanoidBehaviours* behaviours = a->humanoidBehaviours()) behaviours->SetInMeetingRoomSeat(true);
            a->SetFpcNotification("");
        }
        co_return;
    }
}
