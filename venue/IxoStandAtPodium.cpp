/*
 * Lets a signed-in host step up to the podium by clicking it with the executive key held.
 * OnMouseDown checks the key and role through SeatRules, messages the avatar and unlocks walking;
 * OnTriggerExit later restores the tag. There is no occupied flag, so the tag alone shows that the
 * podium is in use.
 */
#include "venue/IxoStandAtPodium.h"

#include "core/DoNotDestroyData.h"
#include "core/UserInfo.h"
#include "core/services/NeighbourServices.h"
#include "engine/core/Debug.h"
#include "venue/LocalAttendee.h"

VQ_DEFINE_TYPE(IxoStandAtPodium)

void IxoStandAtPodium::Register(engine::TypeInfo& type) { type.Field("ROOM", &IxoStandAtPodium::ROOM); }

void IxoStandAtPodium::Awake() {
    SeatRules::MakeStillBody(gameObject());
    gameObject()->tag = "HumanoidCollidable";
}

void IxoStandAtPodium::Init(RoomLoader::ROOMS room) {
    ROOM = room;
    if (room == RoomLoader::ROOMS::MEETING_ROOM && transform()->childCount() > 0)
        transform()->GetChild(0)->SetLocalPosition({0.53f, -1.127f, 0.0f});
}

void IxoStandAtPodium::OnMouseDown() {
    if (!SeatRules::HostKeyDown()) {
        // Say why the key opened nothing: only the deployment's host roles may step up.
        DoNotDestroyData* data = DoNotDestroyData::Instance();
        // A click without the key is ignored silently; only a refused key press is logged, with
        // the attendee's role number or the lack of a sign-in.
        if (data && data->IsExecutiveKeyDown())
            engine::Debug::LogWarning(
                "Podium: the executive key opens it for hosts only; " +
                std::string(data->userInfo
                                ? "this attendee's role " + std::to_string(data->userInfo->Role) + " is not a host role"
                                : "nobody is signed in"));
        return;
    }
    target = SeatRules::AvatarRoot();
    SeatRules::SendToAvatar("TeleportToPodium", gameObject());
    gameObject()->tag = "Untagged";
    LocalAttendee::EnableWalking();
    // With the meeting-seat flag cleared, the next chair this attendee takes leaves walking
    // enabled instead of locking it.
    if (IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar())
        if (IHumanoidBehaviours* behaviours = avatar->humanoidBehaviours()) behaviours->SetInMeetingRoomSeat(false);
}

void IxoStandAtPodium::OnTriggerExit(engine::Collider* other) {
    if (LocalAttendee::IsCenterCollider(other)) gameObject()->tag = "HumanoidCollidable";
}
