#pragma once
// Seats: the seat object (the first child of a chair, sofa or podium) decides
// whether the local attendee may take it and sends the local avatar
// "TeleportToSeat" or "TeleportToPodium" with the seat; the avatar does the
// seating. A seat is an obstacle ("HumanoidCollidable") while free and open
// ("Untagged") while any attendee's centre collider is in it.
#include "engine/core/Behaviour.h"
#include "venue/RoomLoader.h"

// Shared by the three seat kinds.
struct SeatRules {
    static constexpr float kReach = 5.0f; // metres, outside the meeting room
    static constexpr int kLookAt3DLayer = 29;
    // The local avatar's root object, or null.
    static engine::GameObject* AvatarRoot();
    static void SendToAvatar(const char* message, engine::GameObject* seat);
    static bool Within(engine::GameObject* avatar, engine::GameObject* seat, float metres);
    // A click counts: not over the interface, not in the phone viewer.
    static bool ClickCounts();
    // The executive key, for a signed-in host only.
    static bool HostKeyDown();
    static void MakeStillBody(engine::GameObject* go);
    static RoomLoader::ROOMS CurrentRoom();
};

class IxoSitInChair : public engine::Behaviour {
    VQ_TYPE(IxoSitInChair, engine::Behaviour)

public:
    engine::Ref<engine::GameObject> target;
    bool isOccupied = false;

    void Awake() override;
    void TeleportToSeat();
    void OnMouseDown() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    static void Register(engine::TypeInfo& type);

private:
    void Take();
};
