/*
 * Holds the seating rules shared by chairs, sofas and podiums, and the chair itself. A click
 * passes ClickCounts and reaches TeleportToSeat, which picks a rule by room, messages the avatar
 * through Take and updates the walking and seat state. The trigger handlers keep isOccupied and
 * the tag in step with who is in the chair, and leaving is what frees it again.
 */
#include "venue/IxoSitInChair.h"

#include "core/DoNotDestroyData.h"
#include "core/GlobalInputController.h"
#include "core/services/NeighbourServices.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "venue/LocalAttendee.h"
#include "venue/VenueLog.h"
#include "venue/VenueSettings.h"

VQ_DEFINE_TYPE(IxoSitInChair)

void IxoSitInChair::Register(engine::TypeInfo& type) {
    type.Field("isOccupied", &IxoSitInChair::isOccupied).Method("TeleportToSeat", &IxoSitInChair::TeleportToSeat);
}

engine::GameObject* SeatRules::AvatarRoot() {
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    if (!avatar) {
        VenueLog::MissingOnce("IxoHumanoidManger", "seating");
        return nullptr;
    }
    return avatar->GetHumanoid();
}

void SeatRules::SendToAvatar(const char* message, engine::GameObject* seat) {
    if (engine::GameObject* root = AvatarRoot())
        root->SendMessage(message, engine::Value(engine::Ref<engine::Object>(seat)),
                          engine::SendMessageOptions::DontRequireReceiver);
}

bool SeatRules::Within(engine::GameObject* avatar, engine::GameObject* seat, float metres) {
    if (!avatar || !seat) return false;
    // The limit is exclusive: with kReach, a seat exactly 5 metres away is out of reach.
    return engine::Vector3::Distance(avatar->transform()->position(), seat->transform()->position()) < metres;
}

bool SeatRules::ClickCounts() {
    // A missing event system or input controller does not block the click; each can only veto it
    // when present.
    if (engine::EventSystem* events = engine::EventSystem::current())
        if (events->IsPointerOverGameObject()) return false;
    GlobalInputController* input = GlobalInputController::Instance();
    return !(input && input->IsCardboardMode());
}

bool SeatRules::HostKeyDown() {
    DoNotDestroyData* data = DoNotDestroyData::Instance();
    return data && data->IsExecutiveKeyDown() && VenueSettings::SignedInIsHost();
}

void SeatRules::MakeStillBody(engine::GameObject* go) {
    engine::Rigidbody* body = go->GetComponent<engine::Rigidbody>();
    if (!body) body = go->AddComponent<engine::Rigidbody>();
    if (!body) return;
    // Kinematic and without gravity, the body stays where the scene puts it instead of falling or
    // being pushed. An existing body is reused and gets the same settings.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
}

RoomLoader::ROOMS SeatRules::CurrentRoom() {
    RoomLoader* loader = RoomLoader::Instance();
    // Without a loader the answer is ENTRANCE, so chairs then follow the reach rule and not the
    // meeting-room one.
    return loader ? loader->currentRoom : RoomLoader::ROOMS::ENTRANCE;
}

void IxoSitInChair::Awake() {
    transform()->SetLocalPosition({-0.07f, -0.357f, 0.0f});
    SeatRules::MakeStillBody(gameObject());
    gameObject()->tag = "HumanoidCollidable";
    gameObject()->SetLayer(SeatRules::kLookAt3DLayer);
}

void IxoSitInChair::Take() {
    SeatRules::SendToAvatar("TeleportToSeat", gameObject());
    // The tag changes at once, without waiting for the trigger; OnTriggerExit restores it.
    gameObject()->tag = "Untagged";
}

void IxoSitInChair::TeleportToSeat() {
    if (isOccupied) return;
    target = SeatRules::AvatarRoot();
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    IHumanoidBehaviours* behaviours = avatar ? avatar->humanoidBehaviours() : nullptr;
    // Distance is not tested in the meeting room, so a chair across the table can be taken.
    if (SeatRules::CurrentRoom() == RoomLoader::ROOMS::MEETING_ROOM) {
        // An attendee already in a meeting seat stays in seated mode. Anyone else, or a host
        // holding the executive key, takes the other branch, which clears the meeting-seat flag
        // and leaves walking enabled.
        if (behaviours && behaviours->isInMeetingRoomSeat() && !SeatRules::HostKeyDown()) {
            // Seated attendees move between meeting chairs with walking locked.
            Take();
            behaviours->SetInSeat(true);
            behaviours->SetInMeetingRoomSeat(true);
            isOccupied = true;
            LocalAttendee::EnableWalking();
            LocalAttendee::DisableWalking();
        } else {
            Take();
            if (behaviours) behaviours->SetInMeetingRoomSeat(false);
            LocalAttendee::EnableWalking();
            isOccupied = true;
        }
        return;
    }
    // A missing avatar fails this test as well, so nothing is marked occupied when nobody can sit
    // down.
    if (!SeatRules::Within(target.get(), gameObject(), SeatRules::kReach)) return;
    Take();
    LocalAttendee::EnableWalking();
    isOccupied = true;
}

void IxoSitInChair::OnMouseDown() {
    if (!SeatRules::ClickCounts()) return;
    TeleportToSeat();
}

void IxoSitInChair::OnTriggerEnter(engine::Collider* other) {
    // Elsewhere, walking into a chair does not claim it; there only TeleportToSeat sets
    // isOccupied.
    if (!LocalAttendee::IsCenterCollider(other) || SeatRules::CurrentRoom() != RoomLoader::ROOMS::MEETING_ROOM) return;
    isOccupied = true;
    gameObject()->tag = "Untagged";
    LocalAttendee::EnableWalking();
}

void IxoSitInChair::OnTriggerExit(engine::Collider* other) {
    // Leaving frees the chair in every room, since TeleportToSeat may have occupied it outside the
    // meeting room too.
    if (!LocalAttendee::IsCenterCollider(other)) return;
    isOccupied = false;
    gameObject()->tag = "HumanoidCollidable";
}
