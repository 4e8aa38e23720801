/*
 * Works a gate by its tag: HumanoidCollidable while closed, Untagged once open. A FrontCollider
 * entering opens it when the local player exists and raises the waiting notice when not, in which
 * case OnTriggerStay opens it later. When the local presence leaves the trigger, the gate closes
 * and TransitionRoom swaps the room.
 */
#include "venue/RoomZone.h"

#include "core/services/NeighbourServices.h"
#include "engine/physics/Collider.h"
#include "venue/LocalAttendee.h"

VQ_DEFINE_TYPE(RoomZone)

void RoomZone::Register(engine::TypeInfo& type) {
    type.Field("enterRoom", &RoomZone::enterRoom)
        .Field("exitRoom", &RoomZone::exitRoom)
        .Method("TransitionRoom", &RoomZone::TransitionRoom);
}

namespace {
bool IsFrontProbe(const engine::Collider* c) { return c && c->gameObject()->name == "FrontCollider"; }
} // namespace

void RoomZone::Open() {
    gameObject()->tag = "Untagged";
    // The gate reopens by enabling every direction: the walking component has no single-gate setter.
    LocalAttendee::EnableWalking();
}

void RoomZone::OnTriggerEnter(engine::Collider* other) {
    if (!IsFrontProbe(other)) return;
    if (LocalAttendee::LocalPlayer())
        Open();
    else
        LocalAttendee::SetNotification(kAreaLoading);
}

void RoomZone::OnTriggerStay(engine::Collider* other) {
    if (!IsFrontProbe(other) || !LocalAttendee::LocalPlayer()) return;
    Open();
    LocalAttendee::SetNotification("");
}

void RoomZone::OnTriggerExit(engine::Collider* other) {
    if (LocalAttendee::LocalPresenceOf(other)) {
        gameObject()->tag = "HumanoidCollidable";
        TransitionRoom();
        LocalAttendee::EnableWalking();
        LocalAttendee::SetNotification("");
    }
    if (!other) return;
    if (other->gameObject()->name == "FrontCollider") LocalAttendee::SetNotification("");
    // A BackCollider leaving closes the gate but does not by itself change the room; here that
    // takes the local presence.
    if (other->gameObject()->name == "BackCollider") gameObject()->tag = "HumanoidCollidable";
}

void RoomZone::TransitionRoom() {
    RoomLoader* loader = RoomLoader::Instance();
    if (!loader) return;
    RoomLoader::ROOMS current = loader->currentRoom;
    if (IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar())
        if (engine::GameObject* humanoid = avatar->GetHumanoid()) {
            engine::Transform* t = humanoid->transform();
            // A small nudge so the avatar is clear of the boundary it crossed.
            t->SetPosition(t->position() + t->forward() * 0.01f);
        }
    // Any current room other than enterRoom leads to enterRoom. With enterRoom EXPO_HALL_AREA1 and
    // exitRoom EXPO_HALL, crossing from the hall gives the area and crossing again gives the hall.
    loader->Transition(current == enterRoom ? exitRoom : enterRoom);
}
