/*
 * Seats the local avatar on a sofa by one rule for all rooms: the sofa must be free and within
 * reach. A click goes through OnMouseDown to TeleportToSeat, which messages the avatar and marks
 * the sofa taken, and the trigger handlers then follow the centre collider in and out.
 */
#include "venue/IxoSitInSofa.h"

#include "venue/LocalAttendee.h"

VQ_DEFINE_TYPE(IxoSitInSofa)

void IxoSitInSofa::Register(engine::TypeInfo& type) {
    type.Field("ROOM", &IxoSitInSofa::ROOM)
        .Field("isOccupied", &IxoSitInSofa::isOccupied)
        .Method("TeleportToSeat", &IxoSitInSofa::TeleportToSeat);
}

void IxoSitInSofa::Awake() {
    SeatRules::MakeStillBody(gameObject());
    gameObject()->tag = "HumanoidCollidable";
    gameObject()->SetLayer(SeatRules::kLookAt3DLayer);
}

void IxoSitInSofa::Init(RoomLoader::ROOMS room) {
    ROOM = room;
    // Only these two rooms shift the first child; elsewhere it keeps its place. The count is
    // checked first because GetChild(0) needs a child to exist.
    if ((room == RoomLoader::ROOMS::EXPO_HALL || room == RoomLoader::ROOMS::LOBBY) && transform()->childCount() > 0)
        transform()->GetChild(0)->SetLocalPosition({-0.265f, -0.511f, 0.0f});
}

void IxoSitInSofa::TeleportToSeat() {
    if (isOccupied) return;
    target = SeatRules::AvatarRoot();
    // Also stops here when there is no avatar, leaving the sofa free.
    if (!SeatRules::Within(target.get(), gameObject(), SeatRules::kReach)) return;
    SeatRules::SendToAvatar("TeleportToSeat", gameObject());
    gameObject()->tag = "Untagged";
    LocalAttendee::EnableWalking();
    isOccupied = true;
}

void IxoSitInSofa::OnMouseDown() {
    if (!SeatRules::ClickCounts() || isOccupied) return;
    TeleportToSeat();
}

void IxoSitInSofa::OnTriggerEnter(engine::Collider* other) {
    if (LocalAttendee::IsCenterCollider(other)) isOccupied = true;
}

void IxoSitInSofa::OnTriggerExit(engine::Collider* other) {
    if (!LocalAttendee::IsCenterCollider(other)) return;
    gameObject()->tag = "HumanoidCollidable";
    isOccupied = false;
}
