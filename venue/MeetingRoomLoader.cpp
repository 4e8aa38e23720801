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
        .Method("LoadRoom", &MeetingRoomLoader::LoadRoom)
        .Method("FindAChairToSitIn", &MeetingRoomLoader::FindAChairToSitIn);
}

void MeetingRoomLoader::LoadRoom() {
    RoomCommands::Issue("MEETING_ROOM", [&](CommLineIn& entry) {
        WebCallsUtil::AddMeetingRoom(entry, "Jobsite", 2, MeetingRoomURL, 1);
    });
}

void MeetingRoomLoader::FindAChairToSitIn() { StartCoroutine(FindAChairToSitInCo()); }

int MeetingRoomLoader::SeatOrder(int i) {
    const int row = i / 30, k = i % 30;
    return k < 15 ? 30 * row + 14 - k : 30 * row + k;
}

engine::Routine MeetingRoomLoader::FindAChairToSitInCo() {
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    engine::Camera* camera = nullptr;
    if (avatar && avatar->firstPersonCamera())
        camera = avatar->firstPersonCamera()->gameObject()->GetComponent<engine::Camera>();
    engine::Ref<engine::Camera> cameraRef = camera;
    if (cameraRef) cameraRef->SetEnabled(false);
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

    for (int i = 0; i < static_cast<int>(chairs.size()); ++i) {
        const int index = SeatOrder(i);
        // A short last row names chairs that are not there: they are passed over.
        if (index >= static_cast<int>(chairs.size()) || !chairs[index]) continue;
        IxoSitInChair* chair = chairs[index].get();
        if (chair->isOccupied) {
            co_yield engine::WaitForSeconds(0.1f);
            continue;
        }
        chair->TeleportToSeat();
        if (IIxoHumanoidManger* a = NeighbourServices::LocalAvatar()) {
            if (IHumanoidBehaviours* behaviours = a->humanoidBehaviours()) behaviours->SetInMeetingRoomSeat(true);
            a->SetFpcNotification("");
        }
        co_return;
    }
}
