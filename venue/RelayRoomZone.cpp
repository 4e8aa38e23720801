/*
 * Turns the local attendee's entry into an area volume into a room change. The centre collider
 * found on entry is remembered and blocks further entries until a local centre collider leaves.
 * TransitionRoom can also be called directly and makes its own checks.
 */
#include "venue/RelayRoomZone.h"

#include "core/services/NeighbourServices.h"
#include "engine/physics/Collider.h"
#include "venue/LocalAttendee.h"

VQ_DEFINE_TYPE(RelayRoomZone)

void RelayRoomZone::Register(engine::TypeInfo& type) {
    type.Field("room", &RelayRoomZone::room).Method("TransitionRoom", &RelayRoomZone::TransitionRoom);
}

void RelayRoomZone::OnTriggerEnter(engine::Collider* other) {
    if (occupiedObject || !LocalAttendee::LocalPresenceOf(other)) return;
    occupiedObject = other->gameObject();
    TransitionRoom();
}

void RelayRoomZone::OnTriggerExit(engine::Collider* other) {
    if (occupiedObject && LocalAttendee::LocalPresenceOf(other)) occupiedObject = nullptr;
}

void RelayRoomZone::TransitionRoom() {
    RoomLoader* loader = RoomLoader::Instance();
    if (!loader || loader->currentRoom == room) return;
    // Coming from EXPO_HALL, a zone for EXPO_HALL_AREA3 changes nothing; from other rooms it works
    // as usual.
    if (loader->currentRoom == RoomLoader::ROOMS::EXPO_HALL && room == RoomLoader::ROOMS::EXPO_HALL_AREA3) return;
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    IRelayPlayer* relay = avatar ? avatar->relayPlayer() : nullptr;
    if (!relay || !relay->isPositionLoaded()) return;
    loader->Transition(room);
}
